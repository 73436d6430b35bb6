/*
 * Builds the mouse's reports, sends them over the channel and waits for the mouse to confirm them.
 * Each write or parameter command sends one report, waits on the clock where the protocol needs
 * it, then calls poll. poll re-reads a reply buffer until its status byte reads done or the poll
 * limit runs out. Memory writes flow from writeBlock through writeChunk to sendChunk, and
 * parameters go through sendParameter. Any failure is recorded in lastFailure_, which keeps its
 * text until the next failure, and the command returns false.
 */
#include "device/device_commands.h"

#include <cstring>

namespace q350 {

namespace {

// The status of a reply fetched into a command's buffer.
constexpr std::size_t kStatusAt = offsetof(ReplyReport, status);
constexpr std::size_t kValueAt = offsetof(ReplyReport, value);

// Callers keep n within kMaxWriteChunk (writeChunk) or at 4 (writeButtonWord), and count holds n
// in a single byte.
WriteMemoryReport WriteReport(std::uint32_t address, const std::uint8_t* data, std::size_t n) {
    WriteMemoryReport r{};
    r.reportId = kReportId;
    r.opcode = kOpWriteMemory;
    PutWriteAddress(r, address);
    r.count = static_cast<std::uint8_t>(n);
    std::memcpy(r.data, data, n);
    return r;
}

}  // namespace

bool DeviceCommands::fail(std::string why) {
    lastFailure_ = std::move(why);
    return false;
}

bool DeviceCommands::sendFailed() {
    return fail("send: " + channel_.lastFailure());
}

bool DeviceCommands::poll(std::uint8_t* buffer, std::size_t n) {
    bool replied = true;
    // The loop runs only while the status byte is not done, so a buffer that already reads done
    // returns true without any receive; otherwise each round sleeps first, then receives.
    for (int i = 0; i < kMaxPolls && buffer[kStatusAt] != kStatusDone; ++i) {
        clock_.sleepMs(kPollIntervalMs);
        // A failed receive leaves the buffer as it was; the next poll tries again.
        replied = channel_.receive(buffer, n);
    }
    if (buffer[kStatusAt] == kStatusDone) {
        return true;
    }
    // replied reflects only the last receive, so an earlier failed receive followed by a
    // successful one is reported as an unconfirmed status rather than as a channel error.
    if (!replied) {
        return fail("reply: " + channel_.lastFailure());
    }
    return fail("no confirmation after " + std::to_string(kMaxPolls) + " polls (status " +
                std::to_string(buffer[kStatusAt]) + ")");
}

bool DeviceCommands::query(std::uint8_t opcode, std::uint32_t& value) {
    const QueryReport request{kReportId, opcode, {}};
    if (!channel_.send(PayloadOf(request), 1)) {
        return sendFailed();
    }
    // The reply is fetched with the request's opcode in its first byte.
    std::uint8_t buffer[2] = {opcode, 0};
    if (!poll(buffer, 2)) {
        return false;
    }
    // Only the single value byte is returned, so value never exceeds 255.
    value = buffer[kValueAt];
    return true;
}

bool DeviceCommands::writeButtonWord(int button, std::uint32_t word) {
    // Without a mode function the mode is -1, which the range check below rejects.
    return writeButtonWord(currentMode_ ? currentMode_() : -1, button, word);
}

bool DeviceCommands::writeButtonWord(int mode, int button, std::uint32_t word) {
    if (mode < 0 || mode >= kModeCount || button < 1 || button > kButtonCount) {
        return fail("button word: there is no button " + std::to_string(button) + " in mode " +
                    std::to_string(mode));
    }
    std::uint8_t bytes[4];
    // Least significant byte first: 0x11223344 goes out as 44 33 22 11.
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
    const WriteMemoryReport request = WriteReport(ButtonWordAddress(mode, button), bytes, 4);
    if (!channel_.send(PayloadOf(request), kWriteHeaderSize + 4)) {
        return sendFailed();
    }
    clock_.sleepMs(kButtonWordWaitMs);
    std::uint8_t status = kOpWriteMemory;
    return poll(&status, 1);
}

bool DeviceCommands::sendChunk(std::uint32_t address, const std::uint8_t* data, std::size_t n,
                               std::uint32_t waitMs) {
    const WriteMemoryReport request = WriteReport(address, data, n);
    // A full chunk is sent with the fixed kFullChunkPayload length, not the header size plus n.
    const std::size_t sent = n == kMaxWriteChunk ? kFullChunkPayload : kWriteHeaderSize + n;
    if (!channel_.send(PayloadOf(request), sent)) {
        return sendFailed();
    }
    clock_.sleepMs(waitMs);
    std::uint8_t status = kOpWriteMemory;
    return poll(&status, 1);
}

bool DeviceCommands::writeBlock(std::uint32_t address, const std::uint8_t* data,
                                std::size_t length) {
    if (data == nullptr || length == 0) {
        return fail("block write: nothing to write");
    }
    // Below kWordAlignedLimit the length must be a multiple of 4, so 6 bytes at address 0 are
    // refused; the address itself is not checked for alignment.
    if (address < kWordAlignedLimit && length % 4 != 0) {
        return fail("block write: below 0x1000 the mouse takes whole words only");
    }
    // Compared without wrap-around: a length beyond the memory size never slips through.
    if (length >= kMemorySize || address >= kMemorySize - length) {
        return fail("block write: beyond the end of the mouse's memory");
    }
    // With chunks of 24, 50 bytes go out as 24, 24 and 2; a failed chunk stops the loop, but the
    // chunks before it stay written.
    while (length >= kMaxWriteChunk) {
        if (!writeChunk(address, data, kMaxWriteChunk)) {
            return false;
        }
        address += kMaxWriteChunk;
        data += kMaxWriteChunk;
        length -= kMaxWriteChunk;
    }
    if (length == 0) {
        return true;
    }
    return writeChunk(address, data, length);
}

bool DeviceCommands::writeChunk(std::uint32_t address, const std::uint8_t* data, std::size_t n) {
    if (data == nullptr || n == 0 || n > kMaxWriteChunk) {
        return fail("chunk write: 1...24 bytes a chunk");
    }
    return sendChunk(address, data, n, n == kMaxWriteChunk ? kFullChunkWaitMs : ShortChunkWaitMs(n));
}

bool DeviceCommands::sendParameter(std::uint8_t id, const std::uint8_t* values, std::size_t count,
                                   bool& done) {
    SetParameterReport request{};
    request.reportId = kReportId;
    request.opcode = kOpSetParameter;
    request.id = id;
    std::memcpy(request.values, values, count);
    // Only count value bytes after the id are sent, not the whole values array.
    if (!channel_.send(PayloadOf(request), offsetof(SetParameterReport, values) - 1 + count)) {
        done = false;
        return sendFailed();
    }
    std::uint8_t status = kOpSetParameter;
    // An unconfirmed parameter still returns true; only a refused send returns false, and then
    // done is cleared.
    done = poll(&status, 1);
    return true;
}

bool DeviceCommands::setParameter(std::uint8_t id, const std::array<std::uint32_t, 3>& values,
                                  bool* confirmed) {
    std::uint8_t bytes[3];
    for (std::size_t m = 0; m < 3; ++m) {
        std::uint32_t v = values[m];
        // Lift-off values below kMinLiftOff are raised to it; every value then keeps only its low
        // byte, so 300 is sent as 44.
        if (id == kParamLiftOff && v < kMinLiftOff) {
            v = kMinLiftOff;
        }
        bytes[m] = static_cast<std::uint8_t>(v);
    }
    bool done = false;
    const bool sent = sendParameter(id, bytes, 3, done);
    if (confirmed) {
        *confirmed = done;
    }
    return sent;
}

bool DeviceCommands::setColourComponent(std::uint8_t id,
                                        const std::array<std::uint32_t, 3>& values) {
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(values[0]),
                                   static_cast<std::uint8_t>(values[1]),
                                   static_cast<std::uint8_t>(values[2])};
    bool done = false;
    // Unlike setParameter, an unconfirmed colour counts as a failure.
    return sendParameter(id, bytes, 3, done) && done;
}

bool DeviceCommands::setDpiLevels(std::uint8_t id, std::uint32_t l1, std::uint32_t l2,
                                  std::uint32_t l3, std::uint32_t l4, bool* confirmed) {
    // Each level is doubled and then cut to one byte, so level 16 goes out as 32 and level 128 as
    // 0.
    const std::uint8_t bytes[kDpiLevelCount] = {
        static_cast<std::uint8_t>(2 * l1), static_cast<std::uint8_t>(2 * l2),
        static_cast<std::uint8_t>(2 * l3), static_cast<std::uint8_t>(2 * l4)};
    bool done = false;
    const bool sent = sendParameter(id, bytes, kDpiLevelCount, done);
    if (confirmed) {
        *confirmed = done;
    }
    return sent;
}

}  // namespace q350
