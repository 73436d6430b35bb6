#pragma once

// Starting the flasher update\FwFlash.exe with "-QUORV", at most once in a run, and learning how
// it ended. Before it starts, the main window is told (kMsgFlasherStarting, sent on its own
// thread) to give up the mouse; a worker waits for the flasher's process and posts its exit code
// to the main window (kMsgFlasherEnded), which closes the program when the mouse was programmed
// and otherwise takes the mouse back and shows FlasherFailedText. A flasher that cannot be
// started is reported the same way at once, with kFlasherNotStarted.
#include <windows.h>

#include <cstdint>
#include <string>

#include "pages/flasher_start.h"
#include "skin/win/framework/messages.h"

namespace q350::pages {

// Appended to the program folder; the shell accepts the doubled separators.
inline constexpr wchar_t kFlasherPath[] = L"//update//FwFlash.exe";
inline constexpr wchar_t kFlasherParameters[] = L"-QUORV";

// The exit code reported for a flasher that could not be started or waited for.
inline constexpr std::uint32_t kFlasherNotStarted = 0xFFFFFFFFu;

FlasherStart HandMouseToFlasher(const std::wstring& programFolder, HWND mainWindow);

// The skinned message box with FlasherFailedText (also written to the debugger output).
void ShowFlasherFailed(HWND owner, bool chinese);

}  // namespace q350::pages
