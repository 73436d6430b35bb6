#include "config/profile_download.h"  // first: it reads the device headers

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/utf.h"
#include "config/function_catalog.h"
#include "config/key_tables.h"
#include "device/virtual_mouse.h"

namespace q350 {
namespace {

constexpr std::uint32_t kVkA = 0x41, kVkB = 0x42, kVkCtrl = 0xA2;  // left Ctrl

class RecordingPointer final : public PointerSettingsApplier {
public:
    void apply(const PointerSettingsFields& f) override { applied.push_back(f); }
    std::vector<PointerSettingsFields> applied;
};

// Puts a macro straight into library entry `index`.
void PutMacro(MacroLibrary& lib, std::size_t index, std::uint32_t id,
              std::vector<std::uint32_t> events, std::uint32_t repeat = 1) {
    MacroRecord& r = lib.entry(index);
    std::memset(&r, 0, sizeof(r));
    r.size = static_cast<std::uint32_t>(kExchangeHeaderSize + 4 * events.size());
    r.formatTag = kMacroFormatTag;
    r.id = id;
    r.repeat = repeat;
    r.eventCount = static_cast<std::uint32_t>(events.size());
    std::copy(events.begin(), events.end(), r.events);
}

const std::vector<std::uint32_t> kMacroA = {
    MacroEvent(kMacroKeyDown, kVkA), MacroEvent(kMacroPause, 30), MacroEvent(kMacroKeyUp, kVkA)};
const std::vector<std::uint32_t> kMacroB = {
    MacroEvent(kMacroKeyDown, kVkCtrl), MacroEvent(kMacroKeyDown, kVkB),
    MacroEvent(kMacroPause, 200), MacroEvent(kMacroKeyUp, kVkB), MacroEvent(kMacroKeyUp, kVkCtrl)};

class Download : public ::testing::Test {
protected:
    Download() {
        BuildDefaults(*profile, false);
        std::memset(slot.get(), 0, sizeof(ProfileSlot));
    }
    void SetUp() override { ASSERT_TRUE(channel.open()); }

    // The fixture's profile, slot, library and mouse as a download job.
    DownloadJob Job() {
        DownloadJob job;
        job.profile = profile.get();
        job.slot = slot.get();
        job.pendingMacroId = pending;
        job.macros = &library;
        job.device = &device;
        job.pointerMode = mode;
        job.deviceMutex = &mutex;
        job.clock = &clock;
        return job;
    }
    bool Run() {
        progress.clear();
        DownloadJob job = Job();
        job.progress = [this](int p) {
            progress.push_back(p);
            if (mutex.try_lock()) {
                mutex.unlock();
                freeAtProgress.push_back(p);
            }
        };
        job.pointer = &pointer;
        job.notifier = &notifier;
        job.chinese = chinese;
        return DownloadProfile(job, &report);
    }
    bool chinese = false;
    void SetAll(int code) {
        for (auto& perMode : profile->buttons) {
            for (auto& b : perMode) {
                b.function = code;
            }
        }
    }
    void SetMacroButton(int m, int k, std::int32_t id) {
        profile->buttons[m][k].function = fn::kMacro;
        slot->buttonMacroId[m][k] = id;
    }
    std::uint8_t Param(std::uint8_t id, int index) const {
        return mouse.state().params[id][static_cast<std::size_t>(index)];
    }
    DecodedMacroProgram Slot(int s) const {
        const auto& mem = mouse.state().memory;
        return DecodeMacroProgram(
            std::span<const std::uint8_t>(mem.data() + MacroSlotAddress(s), kMacroSlotSize));
    }

