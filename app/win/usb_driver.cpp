/*
 * Gives the driver-event handling its Windows side. QueryUnlessBusy turns the shared
 * DeviceCommands and its mutex into a query that fails instead of waiting. WinHostShell opens
 * files and links, plays sounds and runs command lines. UsbDriver combines the query, the profile
 * getter, the shell and the driver link, and passes each event word to HandleDriverEvent.
 */
#include "app/win/usb_driver.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <string>

#include "base/win/module.h"
#include "device/device_commands.h"
#include "device/device_protocol.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::app {

using ui::Wide;

// The device and the mutex are captured by reference and must outlive the returned function. When
// another holder has the mouse, try_to_lock makes the query return false at once rather than
// block.
MouseQuery QueryUnlessBusy(DeviceCommands& device, std::mutex& deviceMutex) {
    return [&device, &deviceMutex](std::uint8_t opcode, std::uint32_t& value) {
        std::unique_lock<std::mutex> hold(deviceMutex, std::try_to_lock);
        return hold.owns_lock() && device.query(opcode, value);
    };
}

void WinHostShell::open(std::u16string_view target) {
    ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void WinHostShell::playSound(std::u16string_view file) {
    // PlaySoundW is looked up in winmm.dll once, on the first call; without it, sounds are
    // skipped. SND_ASYNC returns before playback ends.
    static const auto play = win::SystemProc<decltype(&PlaySoundW)>(L"winmm.dll", "PlaySoundW");
    if (play != nullptr) {
        play(Wide(file).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
    }
}

void WinHostShell::run(std::string_view commandLine) {
    // Copying to std::string supplies the terminator that a string_view may lack.
    WinExec(std::string(commandLine).c_str(), SW_SHOWNORMAL);
}

// Holds a reference to the driver's query_, so each instance lives only for one onEvent call. An
// empty query makes both questions fail.
class UsbDriver::Queries final : public EventQueries {
public:
    explicit Queries(const MouseQuery& query) : query_(query) {}
    bool queryMode(std::uint32_t& mode) override { return ask(kOpQueryMode, mode); }
    bool queryResolution(std::uint32_t& resolution) override {
        return ask(kOpQueryResolution, resolution);
    }

private:
    bool ask(std::uint8_t opcode, std::uint32_t& value) { return query_ && query_(opcode, value); }
    const MouseQuery& query_;
};

UsbDriver::UsbDriver(MouseQuery query, std::function<const ProfileData&()> profile,
                     DriverOpener opener, std::unique_ptr<HostShell> shell)
    : query_(std::move(query)),
      profile_(std::move(profile)),
      shell_(std::move(shell)),
      link_(std::move(opener)) {}

UsbDriver::~UsbDriver() {
    link_.shutdown();
}

bool UsbDriver::startWorker(std::function<void(std::uint32_t)> deliver) {
    return link_.startWorker(std::move(deliver));
}

bool UsbDriver::tryConnect() {
    if (!link_.registerDriver()) {
        return false;
    }
    // The settings' results do not undo the registration; the second goes only to an open device.
    link_.sendSetting32();
    if (link_.registered()) {
        link_.sendSetting4();
    }
    return true;
}

void UsbDriver::onEvent(std::uint32_t eventWord, DriverEventHost& host) {
    // Without a profile getter or a shell, an event is only passed on to the statistics.
    if (!profile_ || !shell_) {
        host.forwardToStatistics(eventWord);
        return;
    }
    Queries queries(query_);
    HandleDriverEvent(eventWord, profile_(), queries, *shell_, host);
}

void UsbDriver::shutdown() {
    link_.shutdown();
}

}  // namespace q350::app
