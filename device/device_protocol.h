#pragma once

// The mouse's HID protocol: report framing, the five commands, their status byte, the parameter ids
// and the parts of the mouse's memory that the program writes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace q350 {

// Every report in either direction is 32 bytes and starts with this report id.
inline constexpr std::size_t kReportSize = 32;
inline constexpr std::uint8_t kReportId = 0xBA;
// Payload bytes after the report id.
inline constexpr std::size_t kMaxPayload = kReportSize - 1;

// How the program finds the mouse's vendor-defined interface.
inline constexpr std::uint16_t kMouseVendorId = 0x3F5C;
inline constexpr std::uint16_t kMouseProductId = 0x4106;
inline constexpr std::uint16_t kMouseUsagePage = 0xFF00;
inline constexpr std::uint16_t kMouseUsage = 14;
inline constexpr char16_t kMouseHardwareId[] = u"VID_3F5C&PID_4106";

using Report = std::array<std::uint8_t, kReportSize>;

// Command opcodes (payload byte 1 of the output report).
enum Opcode : std::uint8_t {
    kOpQueryMode = 0xA2,        // reply value: current mode 0...2
    kOpQueryFirmware = 0xA3,    // reply value: firmware version, 0 = none
    kOpWriteMemory = 0xA5,      // A5, address (4 bytes, big-endian), n <= 24, n data bytes
    kOpSetParameter = 0xA6,     // A6, parameter id, the parameter's values
    kOpQueryResolution = 0xA9,  // reply value: current resolution in units of 50 DPI
};

// Reply byte 0. The mouse reports 1 once a command is carried out; anything else means "not (yet)".
inline constexpr std::uint8_t kStatusBusy = 0;
inline constexpr std::uint8_t kStatusDone = 1;
inline constexpr std::uint8_t kStatusRejected = 2;

// Parameter ids of A6.
enum ParameterId : std::uint8_t {
    kParamRed0 = 0x01,
    kParamBlue0 = 0x02,
    kParamGreen0 = 0x03,
    kParamDpiX0 = 0x05,  // 0x05...0x07: X resolution of levels 1...4 of modes 0, 1, 2
    kParamDpiX1 = 0x06,
    kParamDpiX2 = 0x07,
    kParamDpiY0 = 0x08,  // 0x08...0x0A: Y resolution of the levels of modes 0, 1, 2
    kParamDpiY1 = 0x09,
    kParamDpiY2 = 0x0A,
    kParamReportRate = 0x0B,
    kParamLiftOff = 0x0C,
    kParamEffect0 = 0x0D,
    kParamTopLevel = 0x0E,  // number of DPI levels minus one
    kParamProximity = 0x10,
    kParamSpeed0 = 0x11,
    kParamEffect1 = 0x12,
    kParamRed1 = 0x13,
    kParamBlue1 = 0x14,
    kParamGreen1 = 0x15,
    kParamSpeed1 = 0x16,
};
inline constexpr std::uint8_t kHighestParameterId = kParamSpeed1;
inline constexpr std::size_t kDpiLevelCount = 4;
// The lowest lift-off value the mouse accepts; smaller values are sent as this.
inline constexpr std::uint32_t kMinLiftOff = 5;

inline constexpr bool IsDpiParameter(std::uint8_t id) {
    return id >= kParamDpiX0 && id <= kParamDpiY2;
}
inline constexpr bool IsKnownParameter(std::uint8_t id) {
    return id >= kParamRed0 && id <= kHighestParameterId && id != 0x04 && id != 0x0F;
}
// Bytes of values an A6 command carries for a parameter: one per mode, or one per DPI level.
inline constexpr std::size_t ParameterValueCount(std::uint8_t id) {
    return IsDpiParameter(id) ? kDpiLevelCount : 3;
}

// The reports as they travel, byte 0 being the report id. The host hands the channel what follows
// the id (the payload): a field at report byte k is payload byte k - 1.

// 0xA2, 0xA3, 0xA9.
struct QueryReport {
    std::uint8_t reportId;    // kReportId
    std::uint8_t opcode;      // kOpQueryMode, kOpQueryFirmware or kOpQueryResolution
    std::uint8_t unused[30];  // 0
};
static_assert(sizeof(QueryReport) == kReportSize);
static_assert(offsetof(QueryReport, opcode) == 1);

inline constexpr std::size_t kMaxWriteChunk = 24;

// 0xA5: up to 24 bytes into the mouse's memory.
struct WriteMemoryReport {
    std::uint8_t reportId;              // kReportId
    std::uint8_t opcode;                // kOpWriteMemory
    std::uint8_t address[4];            // big-endian
    std::uint8_t count;                 // 1...24 bytes of data
    std::uint8_t data[kMaxWriteChunk];  // little-endian words below kWordAlignedLimit
    std::uint8_t unused;                // 0; a full chunk still sends it
};
static_assert(sizeof(WriteMemoryReport) == kReportSize);
static_assert(offsetof(WriteMemoryReport, opcode) == 1);
static_assert(offsetof(WriteMemoryReport, address) == 2);
static_assert(offsetof(WriteMemoryReport, count) == 6);
static_assert(offsetof(WriteMemoryReport, data) == 7);
static_assert(offsetof(WriteMemoryReport, unused) == 31);

