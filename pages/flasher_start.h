#pragma once

// Handing the mouse to the flasher without ever stranding it. The flasher is started at most once
// in a run of the program, whether the firmware check or a mouse found in its update mode at
// start-up asks for it. While it runs the program leaves the mouse alone and waits for it to end:
// only a flasher that programmed the mouse closes the program (its next start finds new firmware
// and writes the whole profile). When the flasher cannot be started (missing, refused by the
// system) or ends without programming the mouse (a mouse or an image it refuses, a flash broken
// off), the program stays open and says so, and the mouse, perhaps in its update mode, is left to
// be plugged in again.
#include <cstdint>
#include <functional>
#include <string_view>

namespace q350::pages {

enum class FlasherStart {
    Started,         // the flasher runs: the program waits for its end
    Failed,          // it could not be started: the message, and the program works on
    AlreadyStarted,  // this run started it before: nothing again
};

// The flasher's exit code when it programmed the mouse; any other says it did not.
inline constexpr std::uint32_t kFlasherProgrammed = 0;

enum class FlasherEnd {
    Programmed,  // the program closes
    Refused,     // the message, and the program works on
    NotHandedOver,  // no hand-over of this run awaits its end: nothing to do
};

// The mouse is handed over from the start until the end is reported: the flasher's exit code,
// or any code other than kFlasherProgrammed when it could not be started.
class FlasherOnce {
public:
    // Hands the mouse over and runs launch (true when the flasher was started) unless this run
    // already tried.
    FlasherStart start(const std::function<bool()>& launch);
    // The end of the hand-over: the flasher ended with exitCode (or could not start).
    FlasherEnd ended(std::uint32_t exitCode);
    bool tried() const { return tried_; }
    // Handed over and not yet ended: the mouse is the flasher's, and its leaving and coming back
    // are the flashing.
    bool handedOver() const { return handedOver_; }

private:
    bool tried_ = false;
    bool handedOver_ = false;
};

// The one of this process (UI thread only).
FlasherOnce& ProcessFlasher();

// The message box text when the flasher could not be started or did not program the mouse.
std::u16string_view FlasherFailedText(bool chinese);

}  // namespace q350::pages
