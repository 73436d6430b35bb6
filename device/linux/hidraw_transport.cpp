/*
 * Implements HidTransport on Linux hidraw. When a node path is configured, open uses it directly.
 * Otherwise it scans /dev/hidraw* in sorted order and keeps the first node whose vendor id,
 * product id and report-descriptor usage all match the mouse. Writes go through write(). Reads use
 * HIDIOCGINPUT and fall back to HIDIOCGFEATURE. Each transfer first resets timedOut_, then sets it
 * from ETIMEDOUT, and records its failure reason through fail().
 */
#include "device/linux/hidraw_transport.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/utf.h"
#include "device/hid_descriptor.h"

namespace q350 {

bool HidrawTransport::isMouse(int fd) const {
    hidraw_devinfo info{};
    // HIDIOCGRAWINFO supplies the bus type, vendor id and product id.
    if (ioctl(fd, HIDIOCGRAWINFO, &info) < 0) {
        return false;
    }
    // The kernel stores vendor and product as signed 16-bit values, so both are cast before the
    // comparison.
    if (static_cast<std::uint16_t>(info.vendor) != kMouseVendorId ||
        static_cast<std::uint16_t>(info.product) != kMouseProductId) {
        return false;
    }
    int size = 0;
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0) {
        return false;
    }
    hidraw_report_descriptor desc{};
    // The size is clamped to the capacity of the descriptor buffer, so a larger reported size
    // cannot overrun it.
    desc.size = static_cast<std::uint32_t>(std::min(size, HID_MAX_DESCRIPTOR_SIZE));
    if (ioctl(fd, HIDIOCGRDESC, &desc) < 0) {
        return false;
    }
    // Only a node whose descriptor declares the vendor usage page and usage is accepted. Other
    // nodes with the same vendor and product are skipped.
    return DescriptorHasUsage(std::span<const std::uint8_t>(desc.value, desc.size), kMouseUsagePage,
                              kMouseUsage);
}

bool HidrawTransport::open() {
    close();
    // A configured path is opened with no identity checks.
    if (!devicePath_.empty()) {
        fd_ = ::open(devicePath_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) {
            return fail("open " + devicePath_ + ": " + std::strerror(errno));
        }
        openedPath_ = devicePath_;
        return true;
    }
    std::vector<std::string> nodes;
    std::error_code ec;
    // The error_code overload means a missing or unreadable /dev simply produces an empty list
    // instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("hidraw", 0) == 0) {
            nodes.push_back(entry.path().string());
        }
    }
    // Sorting makes the search order repeatable. It is lexical, so hidraw10 comes before hidraw2.
    std::sort(nodes.begin(), nodes.end());
    bool denied = false;
    for (const std::string& node : nodes) {
        const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // Permission errors are remembered so the final message can point to access rights
            // rather than a missing device.
            denied = denied || errno == EACCES;
            continue;
        }
        if (isMouse(fd)) {
            fd_ = fd;
            openedPath_ = node;
            return true;
        }
        ::close(fd);
    }
    return fail(denied ? "no Q350 mouse found (some /dev/hidraw nodes could not be opened: "
                         "permission denied)"
                       : "no Q350 mouse found");
}

void HidrawTransport::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // This is cleared even when nothing was open, so openedPath stays empty after a failed open.
    openedPath_.clear();
}

bool HidrawTransport::writeReport(std::span<const std::uint8_t, kReportSize> frame) {
    timedOut_ = false;
    if (fd_ < 0) {
        return fail("write: the mouse is not open");
    }
    // The kernel's USB HID driver bounds the transfer itself and reports running out as
    // ETIMEDOUT.
    if (::write(fd_, frame.data(), frame.size()) < 0) {
        // Only ETIMEDOUT counts as a timeout. Any other errno still fails, but the channel does
        // not treat it as a stall.
        timedOut_ = errno == ETIMEDOUT;
        return fail(std::string("write: ") + std::strerror(errno));
    }
    return true;
}

bool HidrawTransport::getInputReport(std::span<std::uint8_t, kReportSize> frame) {
    timedOut_ = false;
    if (fd_ < 0) {
        return fail("read: the mouse is not open");
    }
    // The mouse answers with an input report; some firmware serves the same bytes as a feature
    // report. The request bytes stay in the buffer for either.
    std::uint8_t buffer[kReportSize];
    std::memcpy(buffer, frame.data(), sizeof buffer);
    // The request length is encoded in the ioctl number, and the kernel takes the report id from
    // byte 0 of the buffer.
    if (ioctl(fd_, HIDIOCGINPUT(kReportSize), buffer) >= 0) {
        std::memcpy(frame.data(), buffer, sizeof buffer);
        return true;
    }
    // errno is saved here because the second ioctl will overwrite it.
    const int inputError = errno;
    // The feature request starts again from the caller's unchanged request bytes.
    std::memcpy(buffer, frame.data(), sizeof buffer);
    if (ioctl(fd_, HIDIOCGFEATURE(kReportSize), buffer) >= 0) {
        std::memcpy(frame.data(), buffer, sizeof buffer);
        return true;
    }
    // A timeout on either attempt marks the transfer as timed out.
    timedOut_ = inputError == ETIMEDOUT || errno == ETIMEDOUT;
    return fail(std::string("HIDIOCGINPUT: ") + std::strerror(inputError) +
                "; HIDIOCGFEATURE: " + std::strerror(errno));
}

void HidrawTransport::traceLine(std::u16string_view line) {
    // Each trace line is converted to UTF-8 and written to stderr.
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(line).c_str());
}

}  // namespace q350
