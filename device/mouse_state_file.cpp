/*
 * Stores the simulated mouse's complete state in a fixed-size file: a header record, then an image
 * of the mouse's memory, protected by a checksum. EncodeMouseState and DecodeMouseState convert
 * between VirtualMouseState and those bytes, and LoadMouseState and SaveMouseState add the file
 * I/O. A lock directory next to the file serialises access between processes. UpdateMouseState
 * takes the lock, loads the state, applies a change and saves; ReadMouseState only loads, under
 * the same lock. VirtualMouseFileTransport builds the HidTransport interface on these: each write
 * is one locked update and each read one locked read. WallClock supplies real time.
 */
#include "device/mouse_state_file.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "base/file_io.h"
#include "device/firmware_image.h"

namespace q350 {

// The header is copied to and from the file with memcpy, so its byte layout is the host's layout.
static_assert(std::endian::native == std::endian::little,
              "the state file is stored as the little-endian image of its records");

namespace {

// The interval between attempts to create the lock directory.
constexpr std::uint32_t kLockRetryMs = 2;

// This is 32-bit FNV-1a: start from the offset basis, then for each byte xor it in and multiply by
// the prime. Empty input returns the basis unchanged.
std::uint32_t Fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 0x811C9DC5u;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x01000193u;
    }
    return h;
}

// The bytes are taken by value so that zeroing the checksum field does not touch the caller's
// data. Encode and Decode both hash the whole file with that field as zero, so their results
// agree.
std::uint32_t Checksum(std::vector<std::uint8_t> bytes) {
    std::memset(bytes.data() + offsetof(MouseStateHeader, checksum), 0, sizeof(std::uint32_t));
    return Fnv1a(bytes.data(), bytes.size());
}

void SetError(StateFileError* error, StateFileError value) {
    if (error) {
        *error = value;
    }
}

// Why a lock could not be taken: a missing file or folder, or a busy lock.
StateFileError LockFailure(const std::filesystem::path& path) {
    std::error_code ec;
    // The state file's existence decides the reason. If the file is present, the lock was busy. If
    // it is absent, the error is NotFound.
    return std::filesystem::exists(path, ec) ? StateFileError::Locked : StateFileError::NotFound;
}

}  // namespace

// Each text is a short phrase that callers append after a prefix such as "open: ". A value outside
// the enumeration gives "unusable".
std::string StateFileErrorText(StateFileError error) {
    switch (error) {
        case StateFileError::None:
            return "fine";
        case StateFileError::NotFound:
            return "missing";
        case StateFileError::AccessDenied:
            return "not accessible";
        case StateFileError::TooShort:
            return "too short (truncated or not a state file)";
        case StateFileError::BadMagic:
            return "not a simulated mouse state file";
        case StateFileError::BadVersion:
            return "of an unknown version";
        case StateFileError::BadSize:
            return "of the wrong size";
        case StateFileError::BadChecksum:
            return "corrupt (checksum mismatch)";
        case StateFileError::BadValue:
            return "corrupt (a setting is out of range)";
        case StateFileError::Locked:
            return "locked by another process";
        case StateFileError::WriteFailed:
            return "not writable";
    }
    return "unusable";
}

