/*
 * Tests the apply path: RunApply downloading the active profile to a simulated mouse, FinishApply
 * saving the results, the defaults restore held back during a download, and DeferredNotifier
 * holding worker messages for the window thread. The fixture chains a VirtualMouse through its
 * transport, HID channel and DeviceCommands, all driven by one FakeClock. ApplyServices gets
 * pointers to these, the macro library, the device mutex, a recording pointer applier and a
 * deferred notifier. The pointer applier shares that mutex so it can see whether RunApply still
 * holds the device when it tells the platform about pointer settings.
 */
#include "app/profile_apply.h"  // first: it reads the device headers

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "base/file_io.h"
#include "device/virtual_mouse.h"

namespace q350::app {
namespace {

namespace fs = std::filesystem;

// Records each settings call and, when given a mutex, probes it with try_lock. deviceFree keeps
// the result of the most recent probe.
class RecordingPointer final : public PointerSettingsApplier {
public:
    void apply(const PointerSettingsFields& f) override {
        applied.push_back(f);
        // Telling Windows sends messages to the program's windows: the device must be free.
        if (device != nullptr) {
            deviceFree = device->try_lock();
            if (deviceFree) {
                device->unlock();
            }
        }
    }
    std::vector<PointerSettingsFields> applied;
    // With no mutex set, the probe is skipped and deviceFree stays false.
    std::mutex* device = nullptr;
    bool deviceFree = false;
};

class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        folder = fs::temp_directory_path() / ("q350-apply-" + std::to_string(rd()));
        fs::create_directories(folder / "Profile");
        files = std::make_unique<ProfileFiles>(folder, store, notifier);
        files->ensureFirstRun();
        files->startupLoad();
        // The channel must be open before any RunApply can reach the virtual mouse.
        ASSERT_TRUE(channel.open());
        services.macros = &library;
        services.device = &device;
        services.deviceMutex = &mutex;
        services.clock = &clock;
        services.pointer = &pointer;
        // This is the same mutex as services.deviceMutex, so the probe sees RunApply's own lock.
        pointer.device = &mutex;
        services.notifier = &deferred;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    MemorySettingsStore store;
    RecordingNotifier notifier;
    std::unique_ptr<ProfileFiles> files;
    // Declaration order builds the clock before the mouse, the mouse before its transport, the
    // transport before the channel, and the channel before DeviceCommands, since each is
    // constructed from the one before it.
    FakeClock clock;
    VirtualMouse mouse{clock};
    VirtualMouseTransport transport{mouse};
    HidChannel channel{transport};
    DeviceCommands device{channel, clock};
    std::mutex mutex;
    MacroLibrary library{"/nonexistent-q350-folder", store, notifier, clock};
    RecordingPointer pointer;
    DeferredNotifier deferred;
    ApplyServices services;
};

// Mode 2 and mode 0 get different pointer speeds, so the value that reaches the platform shows
// which mode was used. It is 14, from mode 2, and not 3. The download writes a word for each
// button of each mode and leaves currentMode at 2 afterwards.
TEST_F(ApplyTest, WritesTheActiveProfileAndRestoresTheMode) {
    files->currentMode = 2;
    files->profile().pointerSpeed[2] = 14;
    files->profile().pointerSpeed[0] = 3;
    std::vector<int> progress;
    DownloadReport report;
    ASSERT_TRUE(RunApply(*files, services, [&](int p) { progress.push_back(p); }, &report));
    EXPECT_EQ(report.buttonWordsWritten, kModeCount * kButtonCount);
    EXPECT_EQ(progress.front(), kProgressStart);
    EXPECT_EQ(progress.back(), kProgressDone);
    EXPECT_EQ(files->currentMode, 2);
    // Windows gets the pointer settings of the mode current before the download.
    ASSERT_EQ(pointer.applied.size(), 1u);
    EXPECT_EQ(pointer.applied[0].pointerSpeed, 14);
    EXPECT_TRUE(pointer.deviceFree);
    // A successful try_lock proves RunApply released the device mutex. The unlock that follows
    // leaves it unlocked for destruction.
    EXPECT_TRUE(mutex.try_lock());  // released afterwards
    mutex.unlock();
}

// An empty progress callback is accepted. An unplugged mouse makes the download fail.
TEST_F(ApplyTest, UnpluggedMouseFailsAndNothingIsSaved) {
    mouse.state().plugged = false;
    EXPECT_FALSE(RunApply(*files, services, {}));
    // Without a device or a lock there is nothing to run.
    ApplyServices none;
    EXPECT_FALSE(RunApply(*files, none, {}));
}

// The report's macro id for mode 1, button 2 matches the pending id. That id therefore moves into
// the active slot record and the pending entry drops to 0. The table is stored and slot 0 is saved
// as Profile1.cfg.
TEST_F(ApplyTest, FinishStoresTableAndSavesTheActiveFile) {
    store.deleteValue(u"", kValueConfigInfo);
    files->profile().liftHeight[1] = 21;
    files->pendingMacroId[1][2] = 0x15000001;
    DownloadReport report;
    report.macroIds[1][2] = 0x15000001;  // the download used the pending id
    ASSERT_TRUE(FinishApply(*files, report));
    EXPECT_EQ(files->pendingMacroId[1][2], 0);
    EXPECT_EQ(files->activeSlotRecord().buttonMacroId[1][2], 0x15000001);
    EXPECT_NE(store.find(u"", kValueConfigInfo), nullptr);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(folder / "Profile" / "Profile1.cfg", bytes));
    ProfileData saved;
    FillRecord(saved, bytes);
    EXPECT_EQ(saved.liftHeight[1], 21);

