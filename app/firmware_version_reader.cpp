#include "app/firmware_version_reader.h"

namespace q350::app {

bool FirmwareVersionReader::read(std::uint32_t& version) {
    std::lock_guard<std::mutex> hold(deviceMutex_);
    return query(version);
}

bool FirmwareVersionReader::readUnlessBusy(std::uint32_t& version) {
    std::unique_lock<std::mutex> hold(deviceMutex_, std::try_to_lock);
    if (hold.owns_lock()) {
        return query(version);
    }
    if (!last_) {
        return false;
    }
    version = *last_;
    return true;
}

bool FirmwareVersionReader::query(std::uint32_t& version) {
    std::uint32_t answer = 0;
    if (!device_.query(kOpQueryFirmware, answer)) {
        // A mouse that stopped answering may be gone: its old version is no answer for the next.
        last_.reset();
        return false;
    }
    last_ = answer;
    version = answer;
    return true;
}

}  // namespace q350::app
