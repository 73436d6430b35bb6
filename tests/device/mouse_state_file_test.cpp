/*
 * Tests how a virtual mouse's state is kept in a file. It checks the fixed-size little-endian
 * encoding, the load errors for each kind of damage, range checks made after the checksum, the
 * lock-guarded read-modify-write of UpdateMouseState, and VirtualMouseFileTransport, which lets
 * several channels drive one mouse through the same file. Every test gets a fresh temporary folder
 * named from the gtest random seed and the test's name; it holds mouse.state and is deleted in
 * TearDown.
 */
#include "device/mouse_state_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "device/device_commands.h"
#include "device/firmware_image.h"

namespace q350 {
namespace {

namespace fs = std::filesystem;

// The folder name joins the random seed and the test name, so tests in one run do not share a
// file.
class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("q350-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left behind by an earlier run with the same seed and name is removed before the
        // folder is created.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "mouse.state";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every field gets a value that differs from its default, so the round trip fails if encode or
    // decode drops any field. readyAtMs near 2^32 checks the full 32-bit width, and the memory
    // bytes at index 0, 0x838 and the last index check both ends of the memory area.
    static VirtualMouseState Busy() {
        VirtualMouseState s;
        s.firmware = 9;
        s.mode = 2;
        s.resolution = 40;
        s.dpiLevel = 3;
        s.plugged = false;
        s.modelTiming = true;
        s.fault = MouseFault::CorruptReply;
        s.faultFromCommand = 12;
        s.unplugAfterCommands = 99;
        s.commandCount = 1234;
        s.lastStatus = 2;
        s.lastValue = 0x55;
        s.readyAtMs = 0xFFFFFFF0u;
        s.params[kParamDpiY2] = {1, 2, 3, 4};
        s.params[kParamSpeed1] = {7, 8, 9, 0};
        s.events = {0xDEADBEEF, 7};
        s.memory[0] = 1;
        s.memory[0x838] = 0x42;
        s.memory[kMemorySize - 1] = 0xFF;
        s.flashedBytes = 600;
        s.flashCrc = 0x12345678;
        s.firmwareSize = 4096;
        s.firmwareCrc = 0x9ABCDEF0;
        return s;
    }

    // Writes bytes exactly as given, bypassing the encoder, so tests can plant damaged files. The
    // temporary stream closes, and so flushes, at the end of the statement.
    void WriteRaw(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // Expects the load to fail and returns its error kind. e starts as None, so a failure that
    // forgets to set the kind shows up as None.
    StateFileError LoadError() {
        VirtualMouseState s;
        StateFileError e = StateFileError::None;
        EXPECT_FALSE(LoadMouseState(path_, s, &e));
        return e;
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(StateFileTest, EverySettingSurvivesTheRoundTrip) {
    const VirtualMouseState in = Busy();
    ASSERT_TRUE(SaveMouseState(path_, in));
    // The saved file is exactly kMouseStateFileSize bytes long.
    EXPECT_EQ(fs::file_size(path_), kMouseStateFileSize);
    VirtualMouseState out;
    ASSERT_TRUE(LoadMouseState(path_, out));
    EXPECT_EQ(out.firmware, 9);
    EXPECT_EQ(out.mode, 2);
    EXPECT_EQ(out.resolution, 40);
    EXPECT_EQ(out.dpiLevel, 3);
    EXPECT_FALSE(out.plugged);
    EXPECT_TRUE(out.modelTiming);
    EXPECT_EQ(out.fault, MouseFault::CorruptReply);
    EXPECT_EQ(out.faultFromCommand, 12u);
    EXPECT_EQ(out.unplugAfterCommands, 99u);
    EXPECT_EQ(out.commandCount, 1234u);
    EXPECT_EQ(out.lastStatus, 2);
    EXPECT_EQ(out.lastValue, 0x55);
    EXPECT_EQ(out.readyAtMs, 0xFFFFFFF0u);
    EXPECT_EQ(out.params, in.params);
    EXPECT_EQ(out.events, in.events);
    EXPECT_EQ(out.memory, in.memory);
    EXPECT_EQ(out.flashedBytes, 600u);
    EXPECT_EQ(out.flashCrc, 0x12345678u);
    EXPECT_EQ(out.firmwareSize, 4096u);
    EXPECT_EQ(out.firmwareCrc, 0x9ABCDEF0u);
}

// Reads offsets straight from the encoded bytes. The command count 1234 is 0x04D2, so 0xD2 comes
// first. The memory area starts at 0x200, so memory[0x838] sits at 0xA38. 600 is 0x258, giving
// 0x58 at 0x190. 4096 is 0x1000, giving 00 then 10 at 0x198.
TEST_F(StateFileTest, LayoutIsFixedLittleEndian) {
    const auto bytes = EncodeMouseState(Busy());
    EXPECT_EQ(bytes[0], 'Q');
    EXPECT_EQ(bytes[3], 'M');
    EXPECT_EQ(bytes[0x10], 9);     // firmware
    EXPECT_EQ(bytes[0x24], 0xD2);  // command count 1234, low byte first
    EXPECT_EQ(bytes[0x25], 0x04);
    EXPECT_EQ(bytes[0x8C], 2);  // queued events
    EXPECT_EQ(bytes[0x90], 0xEF);
    EXPECT_EQ(bytes[0x200 + 0x838], 0x42);
    EXPECT_EQ(bytes[0x190], 0x58);  // 600 bytes of firmware received
    EXPECT_EQ(bytes[0x198], 0x00);  // installed size 4096
    EXPECT_EQ(bytes[0x199], 0x10);
}

// Each error kind is planted on its own: a missing file gives NotFound, an empty or truncated file
// gives TooShort, a single extra byte gives BadSize, a flipped bit in the magic gives BadMagic,
// byte 4 set to 2 gives BadVersion, and one flipped bit inside the memory area gives BadChecksum.
TEST_F(StateFileTest, DamagedFilesAreReportedNotTrusted) {
    EXPECT_EQ(LoadError(), StateFileError::NotFound);
    WriteRaw({});
    EXPECT_EQ(LoadError(), StateFileError::TooShort);
    auto good = EncodeMouseState(Busy());
    WriteRaw(std::vector<std::uint8_t>(good.begin(), good.begin() + 1000));
    EXPECT_EQ(LoadError(), StateFileError::TooShort);
    auto longer = good;
    longer.push_back(0);
    WriteRaw(longer);
    EXPECT_EQ(LoadError(), StateFileError::BadSize);
    auto bad = good;
    bad[0] ^= 1;
    WriteRaw(bad);
    EXPECT_EQ(LoadError(), StateFileError::BadMagic);
    bad = good;
    bad[4] = 2;
    WriteRaw(bad);
    EXPECT_EQ(LoadError(), StateFileError::BadVersion);
    bad = good;
    bad[0x200 + 0x1234] ^= 0x10;
    WriteRaw(bad);
    EXPECT_EQ(LoadError(), StateFileError::BadChecksum);
}

// The checksum is computed over the bad values themselves, so it passes. The refusal comes from
// the range checks: mode 3 is refused, and so is a flashedBytes one past kMaxFirmwarePayload.
TEST_F(StateFileTest, OutOfRangeSettingsAreRefusedEvenWithAGoodChecksum) {
    VirtualMouseState s = Busy();
    s.mode = 3;
    VirtualMouseState out;
    StateFileError e = StateFileError::None;
    EXPECT_FALSE(DecodeMouseState(EncodeMouseState(s), out, &e));
    EXPECT_EQ(e, StateFileError::BadValue);
    s = Busy();
    s.flashedBytes = static_cast<std::uint32_t>(kMaxFirmwarePayload) + 1;
    EXPECT_FALSE(DecodeMouseState(EncodeMouseState(s), out, &e));
    EXPECT_EQ(e, StateFileError::BadValue);
}

TEST_F(StateFileTest, FilesFromBeforeFirmwareProgrammingStillLoad) {
    // Such files hold zeros where the programming fields are now: a factory firmware.
    VirtualMouseState s;
    s.firmware = 4;
    auto bytes = EncodeMouseState(s);
    // A default state encodes nothing but zeros from 0x190 up to the memory area at 0x200.
    ASSERT_TRUE(std::all_of(bytes.begin() + 0x190, bytes.begin() + 0x200,
                            [](std::uint8_t b) { return b == 0; }));
    VirtualMouseState out;
    ASSERT_TRUE(DecodeMouseState(bytes, out));
    EXPECT_EQ(out.firmware, 4);
    EXPECT_EQ(out.firmwareSize, 0u);
    // Zeros there decode to size 0 and not in update mode.
    EXPECT_FALSE(out.updateMode());
}

// Two transports on the same file each keep their own channel. The writer's host mode is 1, so
// button 2's word lands in buttonWord(1, 2). The reader's query returns the stored mode 0, and the
// count of 2 is one command from each side. The lock folder is gone once both transfers are done.
TEST_F(StateFileTest, TwoOpenersShareOneMouse) {
    ASSERT_TRUE(SaveMouseState(path_, VirtualMouseState{}));
    FakeClock clock;
    VirtualMouseFileTransport writerSide(path_, clock);
    VirtualMouseFileTransport readerSide(path_, clock);
    HidChannel writer(writerSide);
    HidChannel reader(readerSide);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(reader.open());
    DeviceCommands w(writer, clock, [] { return 1; });
    DeviceCommands r(reader, clock, [] { return 0; });
    ASSERT_TRUE(w.writeButtonWord(2, 0x00010005));
    std::uint32_t v = 9;
    ASSERT_TRUE(r.query(kOpQueryMode, v));
    EXPECT_EQ(v, 0u);
    VirtualMouseState s;
    ASSERT_TRUE(ReadMouseState(path_, s));
    EXPECT_EQ(s.buttonWord(1, 2), 0x00010005u);
    EXPECT_EQ(s.commandCount, 2u);
    EXPECT_FALSE(fs::exists(path_.string() + ".lock"));
}

// Two threads, each with its own clock, push 25 events apiece through UpdateMouseState. A total of
// 50 shows that the lock stops one thread's save from overwriting the other's.
TEST_F(StateFileTest, ConcurrentUpdatesAreNotLost) {
    ASSERT_TRUE(SaveMouseState(path_, VirtualMouseState{}));
    auto work = [this](std::uint32_t base) {
        FakeClock clock;
        for (std::uint32_t i = 0; i < 25; ++i) {
            UpdateMouseState(path_, clock, [&](VirtualMouse& m) { return m.pushEvent(base + i); });
        }
    };
    std::thread a(work, 0x1000);
    std::thread b(work, 0x2000);
    a.join();
    b.join();
    VirtualMouseState s;
    ASSERT_TRUE(LoadMouseState(path_, s));
    EXPECT_EQ(s.events.size(), 50u);
}

TEST_F(StateFileTest, AbandonedLockIsTakenOverAndMissingFolderIsNotFound) {
    ASSERT_TRUE(SaveMouseState(path_, VirtualMouseState{}));
    // The lock is a folder named after the state file plus ".lock". This one has no holder.
    fs::create_directory(path_.string() + ".lock");
    {
        // The stale folder is taken over, and leaving the scope removes it.
        MouseStateLock lock(path_, 20);
        EXPECT_TRUE(lock.held());
    }
    EXPECT_FALSE(fs::exists(path_.string() + ".lock"));
    FakeClock clock;
    StateFileError e = StateFileError::None;
    // A path inside a folder that does not exist reports NotFound rather than creating anything.
    EXPECT_FALSE(UpdateMouseState(
        dir_ / "none" / "x.state", clock, [](VirtualMouse&) { return true; }, &e));
    EXPECT_EQ(e, StateFileError::NotFound);
}

// stateError separates a missing or damaged file from a healthy file whose mouse is unplugged. The
// unplugged case still fails open but reports None.
TEST_F(StateFileTest, TransportRefusesMissingCorruptAndUnpluggedMice) {
    FakeClock clock;
    VirtualMouseFileTransport t(path_, clock);
    EXPECT_FALSE(t.open());
    EXPECT_EQ(t.stateError(), StateFileError::NotFound);
    WriteRaw({1, 2, 3});
    EXPECT_FALSE(t.open());
    EXPECT_EQ(t.stateError(), StateFileError::TooShort);
    VirtualMouseState s;
    s.plugged = false;
    ASSERT_TRUE(SaveMouseState(path_, s));
    EXPECT_FALSE(t.open());
    EXPECT_EQ(t.stateError(), StateFileError::None);
}

// With the stall starting at command 1, the first write is taken and counted; after that the mouse
// takes no more reports.
TEST_F(StateFileTest, StalledMouseInTheFileTimesOutAndStaysAsItWas) {
    VirtualMouseState s;
    s.fault = MouseFault::Stall;
    s.faultFromCommand = 1;
    ASSERT_TRUE(SaveMouseState(path_, s));
    FakeClock clock;
    VirtualMouseFileTransport t(path_, clock);
    ASSERT_TRUE(t.open());
    Report f{kReportId, kOpQueryMode};
    ASSERT_TRUE(t.writeReport(f));
    EXPECT_FALSE(t.timedOut());
    // A queue in front of the mouse keeps its report: it is not even asked for it.
    bool asked = false;
    EXPECT_EQ(t.takeReport([&](Report&) { return asked = true; }, 0),
              VirtualMouseFileTransport::Take::Stalled);
    EXPECT_FALSE(asked);
    // The second write waits out exactly kTransferLimitMs on the fake clock and then sets
    // timedOut.
    EXPECT_FALSE(t.writeReport(f));
    EXPECT_TRUE(t.timedOut());
    EXPECT_EQ(clock.totalSleptMs(), kTransferLimitMs);
    // Reading still works and clears timedOut. The saved state keeps the stall and the count of 1.
    EXPECT_TRUE(t.getInputReport(f));
    EXPECT_FALSE(t.timedOut());
    VirtualMouseState out;
    ASSERT_TRUE(LoadMouseState(path_, out));
    EXPECT_EQ(out.fault, MouseFault::Stall);
    EXPECT_EQ(out.commandCount, 1u);
}

// The mouse models timing and unplugs after its second command; the clock starts at 1000. give
// turns a fixed report into a supplier that fills the frame and returns true.
TEST_F(StateFileTest, TakenReportsRunFromTheirArrivalAndFailuresSayWhy) {
    VirtualMouseState s;
    s.modelTiming = true;
    s.unplugAfterCommands = 2;
    ASSERT_TRUE(SaveMouseState(path_, s));
    FakeClock clock;
    clock.now = 1000;
    VirtualMouseFileTransport t(path_, clock);
    ASSERT_TRUE(t.open());
    using Take = VirtualMouseFileTransport::Take;
    const Report colour{kReportId, kOpSetParameter, kParamRed0, 1, 2, 3};
    const auto give = [](const Report& r) {
        return [r](Report& frame) {
            frame = r;
            return true;
        };
    };
    // Arrived at 990, carried out at 1000: the reply is due 10 ms after the arrival.
    ASSERT_EQ(t.takeReport(give(colour), 990), Take::Accepted);
    Report reply{};
    ASSERT_TRUE(t.getInputReport(reply));
    EXPECT_EQ(reply[0], kStatusDone);
    VirtualMouseState out;
    ASSERT_TRUE(LoadMouseState(path_, out));
    // readyAtMs is counted from the arrival at 990, not from the clock's 1000.
    EXPECT_EQ(out.readyAtMs, 990u + kPollIntervalMs);
    EXPECT_EQ(out.params[kParamRed0][0], 1);

    // Nothing to take changes nothing.
    EXPECT_EQ(t.takeReport([](Report&) { return false; }, 1000), Take::Failed);
    ASSERT_TRUE(LoadMouseState(path_, out));
    EXPECT_EQ(out.commandCount, 1u);
    // The mouse that goes away with its second command refuses the third, and that is saved.
    ASSERT_EQ(t.takeReport(give(colour), 1000), Take::Accepted);
    EXPECT_EQ(t.takeReport(give(colour), 1000), Take::Failed);
    EXPECT_NE(t.lastError().find("unplugged"), std::string::npos);
    ASSERT_TRUE(LoadMouseState(path_, out));
    EXPECT_FALSE(out.plugged);
    fs::remove(path_);
    // With the file removed, the failure text changes to say the file could not be read.
    EXPECT_EQ(t.takeReport(give(colour), 1000), Take::Failed);
    EXPECT_NE(t.lastError().find("could not be read"), std::string::npos);
}

// The transport reads the file on each transfer rather than keeping it from open, so removing the
// file makes both the write and the read fail.
TEST_F(StateFileTest, FileVanishingWhileOpenFailsSendsAndReceives) {
    ASSERT_TRUE(SaveMouseState(path_, VirtualMouseState{}));
    FakeClock clock;
    VirtualMouseFileTransport t(path_, clock);
    ASSERT_TRUE(t.open());
    fs::remove(path_);
    Report f{kReportId, kOpQueryMode};
    EXPECT_FALSE(t.writeReport(f));
    EXPECT_FALSE(t.getInputReport(f));
}

}  // namespace
}  // namespace q350