    FakeClock clock;
    VirtualMouse mouse{clock};
    VirtualMouseTransport transport{mouse};
    HidChannel channel{transport};
    int mode = 1;
    DeviceCommands device{channel, clock, [this] { return mode; }};
    std::mutex mutex;
    MemorySettingsStore settings;
    RecordingNotifier notifier;
    MacroLibrary library{"/nonexistent-q350-folder", settings, notifier, clock};
    std::unique_ptr<ProfileData> profile = std::make_unique<ProfileData>();
    std::unique_ptr<ProfileSlot> slot = std::make_unique<ProfileSlot>();
    std::int32_t pending[kModeCount][kButtonCount] = {};
    RecordingPointer pointer;
    DownloadReport report;
    std::vector<int> progress;
    std::vector<int> freeAtProgress;  // positions reported while the device was not locked
};

std::vector<int> FullProgress() {
    std::vector<int> p = {0};
    for (int m = 0; m < 3; ++m) {
        p.push_back(5);
        for (int k = 1; k <= 14; ++k) {
            p.push_back(2 * (14 * m + k));
        }
    }
    p.insert(p.end(), {90, 95, 100});
    return p;
}

TEST_F(Download, NonDefaultProfileLandsInTheMouseFieldByField) {
    ProfileData& p = *profile;
    // Buttons: a key combination, media keys, a host-side function, two macros.
    p.buttons[0][3].function = fn::kKeyCombo;
    p.buttons[0][3].keyWord = 0x06020002;  // Ctrl + C
    p.buttons[0][4].function = 37;         // volume up
    p.buttons[1][6].function = 39;         // mute
    p.buttons[2][5].function = fn::kAdvanced;
    p.buttons[2][5].actionWord = AdvancedWord(action::kOpenProgram, 5);
    p.buttons[2][7].function = fn::kDisabled;
    PutMacro(library, 3, 0x02000011, kMacroA, 2);
    PutMacro(library, 9, 0x01000022, kMacroB, kRepeatWhileHeld);
    SetMacroButton(0, 5, 0x02000011);
    SetMacroButton(2, 12, 0);
    pending[2][12] = 0x01000022;  // chosen on the mouse page since the last download
    // DPI: preset form with three levels, slider form with levels 2 and 4, and a lone level.
    p.dpiListMode[0] = 1;
    p.dpiTopLevel[0] = 2;
    const std::int32_t presets[4] = {4, 16, 32, 64};
    std::copy(presets, presets + 4, p.dpiX[0]);
    std::copy(presets, presets + 4, p.dpiY[0]);
    p.dpiListMode[1] = 0;
    p.dpiLevelOn[1][0] = 0;
    p.dpiLevelOn[1][1] = 1;
    p.dpiLevelOn[1][2] = 0;
    p.dpiLevelOn[1][3] = 1;
    p.dpiTopLevel[1] = 1;
    p.dpiX[1][11] = 12;
    p.dpiY[1][11] = 14;
    p.dpiX[1][13] = 70;
    p.dpiY[1][13] = 80;
    p.dpiListMode[2] = 0;
    p.dpiLevelOn[2][0] = 1;
    p.dpiLevelOn[2][1] = p.dpiLevelOn[2][2] = p.dpiLevelOn[2][3] = 0;
    p.dpiTopLevel[2] = 0;
    p.dpiX[2][10] = p.dpiY[2][10] = 82;
    p.reportRate[0] = 1;
    p.reportRate[1] = 2;
    p.reportRate[2] = 4;
    p.liftHeight[0] = 7;
    p.liftHeight[1] = 30;
    p.liftHeight[2] = 12;
    p.proximitySensing[1] = 0;
    // Lighting: zone 0 steady in mode 0 (scaled), breathing elsewhere (sent as is).
    p.ledColor[0][0] = 0x000000FF;  // pure red
    p.ledEffect[0][0] = 1;
    p.ledBrightness[0][0] = 9;
    p.ledColor[0][1] = 0x00102030;
    p.ledEffect[0][1] = 2;
    p.ledSpeed[0][1] = 0;
    p.ledColor[1][2] = 0x00C86432;  // blue 200, green 100, red 50
    p.ledEffect[1][2] = 1;
    p.ledBrightness[1][2] = 0;
    p.ledSpeed[1][2] = 4;
    p.pointerSpeed[1] = 17;
    p.scrollLines[1] = -1;

    ASSERT_TRUE(Run()) << (report.failures.empty() ? "" : report.failures[0]);
    EXPECT_EQ(progress, FullProgress());
    EXPECT_EQ(freeAtProgress, std::vector<int>{100});
    EXPECT_EQ(report.macrosUploaded, 2);
    // The pending id is what the slot takes once the window hears of the success; the download
    // itself leaves the slot alone.
    EXPECT_EQ(report.macroIds[2][12], 0x01000022);
    EXPECT_EQ(report.macroIds[0][5], 0x02000011);
    EXPECT_EQ(slot->buttonMacroId[2][12], 0);

    // Every button word, read back from the mouse's memory.
    for (int m = 0; m < 3; ++m) {
        for (int k = 0; k < 14; ++k) {
            std::optional<std::uint32_t> expected = DeviceWord(p.buttons[m][k]);
            if (m == 0 && k == 5)
                expected = 0x00000005;
            if (m == 2 && k == 12)
                expected = 0x00010005;
            const std::uint32_t got = mouse.state().buttonWord(m, k + 1);
            EXPECT_EQ(got, expected.value_or(0)) << "mode " << m << " button " << k + 1;
        }
    }
    EXPECT_EQ(mouse.state().buttonWord(0, 4), 0x06020002u);
    EXPECT_EQ(mouse.state().buttonWord(0, 5), 0xE9000004u);
    EXPECT_EQ(mouse.state().buttonWord(2, 6), 0x05C20004u);

    // The macros, decoded back into events.
    const auto keyOf = [](std::uint8_t usage) { return std::uint32_t{usageToKey(usage)}; };
    const auto a = Slot(0);
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(a.repeat, 2);
    EXPECT_EQ(MacroProgramEvents(a, keyOf), kMacroA);
    const auto b = Slot(1);
    ASSERT_TRUE(b.valid);
    EXPECT_EQ(b.repeat, kRepeatWhileHeld);
    EXPECT_EQ(MacroProgramEvents(b, keyOf), kMacroB);
    EXPECT_TRUE(Slot(2).empty);

    // DPI, sent doubled (units of 50 DPI).
    const std::uint8_t x0[4] = {8, 32, 64, 128}, x1[4] = {24, 140, 0, 0}, y1[4] = {28, 160, 0, 0};
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(Param(kParamDpiX0, l), x0[l]);
        EXPECT_EQ(Param(kParamDpiY0, l), x0[l]);
        EXPECT_EQ(Param(kParamDpiX1, l), x1[l]);
        EXPECT_EQ(Param(kParamDpiY1, l), y1[l]);
        EXPECT_EQ(Param(kParamDpiX2, l), l == 0 ? 164 : 0);
    }
    EXPECT_EQ(Param(kParamTopLevel, 0), 2);
    EXPECT_EQ(Param(kParamTopLevel, 1), 1);
    EXPECT_EQ(Param(kParamTopLevel, 2), 0);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(Param(kParamReportRate, m), p.reportRate[m]);
        EXPECT_EQ(Param(kParamLiftOff, m), p.liftHeight[m]);
        EXPECT_EQ(Param(kParamProximity, m), p.proximitySensing[m]);
        EXPECT_EQ(Param(kParamEffect0, m), p.ledEffect[0][m]);
        EXPECT_EQ(Param(kParamEffect1, m), p.ledEffect[1][m]);
        EXPECT_EQ(Param(kParamSpeed0, m), p.ledSpeed[0][m]);
        EXPECT_EQ(Param(kParamSpeed1, m), p.ledSpeed[1][m]);
    }
    // Red 255 at brightness 9: 18/10 + 255 mod 23 + 230 = 233.
    EXPECT_EQ(Param(kParamRed0, 0), 233);
    EXPECT_EQ(Param(kParamGreen0, 0), 0);
    // Breathing colours go out unscaled.
    EXPECT_EQ(Param(kParamRed0, 1), 0x30);
    EXPECT_EQ(Param(kParamGreen0, 1), 0x20);
    EXPECT_EQ(Param(kParamBlue0, 1), 0x10);
    // Blue 200 at brightness 0: T = 200 mod 23 + 23 = 39; green 100*39/200, red 50*39/200.
    EXPECT_EQ(Param(kParamBlue1, 2), 39);
    EXPECT_EQ(Param(kParamGreen1, 2), 19);
    EXPECT_EQ(Param(kParamRed1, 2), 9);

