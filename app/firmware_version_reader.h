#pragma once

// The mouse's firmware version as the main window knows it. The window reads it once the mouse
// is open, and again whenever the support page asks. A page asks on the UI thread, which must
// never wait for the mouse: while a download (or a driver event's query) holds the device, the
// version read last is the answer, and none when nothing was read yet.
#include <cstdint>
#include <mutex>
#include <optional>

#include "device/device_commands.h"

namespace q350::app {

class FirmwareVersionReader {
public:
    FirmwareVersionReader(DeviceCommands& device, std::mutex& deviceMutex)
        : device_(device), deviceMutex_(deviceMutex) {}

    // Reads the version under the device lock, waiting for it (at start-up, before any download
    // can run). False when the mouse does not answer.
    bool read(std::uint32_t& version);
    // Reads the version when the device lock is free at once; otherwise gives the version read
    // last. False when the mouse does not answer, or the device is busy and no version was read
    // before.
    bool readUnlessBusy(std::uint32_t& version);
    // The mouse was opened anew: what was read of an earlier one no longer holds.
    void forget() { last_.reset(); }
    // The version read last, if the mouse answered then.
    std::optional<std::uint32_t> last() const { return last_; }

private:
    // With the device lock held.
    bool query(std::uint32_t& version);

    DeviceCommands& device_;
    std::mutex& deviceMutex_;
    std::optional<std::uint32_t> last_;  // UI thread only
};

}  // namespace q350::app