std::vector<std::uint8_t> EncodeMouseState(const VirtualMouseState& s) {
    MouseStateHeader h{};
    h.magic = kMouseStateMagic;
    h.version = kMouseStateVersion;
    h.fileSize = static_cast<std::uint32_t>(kMouseStateFileSize);
    h.firmware = s.firmware;
    h.mode = s.mode;
    h.resolution = s.resolution;
    h.dpiLevel = s.dpiLevel;
    h.plugged = s.plugged ? 1 : 0;
    h.modelTiming = s.modelTiming ? 1 : 0;
    h.fault = static_cast<std::uint8_t>(s.fault);
    h.lastStatus = s.lastStatus;
    h.lastValue = s.lastValue;
    h.faultFromCommand = s.faultFromCommand;
    h.unplugAfterCommands = s.unplugAfterCommands;
    h.commandCount = s.commandCount;
    h.readyAtMs = s.readyAtMs;
    for (std::size_t id = 0; id < s.params.size(); ++id) {
        std::memcpy(h.params[id], s.params[id].data(), kDpiLevelCount);
    }
    // Events beyond kMaxQueuedEvents are dropped, oldest kept, so the header's fixed array never
    // overflows.
    const std::size_t events = std::min(s.events.size(), kMaxQueuedEvents);
    h.eventCount = static_cast<std::uint32_t>(events);
    std::copy_n(s.events.begin(), events, h.events);
    h.flashedBytes = s.flashedBytes;
    h.flashCrc = s.flashCrc;
    h.firmwareSize = s.firmwareSize;
    h.firmwareCrc = s.firmwareCrc;

    // The vector is zero-filled, so unused gaps and the tail of a short memory image are written
    // as zeros and the checksum is repeatable.
    std::vector<std::uint8_t> bytes(kMouseStateFileSize, 0);
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + kMouseMemoryOffset, s.memory.data(),
                std::min<std::size_t>(s.memory.size(), kMemorySize));
    // The checksum is computed last, over the finished bytes, and then stored into its field.
    const std::uint32_t sum = Checksum(bytes);
    std::memcpy(bytes.data() + offsetof(MouseStateHeader, checksum), &sum, sizeof sum);
    return bytes;
}

// The checks run in a fixed order and the first failure sets its error. Until every check has
// passed, s is not touched.
bool DecodeMouseState(const std::vector<std::uint8_t>& bytes, VirtualMouseState& s,
                      StateFileError* error) {
    MouseStateHeader h;
    if (bytes.size() < sizeof h) {
        SetError(error, StateFileError::TooShort);
        return false;
    }
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != kMouseStateMagic) {
        SetError(error, StateFileError::BadMagic);
        return false;
    }
    if (h.version != kMouseStateVersion) {
        SetError(error, StateFileError::BadVersion);
        return false;
    }
    // This rejects both a header that declares the wrong size and a buffer whose length differs.
    // Fewer bytes than expected count as TooShort; anything else, including a correct length with
    // a wrong declared size, is BadSize.
    if (h.fileSize != kMouseStateFileSize || bytes.size() != kMouseStateFileSize) {
        SetError(error, bytes.size() < kMouseStateFileSize ? StateFileError::TooShort
                                                           : StateFileError::BadSize);
        return false;
    }
    if (Checksum(bytes) != h.checksum) {
        SetError(error, StateFileError::BadChecksum);
        return false;
    }
    // These range checks make the later casts to MouseFault and bool, and the copy of eventCount
    // events, stay within their types and arrays.
    if (h.mode >= kModeCount || h.dpiLevel >= kDpiLevelCount || h.plugged > 1 ||
        h.modelTiming > 1 || h.fault > static_cast<std::uint8_t>(MouseFault::Stall) ||
        h.eventCount > kMaxQueuedEvents || h.flashedBytes > kMaxFirmwarePayload ||
        h.firmwareSize > kMaxFirmwarePayload) {
        SetError(error, StateFileError::BadValue);
        return false;
    }
    // The result is built in a fresh state and moved into s only at the end.
    VirtualMouseState out;
    out.firmware = h.firmware;
    out.mode = h.mode;
    out.resolution = h.resolution;
    out.dpiLevel = h.dpiLevel;
    out.plugged = h.plugged != 0;
    out.modelTiming = h.modelTiming != 0;
    out.fault = static_cast<MouseFault>(h.fault);
    out.lastStatus = h.lastStatus;
    out.lastValue = h.lastValue;
    out.faultFromCommand = h.faultFromCommand;
    out.unplugAfterCommands = h.unplugAfterCommands;
    out.commandCount = h.commandCount;
    out.readyAtMs = h.readyAtMs;
    for (std::size_t id = 0; id < out.params.size(); ++id) {
        std::memcpy(out.params[id].data(), h.params[id], kDpiLevelCount);
    }
    out.events.assign(h.events, h.events + h.eventCount);
    out.flashedBytes = h.flashedBytes;
    out.flashCrc = h.flashCrc;
    out.firmwareSize = h.firmwareSize;
    out.firmwareCrc = h.firmwareCrc;
    std::memcpy(out.memory.data(), bytes.data() + kMouseMemoryOffset, kMemorySize);
    s = std::move(out);
    SetError(error, StateFileError::None);
    return true;
}