    // The restored mode's pointer settings are applied once, at the end.
    ASSERT_EQ(pointer.applied.size(), 1u);
    EXPECT_EQ(pointer.applied[0].pointerSpeed, 17);
    EXPECT_EQ(pointer.applied[0].scrollLines, -1);
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_TRUE(mutex.try_lock());
    mutex.unlock();
}

TEST_F(Download, ButtonsWithoutWordsStillSendEverythingElse) {
    SetAll(fn::kZoomIn);
    ASSERT_TRUE(Run());
    EXPECT_EQ(report.buttonWordsWritten, 0);
    EXPECT_EQ(progress, FullProgress());
    for (int m = 0; m < 3; ++m) {
        for (int k = 1; k <= 14; ++k) {
            EXPECT_EQ(mouse.state().buttonWord(m, k), 0u);
        }
    }
    EXPECT_EQ(Param(kParamReportRate, 0), profile->reportRate[0]);
    EXPECT_EQ(Param(kParamLiftOff, 2), profile->liftHeight[2]);
    EXPECT_EQ(Param(kParamDpiX0, 0), 2 * profile->dpiX[0][0]);
}

TEST_F(Download, EachMacroButtonTakesTheNextSlot) {
    PutMacro(library, 0, 44, kMacroA);
    SetMacroButton(0, 0, 44);
    SetMacroButton(1, 2, 44);
    ASSERT_TRUE(Run());
    EXPECT_EQ(mouse.state().buttonWord(0, 1), 0x00000005u);
    EXPECT_EQ(mouse.state().buttonWord(1, 3), 0x00010005u);
    EXPECT_EQ(Slot(0).entries.size(), 2u);
    EXPECT_EQ(Slot(1).entries.size(), 2u);
    // Slots are numbered from 0 again in the next download.
    profile->buttons[0][0].function = fn::kLeft;
    ASSERT_TRUE(Run());
    EXPECT_EQ(mouse.state().buttonWord(1, 3), 0x00000005u);
}

TEST_F(Download, NineteenthMacroButtonFindsNoSlot) {
    PutMacro(library, 0, 44, kMacroA);
    for (int i = 0; i < 19; ++i) {
        SetMacroButton(i / 14, i % 14, 44);
    }
    EXPECT_FALSE(Run());
    EXPECT_EQ(report.macrosUploaded, 18);
    EXPECT_EQ(mouse.state().buttonWord(1, 4), 0x00110005u);  // 18th: slot 17
    EXPECT_EQ(mouse.state().buttonWord(1, 5), 0u);           // 19th: nothing written
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_NE(report.failures[0].find("slot 18"), std::string::npos);
    EXPECT_NE(report.failures[0].find("only 18 macro slots"), std::string::npos);
    // The rest of the sequence still ran; only the end is withheld.
    EXPECT_EQ(Param(kParamReportRate, 0), profile->reportRate[0]);
    EXPECT_EQ(progress.back(), 95);
}

TEST_F(Download, MacroButtonWithoutAPlayableMacroIsSwitchedOffAndReported) {
    SetAll(fn::kLeft);
    SetMacroButton(0, 1, 500);  // not in the library
    PutMacro(library, 0, 501, kMacroA);
    library.entry(0).size = 0;  // free entry with a stale id
    library.entry(0).formatTag = 0;
    SetMacroButton(0, 2, 501);
    ASSERT_TRUE(Run());
    // Neither inherits the word of the button before it, nor keeps a macro of an earlier
    // download: both are disabled, and the user is told which.
    EXPECT_EQ(mouse.state().buttonWord(0, 1), 0x00010003u);
    EXPECT_EQ(mouse.state().buttonWord(0, 2), kWordDisabled);
    EXPECT_EQ(mouse.state().buttonWord(0, 3), kWordDisabled);
    ASSERT_EQ(report.skipped.size(), 2u);
    ASSERT_FALSE(notifier.shown.empty());
    const std::string told = Utf16ToUtf8(notifier.shown.back().text);
    EXPECT_NE(told.find("switched off: office 2, office 3"), std::string::npos) << told;
    EXPECT_NE(report.skipped[0].find("mode office button 2: macro 500"), std::string::npos);
    chinese = true;
    notifier.shown.clear();
    ASSERT_TRUE(Run());
    ASSERT_FALSE(notifier.shown.empty());
    EXPECT_NE(Utf16ToUtf8(notifier.shown.back().text).find("已被禁用: 办公模式 2, 办公模式 3"),
              std::string::npos);

    // A listed entry that cannot be encoded is never uploaded, and the download says so.
    PutMacro(library, 1, 502, kMacroA);
    library.entry(1).formatTag = 0xE8E80011;
    SetMacroButton(0, 3, 502);
    EXPECT_FALSE(Run());
    EXPECT_EQ(mouse.state().buttonWord(0, 4), 0x00010003u);  // left as the last download set it
    EXPECT_TRUE(Slot(0).empty);
}