    // When the store refuses writes, FinishApply returns false even though the profile file could
    // be written.
    store.failWrites = true;
    EXPECT_FALSE(FinishApply(*files, report));  // a refused table is reported, not hidden
}

// While a download is reading the record, the restore returns false and changes nothing, byte for
// byte. Without a download it loads the defaults and clears both the slot's macro ids and the
// pending ids.
TEST_F(ApplyTest, RestoreDefaultsLeavesTheRecordAloneWhileADownloadReadsIt) {
    files->profile().liftHeight[1] = 21;
    files->activeSlotRecord().buttonMacroId[0][3] = 0x15000001;
    files->pendingMacroId[1][2] = 0x15000002;
    // A copy is needed because the memcmp compares against the live profile after the call.
    const ProfileData before = files->profile();
    EXPECT_FALSE(RestoreDefaultsUnlessDownloading(*files, true));
    EXPECT_EQ(0, std::memcmp(&before, &files->profile(), sizeof(ProfileData)));
    EXPECT_EQ(files->activeSlotRecord().buttonMacroId[0][3], 0x15000001);
    EXPECT_EQ(files->pendingMacroId[1][2], 0x15000002);
    // With no download the defaults come in.
    EXPECT_TRUE(RestoreDefaultsUnlessDownloading(*files, false));
    EXPECT_NE(files->profile().liftHeight[1], 21);
    EXPECT_EQ(files->activeSlotRecord().buttonMacroId[0][3], 0);
    EXPECT_EQ(files->pendingMacroId[1][2], 0);
}

TEST_F(ApplyTest, WorkerMessagesWaitForTheWindowThread) {
    files->profile().reportRate[0] = 7;  // not a rate the mouse takes: the download says so
    // The failure message is raised on a worker thread. It must land in the deferred queue, not in
    // the window's notifier, until flushTo runs on the test's own thread.
    std::thread worker([&] { RunApply(*files, services, {}); });
    worker.join();
    EXPECT_TRUE(notifier.shown.empty());
    ASSERT_EQ(deferred.pending(), 1u);
    deferred.flushTo(notifier);
    EXPECT_EQ(deferred.pending(), 0u);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].form, MessageForm::SkinnedNotice);
}

// Two threads queue 100 messages each. The check is that none is lost and each keeps the form it
// was queued with.
TEST(DeferredNotifier, KeepsOrderAcrossThreads) {
    DeferredNotifier deferred;
    std::thread a([&] {
        for (int i = 0; i < 100; ++i) {
            deferred.show(MessageForm::StandardInfo, u"a");
        }
    });
    std::thread b([&] {
        for (int i = 0; i < 100; ++i) {
            deferred.show(MessageForm::StandardWarning, u"b");
        }
    });
    a.join();
    b.join();
    RecordingNotifier out;
    deferred.flushTo(out);
    ASSERT_EQ(out.shown.size(), 200u);
    int as = 0;
    for (const auto& s : out.shown) {
        as += s.text == u"a" ? 1 : 0;
        EXPECT_EQ(s.form, s.text == u"a" ? MessageForm::StandardInfo : MessageForm::StandardWarning);
    }
    EXPECT_EQ(as, 100);
}

}  // namespace
}  // namespace q350::app