bool LoadMouseState(const std::filesystem::path& path, VirtualMouseState& state,
                    StateFileError* error) {
    std::vector<std::uint8_t> bytes;
    FileError fe = FileError::None;
    // A little more than the file's size, so an oversized file is recognised as such.
    if (!ReadFileBytes(path, bytes, &fe, kMouseStateFileSize + 1)) {
        // Any read failure other than access denial is reported as NotFound.
        SetError(error, fe == FileError::AccessDenied ? StateFileError::AccessDenied
                                                      : StateFileError::NotFound);
        return false;
    }
    return DecodeMouseState(bytes, state, error);
}

bool SaveMouseState(const std::filesystem::path& path, const VirtualMouseState& state,
                    StateFileError* error) {
    const std::vector<std::uint8_t> bytes = EncodeMouseState(state);
    FileError fe = FileError::None;
    if (!WriteFileAtomic(path, bytes, &fe)) {
        SetError(error, fe == FileError::NotFound       ? StateFileError::NotFound
                        : fe == FileError::AccessDenied ? StateFileError::AccessDenied
                                                        : StateFileError::WriteFailed);
        return false;
    }
    SetError(error, StateFileError::None);
    return true;
}

// The lock is a directory, because create_directory succeeds for only one caller. Creation is
// retried every 2 ms until waitMs has passed. After that the existing lock is treated as
// abandoned: it is removed and creation is tried once more.
MouseStateLock::MouseStateLock(std::filesystem::path statePath, std::uint32_t waitMs)
    : lockPath_(std::move(statePath)) {
    lockPath_ += ".lock";
    std::error_code ec;
    const std::filesystem::path folder =
        lockPath_.has_parent_path() ? lockPath_.parent_path() : std::filesystem::path(".");
    for (std::uint32_t waited = 0;; waited += kLockRetryMs) {
        if (std::filesystem::create_directory(lockPath_, ec)) {
            held_ = true;
            return;
        }
        // Without the state file's folder there is nothing to lock.
        if (!std::filesystem::exists(lockPath_, ec) && !std::filesystem::is_directory(folder, ec)) {
            return;
        }
        if (waited >= waitMs) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
    }
    // Held far longer than any update takes: its owner is gone. Take it over.
    std::filesystem::remove(lockPath_, ec);
    held_ = std::filesystem::create_directory(lockPath_, ec);
}

// The lock directory is removed only by the object that created it.
MouseStateLock::~MouseStateLock() {
    if (held_) {
        std::error_code ec;
        std::filesystem::remove(lockPath_, ec);
    }
}

// When the change returns false, nothing is saved, and the result is false with the error set to
// None. That combination lets callers tell a declined change apart from a file error.
bool UpdateMouseState(const std::filesystem::path& path, Clock& clock,
                      const std::function<bool(VirtualMouse&)>& change, StateFileError* error) {
    MouseStateLock lock(path);
    if (!lock.held()) {
        SetError(error, LockFailure(path));
        return false;
    }
    VirtualMouseState state;
    if (!LoadMouseState(path, state, error)) {
        return false;
    }
    VirtualMouse mouse(clock, std::move(state));
    if (!change(mouse)) {
        SetError(error, StateFileError::None);
        return false;
    }
    // What gets saved is the mouse's state after the change ran, not the state that was loaded.
    return SaveMouseState(path, mouse.state(), error);
}

bool ReadMouseState(const std::filesystem::path& path, VirtualMouseState& state,
                    StateFileError* error) {
    // Taking the lock for a read means a reader never sees a file while another process is halfway
    // through replacing it.
    MouseStateLock lock(path);
    if (!lock.held()) {
        SetError(error, LockFailure(path));
        return false;
    }
    return LoadMouseState(path, state, error);
}