TEST_F(Download, SliderFormPacksTheLevelsInUse) {
    profile->dpiListMode[0] = 0;
    const std::int32_t on[4] = {1, 0, 1, 0};
    std::copy(on, on + 4, profile->dpiLevelOn[0]);
    profile->dpiTopLevel[0] = 1;
    profile->dpiX[0][10] = 9;
    profile->dpiX[0][11] = 33;
    profile->dpiX[0][12] = 21;
    profile->dpiX[0][13] = 44;
    ASSERT_TRUE(Run());
    EXPECT_EQ(Param(kParamDpiX0, 0), 18);
    EXPECT_EQ(Param(kParamDpiX0, 1), 42);
    EXPECT_EQ(Param(kParamDpiX0, 2), 0);
    EXPECT_EQ(Param(kParamDpiX0, 3), 0);
}

// What a download does, in order: every sleep, every report sent and received and every progress
// position, so that the waits and the order of commands can be checked against the protocol's own
// numbers rather than against the constants of the code under test.
struct Step {
    enum Kind { Sleep, Send, Receive, Progress } kind;
    std::uint32_t value = 0;  // milliseconds, or the progress position
    Report frame{};           // what was sent
};

class TimelineClock final : public Clock {
public:
    explicit TimelineClock(std::vector<Step>& steps) : steps_(steps) {}
    std::uint32_t tickMs() override { return now_; }
    void sleepMs(std::uint32_t ms) override {
        steps_.push_back({Step::Sleep, ms, {}});
        now_ += ms;
    }

private:
    std::vector<Step>& steps_;
    std::uint32_t now_ = 0;
};

class TimelineTransport final : public HidTransport {
public:
    TimelineTransport(HidTransport& inner, std::vector<Step>& steps)
        : inner_(inner), steps_(steps) {}
    bool open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    bool writeReport(std::span<const std::uint8_t, kReportSize> frame) override {
        Step step{Step::Send, 0, {}};
        std::copy(frame.begin(), frame.end(), step.frame.begin());
        steps_.push_back(step);
        return inner_.writeReport(frame);
    }
    bool getInputReport(std::span<std::uint8_t, kReportSize> frame) override {
        steps_.push_back({Step::Receive, 0, {}});
        return inner_.getInputReport(frame);
    }

private:
    HidTransport& inner_;
    std::vector<Step>& steps_;
};

class DownloadTiming : public ::testing::Test {
protected:
    DownloadTiming() {
        BuildDefaults(*profile, false);
        std::memset(slot.get(), 0, sizeof(ProfileSlot));
    }

    // Runs a download of the profile; true when it succeeded.
    bool Run() {
        EXPECT_TRUE(channel.open());
        steps.clear();
        DownloadJob job;
        job.profile = profile.get();
        job.slot = slot.get();
        job.macros = &library;
        job.device = &device;
        job.pointerMode = mode;
        job.deviceMutex = &mutex;
        job.clock = &clock;
        job.progress = [this](int p) {
            steps.push_back({Step::Progress, static_cast<std::uint32_t>(p), {}});
        };
        return DownloadProfile(job);
    }
    // Index of the steps that sent a report with this opcode.
    std::vector<std::size_t> Sends(std::uint8_t opcode) const {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind == Step::Send && steps[i].frame[1] == opcode) {
                at.push_back(i);
            }
        }
        return at;
    }
    std::size_t ProgressAt(std::uint32_t position) const {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind == Step::Progress && steps[i].value == position) {
                return i;
            }
        }
        ADD_FAILURE() << "no progress " << position;
        return 0;
    }
    bool IsSleep(std::size_t i, std::uint32_t ms) const {
        return i < steps.size() && steps[i].kind == Step::Sleep && steps[i].value == ms;
    }
    bool IsReceive(std::size_t i) const {
        return i < steps.size() && steps[i].kind == Step::Receive;
    }
    static std::uint32_t Address(const Report& f) {
        return (std::uint32_t{f[2]} << 24) | (f[3] << 16) | (f[4] << 8) | f[5];
    }

    std::vector<Step> steps;
    TimelineClock clock{steps};
    FakeClock mouseClock;
    VirtualMouse mouse{mouseClock};
    VirtualMouseTransport inner{mouse};
    TimelineTransport transport{inner, steps};
    HidChannel channel{transport};
    int mode = 0;
    DeviceCommands device{channel, clock, [this] { return mode; }};
    std::mutex mutex;
    MemorySettingsStore settings;
    RecordingNotifier notifier;
    MacroLibrary library{"/nonexistent-q350-folder", settings, notifier, clock};
    std::unique_ptr<ProfileData> profile = std::make_unique<ProfileData>();
    std::unique_ptr<ProfileSlot> slot = std::make_unique<ProfileSlot>();
};

TEST_F(DownloadTiming, StartsWith20MsBeforeTheFirstProgressAndEndsWith300MsAfter100) {
    ASSERT_TRUE(Run());
    ASSERT_GE(steps.size(), 2u);
    EXPECT_TRUE(IsSleep(0, 20));
    EXPECT_EQ(steps[1].kind, Step::Progress);
    EXPECT_EQ(steps[1].value, 0u);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2].kind, Step::Progress);
    EXPECT_EQ(steps[steps.size() - 2].value, 100u);
    EXPECT_TRUE(IsSleep(steps.size() - 1, 300));
}

