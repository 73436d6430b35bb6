#include "pages/win/flasher_win.h"

#include <shellapi.h>

#include <memory>

#include "base/win/kernel_handle.h"
#include "skin/win/info_dlg.h"

namespace q350::pages {

namespace {

// What the worker owns: the flasher's process, and the window it reports to.
struct FlasherWatch {
    win::KernelHandle process;
    HWND mainWindow = nullptr;
};

DWORD WINAPI WaitForFlasher(void* param) {
    const std::unique_ptr<FlasherWatch> watch(static_cast<FlasherWatch*>(param));
    DWORD code = kFlasherNotStarted;
    if (WaitForSingleObject(watch->process.get(), INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(watch->process.get(), &code)) {
        code = kFlasherNotStarted;
    }
    PostMessageW(watch->mainWindow, kMsgFlasherEnded, code, 0);
    return 0;
}

// Starts the flasher and a worker that waits for it. False when the flasher could not be
// started; a flasher whose end cannot be waited for is left to run on its own and the program
// closes, so that the mouse is the flasher's alone.
bool LaunchAndWatch(const std::wstring& programFolder, HWND mainWindow) {
    // Joined directly: the program folder ends with a backslash, the shell takes the rest.
    const std::wstring path = programFolder + kFlasherPath;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.lpParameters = kFlasherParameters;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        return false;
    }
    auto watch = std::make_unique<FlasherWatch>();
    watch->process.reset(info.hProcess);
    watch->mainWindow = mainWindow;
    const win::KernelHandle thread(
        watch->process.valid() ? CreateThread(nullptr, 0, WaitForFlasher, watch.get(), 0, nullptr)
                               : nullptr);
    if (!thread.valid()) {
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        return true;
    }
    watch.release();  // the worker's now; it is not joined, and ends with the flasher
    return true;
}

}  // namespace

FlasherStart HandMouseToFlasher(const std::wstring& programFolder, HWND mainWindow) {
    return ProcessFlasher().start([&] {
        // The flasher has the mouse to itself: the window lets go of it first.
        SendMessageW(mainWindow, kMsgFlasherStarting, 0, 0);
        if (LaunchAndWatch(programFolder, mainWindow)) {
            return true;
        }
        PostMessageW(mainWindow, kMsgFlasherEnded, kFlasherNotStarted, 0);
        return false;
    });
}

void ShowFlasherFailed(HWND owner, bool chinese) {
    const std::u16string_view text = FlasherFailedText(chinese);
    const std::wstring wide(text.begin(), text.end());
    OutputDebugStringW((L"flasher: " + wide + L"\n").c_str());
    ui::ShowInfoBox(wide, 0, owner);
}

}  // namespace q350::pages