// This is system time in milliseconds since the epoch, keeping only the low 32 bits, so every
// process reading the shared file uses the same clock.
std::uint32_t WallClock::tickMs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void WallClock::sleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Open succeeds only if the file reads cleanly under the lock and the simulated mouse is plugged
// in. Nothing is written.
bool VirtualMouseFileTransport::open() {
    VirtualMouseState state;
    open_ = false;
    if (!ReadMouseState(path_, state, &stateError_)) {
        return fail("open: " + StateFileErrorText(stateError_));
    }
    open_ = state.plugged;
    return open_ || fail("open: the simulated mouse is unplugged");
}

// It waits the full transfer limit on the clock, just as a real stalled transfer would. Setting
// timedOut_ makes HidChannel mark the channel stalled.
bool VirtualMouseFileTransport::stall() {
    clock_.sleepMs(kTransferLimitMs);
    timedOut_ = true;
    return fail("write: the simulated mouse took no report within " +
                std::to_string(kTransferLimitMs) + " ms");
}

// The take callback builds the report inside the locked update, so it sees the state being
// changed. receivedMs is passed along as the time the report arrived. Stalled is returned without
// waiting, and the caller decides what to do about it.
VirtualMouseFileTransport::Take VirtualMouseFileTransport::takeReport(
    const std::function<bool(Report&)>& take, std::uint32_t receivedMs) {
    timedOut_ = false;
    if (!open_) {
        fail("write: the simulated mouse is not open");
        return Take::Failed;
    }
    bool loaded = false;
    bool stalled = false;
    bool taken = false;
    bool accepted = false;
    // As in writeReport, a refused report is saved too; a stalled mouse does not change.
    const bool saved = UpdateMouseState(path_, clock_, [&](VirtualMouse& mouse) {
        loaded = true;
        stalled = mouse.stalled();
        if (stalled) {
            // Returning false here skips the save, so a stalled mouse's file stays byte-for-byte
            // the same.
            return false;
        }
        Report frame{};
        taken = take(frame);
        accepted = taken && mouse.handleOutputReport(frame, receivedMs);
        // If take produced no report, returning false means nothing is saved.
        return taken;
    });
    // This flag stays false when the lock or the load failed before the change could run.
    if (!loaded) {
        fail("write: the simulated mouse's state file could not be read");
        return Take::Failed;
    }
    if (stalled) {
        return Take::Stalled;
    }
    if (!taken) {
        fail("write: no report to take");
        return Take::Failed;
    }
    if (!saved) {
        fail("write: the simulated mouse's state file could not be updated");
        return Take::Failed;
    }
    if (!accepted) {
        fail("write: the simulated mouse is unplugged");
        return Take::Failed;
    }
    return Take::Accepted;
}

bool VirtualMouseFileTransport::writeReport(std::span<const std::uint8_t, kReportSize> frame) {
    timedOut_ = false;
    if (!open_) {
        return fail("write: the simulated mouse is not open");
    }
    // A refused report can still change the mouse (it may have just gone away): always save,
    // except for a stalled mouse, which does not change at all.
    bool accepted = false;
    bool stalled = false;
    // Every accepted or refused report becomes one locked load, change and save of the file.
    const bool saved = UpdateMouseState(path_, clock_, [&](VirtualMouse& mouse) {
        stalled = mouse.stalled();
        accepted = !stalled && mouse.handleOutputReport(frame);
        return !stalled;
    });
    if (stalled) {
        return stall();
    }
    if (!saved) {
        return fail("write: the simulated mouse's state file could not be updated");
    }
    // Reaching this point means the save succeeded, so a refusal can only come from the mouse
    // itself.
    return accepted || fail("write: the simulated mouse is unplugged");
}

// Reading never saves. The reply is computed from a const mouse built on the state as it was read.
bool VirtualMouseFileTransport::getInputReport(std::span<std::uint8_t, kReportSize> frame) {
    timedOut_ = false;
    VirtualMouseState state;
    if (!open_) {
        return fail("read: the simulated mouse is not open");
    }
    StateFileError error = StateFileError::None;
    if (!ReadMouseState(path_, state, &error)) {
        return fail("read: " + StateFileErrorText(error));
    }
    const VirtualMouse mouse(clock_, std::move(state));
    return mouse.inputReport(frame) || fail("read: the simulated mouse gave no reply");
}

}  // namespace q350