TEST_F(DownloadTiming, EachButtonWordWaits50MsThenPollsEvery10MsThenPauses3Ms) {
    ASSERT_TRUE(Run());
    // The button block addresses of modes 0, 1 and 2, and the offset of buttons 1..14 in it.
    const std::uint32_t modeBlock[3] = {0x400, 0x600, 0x800};
    const std::uint32_t offset[14] = {0x00, 0x04, 0x08, 0x38, 0x3C, 0x0C, 0x10,
                                      0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30, 0x34};
    std::vector<std::uint32_t> expected;
    for (int m = 0; m < 3; ++m) {
        for (int k = 0; k < 14; ++k) {
            expected.push_back(modeBlock[m] + offset[k]);
        }
    }
    std::vector<std::uint32_t> written;
    for (const std::size_t i : Sends(0xA5)) {
        const Report& f = steps[i].frame;
        written.push_back(Address(f));
        EXPECT_EQ(f[6], 4) << "a button word is four bytes";
        EXPECT_TRUE(IsSleep(i + 1, 50)) << "button at " << Address(f);
        EXPECT_TRUE(IsSleep(i + 2, 10));
        EXPECT_TRUE(IsReceive(i + 3));
        EXPECT_TRUE(IsSleep(i + 4, 3));
    }
    EXPECT_EQ(written, expected);  // every default button has a word
}

TEST_F(DownloadTiming, ParametersGoInTheirOrderEachAfterA3MsPause) {
    ASSERT_TRUE(Run());
    const std::vector<std::uint8_t> order = {0x0E, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                             0x0B, 0x0C, 0x0D, 0x11, 0x01, 0x02, 0x03,
                                             0x10, 0x12, 0x16, 0x13, 0x14, 0x15};
    const std::vector<std::size_t> sends = Sends(0xA6);
    std::vector<std::uint8_t> ids;
    for (const std::size_t i : sends) {
        const std::uint8_t id = steps[i].frame[2];
        ids.push_back(id);
        // A 3 ms pause right before each; before it the previous command's last poll, or the
        // progress position reported between the two. The first also follows the pause after the
        // last button word.
        EXPECT_TRUE(IsSleep(i - 1, 3)) << "parameter " << int{id};
        const bool first = i == sends.front();
        const bool afterProgress = steps[i - 2].kind == Step::Progress;
        EXPECT_TRUE(first ? IsSleep(i - 2, 3) && IsReceive(i - 3)
                          : IsReceive(i - (afterProgress ? 3 : 2)))
            << "parameter " << int{id};
        EXPECT_TRUE(IsSleep(i + 1, 10));
        EXPECT_TRUE(IsReceive(i + 2));
    }
    EXPECT_EQ(ids, order);
    // 90 comes after the DPI levels and before the report rate, 95 before the zone 0 effect.
    ASSERT_EQ(sends.size(), order.size());
    EXPECT_GT(ProgressAt(90), sends[6]);
    EXPECT_LT(ProgressAt(90), sends[7]);
    EXPECT_GT(ProgressAt(95), sends[8]);
    EXPECT_LT(ProgressAt(95), sends[9]);
    // The last button write comes before the first parameter.
    EXPECT_LT(Sends(0xA5).back(), sends.front());
}

TEST_F(DownloadTiming, MacroChunksWait120MsOrFiveMsPerByte) {
    const std::vector<std::uint32_t> events(18, MacroEvent(kMacroKeyDown, kVkA));  // 4 + 3 x 18
    PutMacro(library, 0, 9, events);
    profile->buttons[0][0].function = fn::kMacro;
    slot->buttonMacroId[0][0] = 9;
    ASSERT_TRUE(Run());
    // The program is 58 bytes: two full chunks of 24 and one of 10 bytes.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chunks;  // address, wait
    for (const std::size_t i : Sends(0xA5)) {
        if (Address(steps[i].frame) >= 0x1000) {
            ASSERT_EQ(steps[i + 1].kind, Step::Sleep);
            chunks.emplace_back(Address(steps[i].frame), steps[i + 1].value);
        }
    }
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {0x1000, 120}, {0x1018, 120}, {0x1030, 5 * 10 + 30}};
    EXPECT_EQ(chunks, expected);
}

TEST(BrightnessScaling, LargestComponentTakesTheLevelOthersKeepProportion) {
    const Rgb green = ScaleBrightness({0, 255, 0}, 5);
    EXPECT_EQ(green.green, 141u);
    EXPECT_EQ(green.red, 0u);
    EXPECT_EQ(green.blue, 0u);
    // Ties: red is the one set; the equal green keeps its proportion (here the same value).
    const Rgb tie = ScaleBrightness({46, 46, 23}, 2);
    EXPECT_EQ(tie.red, 69u);
    EXPECT_EQ(tie.green, 69u);
    EXPECT_EQ(tie.blue, 34u);
    const Rgb black = ScaleBrightness({0, 0, 0}, 9);
    EXPECT_EQ(black.red + black.green + black.blue, 0u);
    // The brightest setting still fits a byte.
    EXPECT_LE(ScaleBrightness({0, 0, 252}, kLedBrightnessMax).blue, 255u);
}

TEST_F(Download, FailedFinalColourCommandFailsTheDownload) {
    ASSERT_TRUE(Run());
    const std::uint32_t commands = mouse.state().commandCount;
    mouse.state().commandCount = 0;
    mouse.state().fault = MouseFault::NeverDone;
    mouse.state().faultFromCommand = commands - 1;
    EXPECT_FALSE(Run());
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0], "zone 1 green: no confirmation after 5 polls (status 0)");
    EXPECT_EQ(progress.back(), 95);
    EXPECT_EQ(pointer.applied.size(), 2u);
}

TEST_F(Download, FailureAlongTheWayIsNotSuccessAndTheSequenceGoesOn) {
    ASSERT_TRUE(Run());
    const std::uint32_t commands = mouse.state().commandCount;
    mouse.state().commandCount = 0;
    mouse.state().fault = MouseFault::NeverDone;
    mouse.state().faultFromCommand = 0;
    EXPECT_FALSE(Run());
    EXPECT_EQ(mouse.state().commandCount, commands);
    EXPECT_FALSE(report.failures.empty());
    EXPECT_EQ(report.failures[0], "mode office button 1: button word: no confirmation after 5 polls (status 0)");
}

