/*
 * HidChannel frames payloads into 32-byte reports that start with the report id, passes them to a
 * HidTransport, and fetches replies as input reports. It keeps two flags, open and stalled, and
 * checks both before every transfer. A transport timeout sets the stalled flag, and only a fresh
 * open clears it. Each failure leaves its reason in lastFailure, whether the transport reported it
 * or the channel refused the request itself. A process-wide flag controls whether frames are also
 * written out as hex trace lines.
 */
#include "device/hid_channel.h"

#include <atomic>
#include <cstring>
#include <string>

namespace q350 {

namespace {

// This is atomic because it is shared by every channel in the process and may be switched from
// another thread.
std::atomic<bool> g_trace{false};

// The trace text is built in a buffer of this many UTF-16 units and flushed when nearly full.
constexpr std::size_t kTraceBufferUnits = 1024;
constexpr std::size_t kTraceEntryUnits = 3;  // "xx "

}  // namespace

void HidChannel::setTraceEnabled(bool on) {
    g_trace = on;
}
bool HidChannel::traceEnabled() {
    return g_trace;
}

bool HidChannel::open() {
    close();
    // Reopening is the only way to clear a stall.
    stalled_ = false;
    open_ = transport_.open();
    return open_;
}

bool HidChannel::noteFailure() {
    // Only a transfer that ran past its limit marks a stall. Other failures leave the channel
    // usable for the next report.
    if (transport_.timedOut()) {
        stalled_ = true;
    }
    lastFailure_ = transport_.lastError();
    return false;
}

// The reason is chosen by the first check that fails, in the same order send and receive test
// them: closed, then stalled, then oversized or null.
bool HidChannel::refuse() {
    lastFailure_ = !open_     ? "the mouse is not open"
                   : stalled_ ? "the mouse stopped taking reports earlier"
                              : "the request does not fit into a report";
    return false;
}

void HidChannel::close() {
    if (open_) {
        transport_.close();
        open_ = false;
    }
}

bool HidChannel::send(const std::uint8_t* payload, std::size_t n) {
    if (!open_ || stalled_ || payload == nullptr || n > kMaxPayload) {
        return refuse();
    }
    // The frame is zero-filled, so every byte past the payload goes out as zero. For example, a
    // one-byte query payload leaves frame bytes 2 to 31 zero.
    Report frame{};
    frame[0] = kReportId;
    std::memcpy(frame.data() + 1, payload, n);
    if (!transport_.writeReport(frame)) {
        return noteFailure();
    }
    if (g_trace) {
        trace(u"Send:", frame.data(), n + 1);
    }
    return true;
}

bool HidChannel::receive(std::uint8_t* buffer, std::size_t n) {
    // A request longer than the report cannot be framed.
    if (!open_ || stalled_ || buffer == nullptr || n > kMaxPayload) {
        return refuse();
    }
    Report frame{};
    frame[0] = kReportId;
    // The request bytes follow the report id, because the mouse reads them from the input-report
    // request.
    std::memcpy(frame.data() + 1, buffer, n);
    if (!transport_.getInputReport(frame)) {
        return noteFailure();
    }
    if (g_trace) {
        trace(u"Receive:", frame.data(), n);
    }
    // The copy starts at frame byte 0, so the caller gets the reply's status byte first, in place
    // of the report id.
    std::memcpy(buffer, frame.data(), n);
    return true;
}

bool HidChannel::sendFrame(const Report& frame) {
    if (!open_ || stalled_) {
        return refuse();
    }
    if (!transport_.writeReport(frame)) {
        return noteFailure();
    }
    if (g_trace) {
        trace(u"Send:", frame.data(), frame.size());
    }
    return true;
}

void HidChannel::trace(const char16_t* prefix, const std::uint8_t* bytes, std::size_t count) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string line;
    line.reserve(kTraceBufferUnits);
    line += prefix;
    line += u' ';
    for (std::size_t i = 0; i < count; ++i) {
        // Keep room for the terminating null of the fixed buffer.
        if (line.size() + kTraceEntryUnits >= kTraceBufferUnits) {
            transport_.traceLine(line);
            line.clear();
        }
        line += kHex[bytes[i] >> 4];
        line += kHex[bytes[i] & 0x0F];
        line += u' ';
    }
    transport_.traceLine(line);
}

}  // namespace q350
