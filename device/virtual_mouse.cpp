/*
 * Simulates the mouse's side of the command protocol and the in-process transport that drives it.
 * Each output report goes through handleOutputReport, which applies the unplug and fault rules,
 * counts the report and dispatches it through execute. execute sets lastStatus and lastValue and
 * may change memory or params. inputReport later returns that reply, but only as busy until
 * readyAtMs, which processingTimeMs sets from the report's opcode. The firmware methods share
 * flashedBytes and flashCrc and must be called in order: enter, then write, then leave.
 * VirtualMouseTransport turns the mouse's refusals into failures and makes a write to a stalled
 * mouse wait and time out.
 */
#include "device/virtual_mouse.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "device/firmware_image.h"

namespace q350 {

namespace {

// Replies of a mouse with the corrupt-reply fault carry every byte flipped by this pattern.
constexpr std::uint8_t kCorruptionMask = 0x5A;

}  // namespace

// Assembles four bytes little-endian from the button's address, so bytes 01 02 03 04 give
// 0x04030201.
std::uint32_t VirtualMouseState::buttonWord(int inMode, int button) const {
    const std::uint32_t a = ButtonWordAddress(inMode, button);
    return std::uint32_t{memory[a]} | (std::uint32_t{memory[a + 1]} << 8) |
           (std::uint32_t{memory[a + 2]} << 16) | (std::uint32_t{memory[a + 3]} << 24);
}

// A per-mode DPI entry of 0 counts as unset. For example, with mode 1, level 2 and
// params[kParamDpiX0 + 1][2] equal to 0, the stored resolution (32 by default) is reported.
std::uint8_t VirtualMouseState::currentResolution() const {
    if (mode < kModeCount && dpiLevel < kDpiLevelCount) {
        const std::uint8_t level = params[kParamDpiX0 + mode][dpiLevel];
        if (level != 0) {
            return level;
        }
    }
    return resolution;
}

bool VirtualMouse::enterUpdateMode() {
    if (!state_.plugged) {
        return false;
    }
    // A firmware of 0 is what updateMode() tests, and zeroing the progress discards any payload
    // left by an interrupted update.
    state_.firmware = 0;
    state_.flashedBytes = 0;
    state_.flashCrc = 0;
    return true;
}

bool VirtualMouse::writeFirmware(std::uint32_t offset, std::span<const std::uint8_t> data) {
    // The offset must equal flashedBytes, so chunks arrive in order with no gap or repeat. The
    // size test subtracts instead of adding, which keeps flashedBytes at or below
    // kMaxFirmwarePayload.
    if (!state_.plugged || !state_.updateMode() || offset != state_.flashedBytes ||
        data.size() > kMaxFirmwarePayload - offset) {
        return false;
    }
    // The running CRC is passed in so that each chunk extends one checksum over the whole payload.
    state_.flashCrc = Crc32(data, state_.flashCrc);
    state_.flashedBytes += static_cast<std::uint32_t>(data.size());
    return true;
}

bool VirtualMouse::leaveUpdateMode(std::uint32_t version, std::uint32_t length,
                                   std::uint32_t crc) {
    // A version of 0 would leave the mouse in update mode, so it is refused. The length and CRC
    // must match exactly what arrived.
    if (!state_.plugged || !state_.updateMode() || version == 0 ||
        version > kMaxFirmwareVersion || length != state_.flashedBytes ||
        crc != state_.flashCrc) {
        return false;
    }
    state_.firmware = static_cast<std::uint8_t>(version);
    state_.firmwareSize = length;
    state_.firmwareCrc = crc;
    state_.flashedBytes = 0;
    state_.flashCrc = 0;
    return true;
}

bool VirtualMouse::faulty() const {
    // This is checked after the count has been raised. With faultFromCommand 2, commands 0 and 1
    // behave, and the third makes commandCount 3 > 2.
    return state_.fault != MouseFault::None && state_.commandCount > state_.faultFromCommand;
}

bool VirtualMouse::stalled() const {
    // The report about to arrive is number commandCount (0-based).
    return state_.plugged && state_.fault == MouseFault::Stall &&
           state_.commandCount >= state_.faultFromCommand;
}

bool VirtualMouse::handleOutputReport(std::span<const std::uint8_t, kReportSize> frame,
                                      std::uint32_t receivedMs) {
    // The mouse goes away once it has answered its last command.
    if (state_.unplugAfterCommands != 0 && state_.commandCount >= state_.unplugAfterCommands) {
        state_.plugged = false;
    }
    if (!state_.plugged || stalled()) {
        return false;
    }
    ++state_.commandCount;
    // Rejected and busy replies then carry a value of 0.
    state_.lastValue = 0;
    if (ReportAs<QueryReport>(frame).reportId != kReportId) {
        state_.lastStatus = kStatusRejected;
    } else if (faulty() && state_.fault == MouseFault::NeverDone) {
        state_.lastStatus = kStatusBusy;
    } else {
        execute(frame);
    }
    // The deadline is set even for rejected or busy commands, so those replies are also delayed
    // when timing is modelled.
    state_.readyAtMs = receivedMs + processingTimeMs(frame);
    return true;
}

void VirtualMouse::execute(std::span<const std::uint8_t, kReportSize> frame) {
    // Set to done first; the handlers below overwrite it with rejected when they refuse.
    state_.lastStatus = kStatusDone;
    switch (ReportAs<QueryReport>(frame).opcode) {
        case kOpQueryMode:
            state_.lastValue = state_.mode;
            break;
        case kOpQueryFirmware:
            state_.lastValue = state_.firmware;
            break;
        case kOpQueryResolution:
            state_.lastValue = state_.currentResolution();
            break;
        case kOpWriteMemory:
            writeMemory(frame);
            break;
        case kOpSetParameter:
            setParameter(frame);
            break;
        default:
            state_.lastStatus = kStatusRejected;
            break;
    }
}

void VirtualMouse::writeMemory(std::span<const std::uint8_t, kReportSize> frame) {
    const auto request = ReportAs<WriteMemoryReport>(frame);
    const std::uint32_t address = WriteAddress(request);
    const std::uint32_t n = request.count;
    const bool badSize = n == 0 || n > kMaxWriteChunk;
    // Written so that address + n cannot overflow. At address 0x1FFF8, 8 bytes reach the last
    // byte, while 8 bytes at 0x1FFFC are refused.
    const bool beyondEnd = address >= kMemorySize || n > kMemorySize - address;
    // The button blocks and everything else below 0x1000 take whole, aligned words only.
    const bool misaligned = address < kWordAlignedLimit && (address % 4 != 0 || n % 4 != 0);
    if (badSize || beyondEnd || misaligned) {
        state_.lastStatus = kStatusRejected;
        return;
    }
    std::memcpy(state_.memory.data() + address, request.data, n);
}

void VirtualMouse::setParameter(std::span<const std::uint8_t, kReportSize> frame) {
    const auto request = ReportAs<SetParameterReport>(frame);
    const std::uint8_t id = request.id;
    if (!IsKnownParameter(id)) {
        state_.lastStatus = kStatusRejected;
        return;
    }
    const std::size_t count = ParameterValueCount(id);
    const std::uint8_t* values = request.values;
    // A single lift-off value below the minimum rejects the whole report, and nothing is written.
    if (id == kParamLiftOff &&
        std::any_of(values, values + count, [](std::uint8_t v) { return v < kMinLiftOff; })) {
        state_.lastStatus = kStatusRejected;
        return;
    }
    std::copy(values, values + count, state_.params[id].begin());
}

std::uint32_t VirtualMouse::processingTimeMs(
    std::span<const std::uint8_t, kReportSize> frame) const {
    if (!state_.modelTiming) {
        return 0;
    }
    // Only the opcode and count fields are read, so viewing any report this way is enough to pick
    // the time.
    const auto request = ReportAs<WriteMemoryReport>(frame);
    if (request.opcode == kOpWriteMemory) {
        const std::size_t n = request.count;
        return n == kMaxWriteChunk ? kFullChunkWaitMs : ShortChunkWaitMs(n);
    }
    return kPollIntervalMs;
}

bool VirtualMouse::inputReport(std::span<std::uint8_t, kReportSize> frame) const {
    if (!state_.plugged) {
        return false;
    }
    const bool fault = faulty();
    if (fault && state_.fault == MouseFault::NoReply) {
        return false;
    }
    // Signed difference: the tick count wraps.
    const bool ready = static_cast<std::int32_t>(clock_.tickMs() - state_.readyAtMs) >= 0;
    ReplyReport reply{};
    reply.status = ready ? state_.lastStatus : kStatusBusy;
    reply.value = ready ? state_.lastValue : 0;
    std::memcpy(frame.data(), &reply, sizeof reply);
    // The scrambling is applied after the copy, so every byte of the frame is flipped, padding
    // included.
    if (fault && state_.fault == MouseFault::CorruptReply) {
        for (std::uint8_t& b : frame) {
            b ^= kCorruptionMask;
        }
    }
    return true;
}

bool VirtualMouse::pushEvent(std::uint32_t word) {
    // The cap matches the 64 event slots of the state file.
    if (state_.events.size() >= kMaxQueuedEvents) {
        return false;
    }
    state_.events.push_back(word);
    return true;
}

std::optional<std::uint32_t> VirtualMouse::popEvent() {
    if (state_.events.empty()) {
        return std::nullopt;
    }
    const std::uint32_t word = state_.events.front();
    state_.events.erase(state_.events.begin());
    return word;
}

bool VirtualMouseTransport::open() {
    // Plugged is read only at open; a later unplug shows up when a write or read fails.
    open_ = mouse_.state().plugged;
    return open_ || fail("open: the simulated mouse is unplugged");
}

bool VirtualMouseTransport::writeReport(std::span<const std::uint8_t, kReportSize> frame) {
    // Cleared on every call, so timedOut() describes only the latest transfer.
    timedOut_ = false;
    if (!open_) {
        return fail("write: the simulated mouse is not open");
    }
    if (mouse_.stalled()) {
        // The report is never taken: the write waits out its limit.
        mouse_.clock().sleepMs(kTransferLimitMs);
        timedOut_ = true;
        return fail("write: the simulated mouse took no report within " +
                    std::to_string(kTransferLimitMs) + " ms");
    }
    return mouse_.handleOutputReport(frame) || fail("write: the simulated mouse is unplugged");
}

bool VirtualMouseTransport::getInputReport(std::span<std::uint8_t, kReportSize> frame) {
    timedOut_ = false;
    if (!open_) {
        return fail("read: the simulated mouse is not open");
    }
    return mouse_.inputReport(frame) || fail("read: the simulated mouse gave no reply");
}

}  // namespace q350