TEST_F(Download, StalledMouseReportsTheLimitOnceAndTheStallAfterwards) {
    mouse.state().fault = MouseFault::Stall;
    mouse.state().faultFromCommand = 0;
    EXPECT_FALSE(Run());
    ASSERT_GE(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0],
              "mode office button 1: button word: send: write: the simulated mouse took no report "
              "within 1000 ms");
    EXPECT_EQ(report.failures[1],
              "mode office button 2: button word: send: the mouse stopped taking reports earlier");
}

TEST_F(Download, OutOfRangeValuesAreBroughtIntoRangeAndReported) {
    profile->dpiListMode[0] = 1;
    profile->dpiTopLevel[0] = 9;
    profile->dpiX[0][1] = 0;
    profile->dpiY[0][2] = 500;
    profile->reportRate[1] = 7;
    profile->ledEffect[0][2] = 12;
    profile->ledBrightness[1][0] = 40;
    profile->dpiListMode[2] = 0;
    std::fill(std::begin(profile->dpiLevelOn[2]), std::end(profile->dpiLevelOn[2]), 0);
    const auto before = std::make_unique<ProfileData>(*profile);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Param(kParamTopLevel, 0), 3);
    EXPECT_EQ(Param(kParamDpiX0, 1), 2 * kDpiValueMin);
    EXPECT_EQ(Param(kParamDpiY0, 2), 2 * kDpiValueMax);
    EXPECT_EQ(Param(kParamReportRate, 1), 8);
    EXPECT_EQ(Param(kParamEffect0, 2), kLedEffectMax);
    EXPECT_EQ(Param(kParamTopLevel, 2), 0);
    EXPECT_NE(Param(kParamDpiX2, 0), 0);
    EXPECT_EQ(0, std::memcmp(before.get(), profile.get(), sizeof(ProfileData)));
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_NE(notifier.shown[0].text.find(u"report rate"), std::u16string::npos);
    EXPECT_GE(report.corrections.size(), 7u);
}


// ---- downloads that send only what the mouse does not already hold -----------------------------

// What a full download of the profile leaves in a mouse that starts as `before`.
VirtualMouseState FullDownloadFrom(const VirtualMouseState& before, const ProfileData& profile,
                                   const ProfileSlot& slot,
                                   const std::int32_t (*pending)[kButtonCount],
                                   const MacroLibrary& library) {
    FakeClock clock;
    VirtualMouseState start = before;
    start.fault = MouseFault::None;
    VirtualMouse mouse(clock, start);
    VirtualMouseTransport transport(mouse);
    HidChannel channel(transport);
    EXPECT_TRUE(channel.open());
    DeviceCommands device(channel, clock);
    std::mutex mutex;
    DownloadJob job;
    job.profile = &profile;
    job.slot = &slot;
    job.pendingMacroId = pending;
    job.macros = &library;
    job.device = &device;
    job.deviceMutex = &mutex;
    job.clock = &clock;
    EXPECT_TRUE(DownloadProfile(job));
    return mouse.state();
}