// 0xA6: one parameter for all three modes at once (a DPI parameter: the four levels of one mode).
struct SetParameterReport {
    std::uint8_t reportId;    // kReportId
    std::uint8_t opcode;      // kOpSetParameter
    std::uint8_t id;          // ParameterId
    std::uint8_t values[kDpiLevelCount];  // one per mode (three used), or one per DPI level
    std::uint8_t unused[25];  // 0
};
static_assert(sizeof(SetParameterReport) == kReportSize);
static_assert(offsetof(SetParameterReport, opcode) == 1);
static_assert(offsetof(SetParameterReport, id) == 2);
static_assert(offsetof(SetParameterReport, values) == 3);
static_assert(offsetof(SetParameterReport, unused) == 7);

// The input report that answers every command; the request bytes it is fetched with are replaced.
struct ReplyReport {
    std::uint8_t status;      // kStatusDone once carried out, kStatusBusy before, kStatusRejected
    std::uint8_t value;       // what a query asked for; 0 otherwise
    std::uint8_t unused[30];  // 0
};
static_assert(sizeof(ReplyReport) == kReportSize);
static_assert(offsetof(ReplyReport, status) == 0);
static_assert(offsetof(ReplyReport, value) == 1);

// A5's payload before its data: opcode, four address bytes, count.
inline constexpr std::size_t kWriteHeaderSize = offsetof(WriteMemoryReport, data) - 1;
// A full chunk goes out as a whole report's payload: header, 24 data bytes and the unused byte.
inline constexpr std::size_t kFullChunkPayload = kMaxPayload;

// The payload of a report: everything after its id.
template <typename R>
const std::uint8_t* PayloadOf(const R& report) {
    return &report.opcode;
}
// A report read from the wire.
template <typename R>
R ReportAs(std::span<const std::uint8_t, kReportSize> frame) {
    R report;
    std::memcpy(&report, frame.data(), sizeof report);
    return report;
}

inline void PutWriteAddress(WriteMemoryReport& r, std::uint32_t address) {
    for (int i = 0; i < 4; ++i) {
        r.address[i] = static_cast<std::uint8_t>(address >> (24 - 8 * i));
    }
}
inline std::uint32_t WriteAddress(const WriteMemoryReport& r) {
    return (std::uint32_t{r.address[0]} << 24) | (std::uint32_t{r.address[1]} << 16) |
           (std::uint32_t{r.address[2]} << 8) | r.address[3];
}

inline constexpr int kModeCount = 3;
inline constexpr int kButtonCount = 14;

// Memory map.
inline constexpr std::uint32_t kMemorySize = 0x20000;  // no write may reach this address
inline constexpr std::uint32_t kButtonBlockBase = 0x0400;
inline constexpr std::uint32_t kButtonBlockStride = 0x200;
inline constexpr std::uint32_t kButtonBlockSize = 64;
// Below this address writes must be whole 32-bit words.
inline constexpr std::uint32_t kWordAlignedLimit = 0x1000;
inline constexpr std::uint32_t kMacroSlotBase = 0x1000;
inline constexpr std::uint32_t kMacroSlotSize = 0x1000;
inline constexpr int kMacroSlotCount = 18;

// Offset of button 1...14's word inside its mode's block (0x14 and 0x18 belong to no button).
inline constexpr std::array<std::uint32_t, kButtonCount> kButtonWordOffset = {
    0x00, 0x04, 0x08, 0x38, 0x3C, 0x0C, 0x10, 0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30, 0x34};

inline constexpr std::uint32_t ButtonBlockAddress(int mode) {
    return kButtonBlockBase + kButtonBlockStride * static_cast<std::uint32_t>(mode);
}
inline constexpr std::uint32_t ButtonWordAddress(int mode, int button) {
    return ButtonBlockAddress(mode) + kButtonWordOffset[static_cast<std::size_t>(button - 1)];
}
inline constexpr std::uint32_t MacroSlotAddress(int slot) {
    return kMacroSlotBase * static_cast<std::uint32_t>(slot + 1);
}

// Waits of the protocol: the mouse's processing time after each kind of command.
inline constexpr std::uint32_t kButtonWordWaitMs = 50;
inline constexpr std::uint32_t kFullChunkWaitMs = 120;
inline constexpr std::uint32_t kPerPayloadByteWaitMs = 5;  // short chunks: per byte of payload
inline constexpr std::uint32_t kPollIntervalMs = 10;
inline constexpr int kMaxPolls = 5;

inline constexpr std::uint32_t ShortChunkWaitMs(std::size_t bytes) {
    return kPerPayloadByteWaitMs * static_cast<std::uint32_t>(bytes + kWriteHeaderSize);
}

}  // namespace q350