// The mouse's memory and parameters are the same in both.
::testing::AssertionResult SameContents(const VirtualMouseState& a, const VirtualMouseState& b) {
    for (std::size_t at = 0; at < a.memory.size(); ++at) {
        if (a.memory[at] != b.memory[at]) {
            return ::testing::AssertionFailure()
                   << "memory differs first at 0x" << std::hex << at << ": " << int{a.memory[at]}
                   << " vs " << int{b.memory[at]};
        }
    }
    for (std::size_t id = 0; id < a.params.size(); ++id) {
        if (a.params[id] != b.params[id]) {
            return ::testing::AssertionFailure() << "parameter 0x" << std::hex << id << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// The mouse really holds the value of every command the record says it holds.
::testing::AssertionResult RecordIsTrue(const AcknowledgedState& held, const DownloadPlan& plan,
                                        const VirtualMouseState& mouse) {
    for (const PlanCommand& c : plan.commands) {
        if (!held.holds(c)) {
            continue;
        }
        bool there = true;
        switch (c.op) {
            case PlanOp::ButtonWord:
                there = mouse.buttonWord(c.mode, c.button) == c.word;
                break;
            case PlanOp::MacroChunk:
                there = std::equal(c.bytes.begin(), c.bytes.end(), mouse.memory.begin() + c.address);
                break;
            default:
                for (std::size_t i = 0; i < ParameterValueCount(c.id); ++i) {
                    std::uint32_t v = IsDpiParameter(c.id) ? 2 * c.values[i] : c.values[i];
                    if (c.id == kParamLiftOff) {
                        v = std::max(v, kMinLiftOff);
                    }
                    there = there && mouse.params[c.id][i] == static_cast<std::uint8_t>(v);
                }
                break;
        }
        if (!there) {
            return ::testing::AssertionFailure() << "the record wrongly holds " << c.step;
        }
    }
    return ::testing::AssertionSuccess();
}

class HeldDownload : public Download {
protected:
    // A download against the record; the number of reports it sent to the mouse.
    std::uint32_t Apply(bool full = false) {
        const std::uint32_t before = mouse.state().commandCount;
        progress.clear();
        DownloadJob job = Job();
        job.held = &held;
        job.full = full;
        job.progress = [this](int p) { progress.push_back(p); };
        lastOk = DownloadProfile(job, &report);
        if (lastOk) {
            // What the window does with a success: the slot takes the ids the download used.
            for (int m = 0; m < kModeCount; ++m) {
                for (int k = 0; k < kButtonCount; ++k) {
                    slot->buttonMacroId[m][k] = report.macroIds[m][k];
                    pending[m][k] = 0;
                }
            }
        }
        return mouse.state().commandCount - before;
    }
    void PutLongMacro(std::size_t index, std::uint32_t id) {
        std::vector<std::uint32_t> events;
        // Key down, pause, key up, pause: 500 key events, each with its pause.
        for (std::size_t i = 0; i < kMacroMaxEvents; ++i) {
            events.push_back(i % 2 == 1 ? MacroEvent(kMacroPause, 20 + 10 * (i % 7))
                                        : MacroEvent(i % 4 == 0 ? kMacroKeyDown : kMacroKeyUp,
                                                     0x41 + (i / 4) % 26));
        }
        PutMacro(library, index, id, events);
    }

    AcknowledgedState held;
    bool lastOk = false;
};

TEST_F(HeldDownload, FirstRunIsTheWholeSequenceThenOnlyChangesAreSent) {
    profile->dpiListMode[1] = 1;
    profile->dpiTopLevel[1] = 3;
    profile->ledEffect[0][0] = 2;  // breathing: the colour goes out as it is
    profile->ledColor[0][0] = 0x00FFFFFF;
    const std::uint32_t whole = Apply();
    ASSERT_TRUE(lastOk);
    EXPECT_EQ(progress, FullProgress());
    EXPECT_EQ(report.commandsSkipped, 0);

    // Nothing changed: nothing is sent, and the bar still runs to its end.
    EXPECT_EQ(Apply(), 0u);
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(progress, (std::vector<int>{0, 100}));

    // One button of the FPS mode: exactly its word, into the FPS block.
    profile->buttons[2][6].function = fn::kMiddle;
    EXPECT_EQ(Apply(), 1u);
    EXPECT_EQ(report.buttonWordsWritten, 1);
    EXPECT_EQ(mouse.state().buttonWord(2, 7), DeviceWord(profile->buttons[2][6]).value());

    // One DPI level and one colour: their commands alone.
    profile->dpiX[1][2] = 40;
    profile->ledColor[0][0] = 0x00112233;
    EXPECT_EQ(Apply(), 4u);  // X levels of mode 1, then red, blue and green of zone 0
    EXPECT_EQ(Param(kParamDpiX1, 2), 80);

    // Shift+Apply: everything again, exactly as the first time.
    EXPECT_EQ(Apply(true), whole);
    EXPECT_EQ(progress, FullProgress());
}

TEST_F(HeldDownload, ReplugForgetsEverythingAndTheMouseEndsOnTheProfile) {
    PutMacro(library, 0, 44, kMacroB);
    SetMacroButton(1, 3, 44);
    const std::uint32_t whole = Apply();
    ASSERT_TRUE(lastOk);
    // Unplugged, changed by another program, plugged back in.
    mouse.state().plugged = false;
    held.forgetAll();
    mouse.state().memory[ButtonWordAddress(0, 1)] ^= 0xFF;
    mouse.state().memory[MacroSlotAddress(0) + 5] ^= 0x01;
    mouse.state().params[kParamLiftOff][1] = 29;
    mouse.state().plugged = true;
    const VirtualMouseState before = mouse.state();
    EXPECT_EQ(Apply(), whole);
    EXPECT_TRUE(SameContents(mouse.state(), FullDownloadFrom(before, *profile, *slot, pending,
                                                             library)));
    EXPECT_EQ(mouse.state().params[kParamLiftOff][1], profile->liftHeight[1]);
}

TEST_F(HeldDownload, FailedCommandIsSentAgainAtTheNextApply) {
    ASSERT_GT(Apply(), 0u);
    profile->buttons[0][2].function = fn::kKeyCombo;
    profile->buttons[0][2].keyWord = 0x06020002;
    profile->reportRate[0] = 1;
    // The button word is not carried out: the download fails, the rate still goes.
    mouse.state().fault = MouseFault::NeverDone;
    mouse.state().faultFromCommand = mouse.state().commandCount;
    EXPECT_EQ(Apply(), 2u);
    EXPECT_FALSE(lastOk);
    // A parameter counts as done once sent, but the mouse never confirmed it.
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0], "mode office button 3: button word: no confirmation after 5 polls (status 0)");
    mouse.state().fault = MouseFault::None;
    // Both are unknown now and go again; nothing else does.
    EXPECT_EQ(Apply(), 2u);
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(mouse.state().buttonWord(0, 3), 0x06020002u);
    EXPECT_EQ(Apply(), 0u);
}

TEST_F(HeldDownload, EditedMacroIsRewrittenOnlyWhereItsBytesDiffer) {
    PutLongMacro(0, 77);
    SetMacroButton(0, 4, 77);
    ASSERT_GT(Apply(), 100u);
    ASSERT_TRUE(lastOk);
    // One pause in the middle of 1,000 events: one chunk of the program changes.
    MacroRecord& macro = library.entry(0);
    macro.events[503] = MacroEvent(kMacroPause, 990);
    const VirtualMouseState before = mouse.state();
    EXPECT_EQ(Apply(), 1u);
    EXPECT_TRUE(lastOk);
    EXPECT_TRUE(SameContents(mouse.state(), FullDownloadFrom(before, *profile, *slot, pending,
                                                             library)));
    // The same macro on a second button still takes a slot of its own, uploaded in full.
    SetMacroButton(1, 0, 77);
    EXPECT_EQ(Apply(), 63u + 1u);  // 1,504 bytes in 63 chunks, and the word
    EXPECT_EQ(mouse.state().buttonWord(1, 1), 0x00010005u);
    EXPECT_EQ(report.macrosUploaded, 2);
}

TEST_F(HeldDownload, MacroWhoseUploadFailedIsNotCreditedAndItsButtonWaits) {
    PutMacro(library, 0, 44, kMacroB);
    SetMacroButton(0, 0, 44);
    mouse.state().memory[ButtonWordAddress(0, 1)] = 0x42;
    // The first chunk of the macro, and everything after it, is never carried out.
    mouse.state().fault = MouseFault::NeverDone;
    mouse.state().faultFromCommand = 0;
    Apply();
    EXPECT_FALSE(lastOk);
    EXPECT_EQ(report.failures[0], "mode office button 1: upload of macro 44 into slot 0: no confirmation after 5 polls (status 0)");
    EXPECT_EQ(mouse.state().buttonWord(0, 1), 0x42u);  // no word for a macro that is not there
    EXPECT_TRUE(held.empty());
    mouse.state().fault = MouseFault::None;
    const VirtualMouseState before = mouse.state();
    Apply();
    ASSERT_TRUE(lastOk) << report.failures[0];
    EXPECT_EQ(mouse.state().buttonWord(0, 1), 0x00000005u);
    EXPECT_TRUE(SameContents(mouse.state(), FullDownloadFrom(before, *profile, *slot, pending,
                                                             library)));
}

// Random edits and Applies, replugs and failures: after every Apply that went well the mouse
// holds exactly what a full download of the same profile would have left in it.
TEST_F(HeldDownload, AnySequenceOfEditsAndAppliesEndsOnTheProfile) {
    std::mt19937 random(350);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int codes[] = {fn::kLeft,    fn::kRight,     fn::kMiddle,   fn::kForward,
                         fn::kBack,    fn::kWheelUp,   fn::kWheelDown, fn::kDisabled,
                         fn::kZoomIn,  fn::kDoubleClick, 37,          39};
    for (std::size_t i = 0; i < 4; ++i) {
        PutMacro(library, i, 100 + static_cast<std::uint32_t>(i), i % 2 ? kMacroA : kMacroB,
                 static_cast<std::uint32_t>(1 + i));
    }
    int compared = 0;
    for (int sequence = 0; sequence < 200; ++sequence) {
        // Each sequence starts on a freshly attached mouse.
        held.forgetAll();
        for (int step = 0; step < 6; ++step) {
            const int edits = 1 + pick(4);
            for (int e = 0; e < edits; ++e) {
                const int m = pick(kModeCount), k = pick(kButtonCount);
                switch (pick(9)) {
                    case 0:
                        profile->buttons[m][k].function =
                            codes[pick(static_cast<int>(std::size(codes)))];
                        break;
                    case 1:
                        profile->buttons[m][k].function = fn::kKeyCombo;
                        profile->buttons[m][k].keyWord =
                            0x06000002u | (static_cast<std::uint32_t>(4 + pick(20)) << 16);
                        break;
                    case 2:
                        profile->buttons[m][k].function = fn::kMacro;
                        pending[m][k] = 100 + pick(5);  // 104 is not in the library
                        break;
                    case 3:
                        profile->dpiX[m][pick(kDpiPresetSlots)] = 1 + pick(kDpiValueMax);
                        profile->dpiTopLevel[m] = pick(kDpiLevels);
                        break;
                    case 4:
                        profile->dpiListMode[m] = pick(2);
                        profile->dpiLevelOn[m][pick(kDpiLevels)] = pick(2);
                        profile->dpiY[m][kDpiLevelSlotFirst + pick(kDpiLevels)] = 1 + pick(82);
                        break;
                    case 5:
                        profile->ledColor[pick(kZoneCount)][m] = random() & 0xFFFFFF;
                        profile->ledEffect[pick(kZoneCount)][m] = pick(5);
                        profile->ledBrightness[pick(kZoneCount)][m] = pick(10);
                        break;
                    case 6:
                        profile->reportRate[m] = kReportRateCodes[pick(4)];
                        profile->liftHeight[m] = pick(31);
                        profile->proximitySensing[m] = pick(2);
                        break;
                    case 7: {  // a macro edited in the library
                        MacroRecord& r = library.entry(static_cast<std::size_t>(pick(4)));
                        const std::uint32_t at = static_cast<std::uint32_t>(pick(
                            static_cast<int>(r.eventCount)));
                        if (MacroEventType(r.events[at]) == kMacroPause) {
                            r.events[at] = MacroEvent(kMacroPause, 10 * (1 + pick(50)));
                        }
                        break;
                    }
                    default:
                        profile->ledSpeed[pick(kZoneCount)][m] = pick(5);
                        break;
                }
            }
            // Now and then the mouse goes away and comes back changed, or a command fails.
            const int event = pick(10);
            if (event == 0) {
                held.forgetAll();
                mouse.state().memory[ButtonWordAddress(pick(3), 1 + pick(14))] ^= 0x5A;
                mouse.state().params[kParamSpeed0][pick(3)] ^= 0x3;
            } else if (event == 1) {
                mouse.state().fault = MouseFault::NeverDone;
                mouse.state().faultFromCommand = mouse.state().commandCount + pick(3);
            }
            const VirtualMouseState before = mouse.state();
            std::int32_t pendingBefore[kModeCount][kButtonCount];
            std::memcpy(pendingBefore, pending, sizeof pending);
            const auto slotBefore = std::make_unique<ProfileSlot>(*slot);
            Apply(pick(20) == 0);
            const bool faulty = mouse.state().fault != MouseFault::None;
            mouse.state().fault = MouseFault::None;
            PlanInput input{profile.get(), slot.get(), pending, &library, false};
            ASSERT_TRUE(RecordIsTrue(held, PlanDownload(input), mouse.state()))
                << "sequence " << sequence << " step " << step;
            // A mouse that drops commands may leave a parameter out even of a download that
            // went well (parameters count as done once sent); the record then does not hold it
            // and the next download sends it again.
            if (lastOk && !faulty) {
                ASSERT_TRUE(SameContents(mouse.state(),
                                         FullDownloadFrom(before, *profile, *slotBefore,
                                                          pendingBefore, library)))
                    << "sequence " << sequence << " step " << step;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 900);
}

}  // namespace
}  // namespace q350
