/*
 * Tests the macro page's model against an in-memory host and a timer that the test runs out by
 * hand. The host's macro library writes its file into a byte vector. The fixture stores three
 * macros, two in the custom group and one in group 1, and lists the custom group, so rows 0 and 1
 * are Reload and Jump. An edit changes the library at once and starts the timer, and the file is
 * written only when the timer ends or writeNow is called. A failed write puts the library, the
 * list and the shown events back to what the file holds. Tests cover loading, the repeat rule,
 * write timing, new, delete, rename, the event editor and recording.
 */
#include "pages/macro_page_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/clock.h"
#include "base/notifier.h"
#include "base/settings_store.h"
#include "base/utf.h"
#include "config/function_catalog.h"

namespace q350::pages {
namespace {

// Ids carry their group in the top byte; the custom macros here have 21 there, the value the
// new-macro test checks.
constexpr std::uint32_t kCustom = 21u << 24;
// Windows key codes for letters equal their upper-case characters, so 'A' and 'B' serve directly
// as key codes.
constexpr int kVkA = 'A';
constexpr int kVkB = 'B';

// Each helper builds one event word from a kind and either a key code or a pause length in
// milliseconds.
std::uint32_t Down(int vk) {
    return MacroEvent(kMacroKeyDown, static_cast<std::uint32_t>(vk));
}
std::uint32_t Up(int vk) {
    return MacroEvent(kMacroKeyUp, static_cast<std::uint32_t>(vk));
}
std::uint32_t Pause(std::uint32_t ms) {
    return MacroEvent(kMacroPause, ms);
}

// A host whose macro library writes into memory: the "file" is what the last successful save
// wrote, and saves fail while the test says so.
class Host final : public PageHost {
public:
    // The library's own file output is replaced by the writer below, which ignores the path. It
    // counts every attempt, fails with AccessDenied while writable is false, and otherwise keeps
    // the written bytes in file.
    Host()
        : profile_(std::make_unique<ProfileData>()),
          table_(std::make_unique<ConfigInfo>()),
          library_("/nonexistent", store_, notifier_, clock_) {
        // Profile defaults, an all-zero slot table and an empty library, so only put() adds
        // macros.
        BuildDefaults(*profile_, false);
        ZeroRecord(*table_);
        library_.clear();
        library_.setFileWriter(
            [this](const std::filesystem::path&, std::span<const std::uint8_t> d, FileError* e) {
                // Failed attempts are counted too, so saves counts write attempts, not successful
                // writes.
                ++saves;
                if (!writable) {
                    if (e)
                        *e = FileError::AccessDenied;
                    return false;
                }
                file.assign(d.begin(), d.end());
                return true;
            });
    }
    ProfileData& profile() override { return *profile_; }
    ConfigInfo& configInfo() override { return *table_; }
    int activeSlot() const override { return 0; }
    int currentMode() const override { return 0; }
    void setCurrentMode(int) override {}
    // Pending ids come from pending_, which the delete test sets to mark a macro as still in use.
    std::int32_t& pendingMacroId(int mode, int button) override { return pending_[mode][button]; }
    MacroLibrary& macros() override { return library_; }
    bool chinese() const override { return false; }

    // The library entry as the last written file holds it (null when not there).
    const MacroRecord* inFile(std::uint32_t id) const {
        // Walks the written bytes one record at a time, never reading a partial record at the end,
        // and returns only an in-use record with the id.
        for (std::size_t at = 0; at + sizeof(MacroRecord) <= file.size();
             at += sizeof(MacroRecord)) {
            const auto* r = reinterpret_cast<const MacroRecord*>(file.data() + at);
            if (r->id == id && IsMacroInUse(*r))
                return r;
        }
        return nullptr;
    }
    // Writes a whole library entry by hand, zeroing it first so nothing of an earlier entry
    // remains; size comes from the exchange block the same macro would have, and repeat defaults
    // to 1.
    void put(std::size_t index, std::uint32_t id, std::u16string_view name,
             std::vector<std::uint32_t> events, std::uint32_t repeat = 1) {
        const auto block = MakeExchangeBlock(id, repeat, name, events);
        MacroRecord& r = library_.entry(index);
        std::memset(&r, 0, sizeof(r));
        r.size = static_cast<std::uint32_t>(block.size());
        r.formatTag = kMacroFormatTag;
        r.id = id;
        r.repeat = repeat;
        r.eventCount = static_cast<std::uint32_t>(events.size());
        std::copy(events.begin(), events.end(), r.events);
        SetField(r.macroName, kMacroNameChars, name);
    }

    // Holds the registry copies that the rename tests set up.
    MemorySettingsStore store_;
    bool writable = true;
    int saves = 0;
    std::vector<std::uint8_t> file;
    std::int32_t pending_[kModeCount][kButtonCount] = {};

private:
    std::unique_ptr<ProfileData> profile_;
    std::unique_ptr<ConfigInfo> table_;
    SilentNotifier notifier_;
    FakeClock clock_;
    MacroLibrary library_;
};

// The page's timer: runs until the test ends it or the model stops it.
class Timer final : public WriteTimer {
public:
    // Each start records its delay and is counted, so a test can tell whether later edits
    // restarted the timer.
    void start(std::uint32_t ms) override {
        running = true;
        delayMs = ms;
        ++starts;
    }
    void stop() override { running = false; }
    bool running = false;
    std::uint32_t delayMs = 0;
    int starts = 0;
};

// A macro's events as the library holds them now, before any file write; empty when the id is
// missing or its entry is not in use.
std::vector<std::uint32_t> Stored(Host& host, std::uint32_t id) {
    const MacroRecord* r = host.macros().find(id);
    if (r == nullptr || !IsMacroInUse(*r))
        return {};
    return {r->events, r->events + r->eventCount};
}

class MacroPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entries 0, 1 and 2 get Reload (custom, repeat while held), Grenade (group 1, repeat 3)
        // and Jump (custom, repeat 7); the custom list then shows Reload, then Jump.
        host.put(0, kCustom | 1, u"Reload", {Down(kVkA), Pause(30), Up(kVkA)}, kRepeatWhileHeld);
        host.put(1, (1u << 24) | 5, u"Grenade", {Down(kVkB), Up(kVkB)}, 3);
        host.put(2, kCustom | 2, u"Jump", {Down(kVkB), Up(kVkB)}, 7);
        model.listGroup(kGroupCustom);
    }
    // Row of an id in the list shown now, or -1; used after deletes and new macros shift the rows.
    int rowOf(std::uint32_t id) const {
        for (std::size_t i = 0; i < model.macros().size(); ++i)
            if (model.macros()[i].id == id)
                return static_cast<int>(i);
        return -1;
    }

    // The timer runs out: what waits is written.
    SaveOutcome timerEnds() {
        // Mirrors the real timer firing: nothing happens if the model never started the timer or
        // has stopped it.
        if (!timer.running)
            return SaveOutcome::Nothing;
        timer.running = false;
        return model.timerEnded();
    }

    Host host;
    Timer timer;
    MacroPageModel model{host, timer};
};

// ---- groups, selection and loading --------------------------------------------------------------

TEST_F(MacroPageTest, GroupsListTheirOwnMacrosInLibraryOrder) {
    // Only the custom group's two macros, in library order; nothing is selected until select is
    // called.
    ASSERT_EQ(model.macros().size(), 2u);
    EXPECT_EQ(model.macros()[0].name, u"Reload");
    EXPECT_EQ(model.macros()[1].name, u"Jump");
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_TRUE(model.events().empty());
    model.listGroup(1);
    ASSERT_EQ(model.macros().size(), 1u);
    EXPECT_EQ(model.macros()[0].name, u"Grenade");
    // Group names and menu texts come from fixed tables; some menu texts end in a space and some
    // do not, exactly as asserted, and group 22 has no name.
    EXPECT_EQ(GroupName(21, false), u"Customisze");
    EXPECT_EQ(GroupName(13, true), u"远古遗迹守卫2（Dota 2）");
    EXPECT_EQ(GroupMenuText(13, true), u"远古遗迹守卫2（Dota 2） ");
    EXPECT_EQ(GroupMenuText(1, false), u"Battlefield 3 ");
    EXPECT_EQ(GroupMenuText(5, true), u"军团要塞2");
    EXPECT_EQ(GroupName(22, false), u"");
}

TEST_F(MacroPageTest, LoadingShowsTheMacroAndItsRuleWithoutSaving) {
    // Selecting only loads: it returns Nothing, writes nothing and starts no timer.
    EXPECT_EQ(model.select(0), SaveOutcome::Nothing);
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkA), Pause(30), Up(kVkA)}));
    // Reload's stored kRepeatWhileHeld shows as the Toggle option, with loop text 1.
    EXPECT_EQ(model.repeatOption(), RepeatOption::Toggle);
    EXPECT_EQ(model.loopText(), u"1");
    model.select(1);
    // Row 1 is Jump, whose repeat of 7 shows as a loop count.
    EXPECT_EQ(model.repeatOption(), RepeatOption::Loop);
    EXPECT_EQ(model.loopText(), u"7");
    EXPECT_EQ(host.saves, 0);
    EXPECT_FALSE(timer.running);
    // Reload keeps its own rule: switching macros stored nothing into it.
    EXPECT_EQ(host.macros().find(kCustom | 1)->repeat, kRepeatWhileHeld);
}

TEST_F(MacroPageTest, AWordOfAnotherKindEndsTheLoadedListAndCountsAreBounded) {
    MacroRecord& r = host.macros().entry(0);
    // Reload's middle event is overwritten with a word of another kind.
    r.events[1] = 0x12345678;
    // Loading stops at that word, keeps only the events before it, and flags that it was cut
    // short.
    model.select(0);
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkA)}));
    EXPECT_TRUE(model.loadCutShort());
    model.listGroup(kGroupCustom);
    // A count beyond the entry's capacity is bounded to kMacroMaxEvents when loaded.
    r.eventCount = 5000;  // as a damaged file can say
    // Every event slot of the entry is made a valid key press, so only the count decides the
    // length.
    for (std::uint32_t& e : r.events)
        e = Down(kVkA);
    model.select(0);
    EXPECT_EQ(model.events().size(), kMacroMaxEvents);
}

TEST_F(MacroPageTest, RefreshReadsTheLibraryAgainAndKeepsWhatIsShown) {
    model.select(1);
    // A new macro without events exists only in the list, not in the library.
    const int fresh = model.newMacro(0x400);
    // Entry 5 is written behind the model's back, as an import would do.
    host.put(5, kCustom | 9, u"Imported", {Down(kVkA), Up(kVkA)});
    // Row 1 is Jump; refresh must keep Jump selected along with its loop rule.
    model.select(1);
    model.refresh();
    ASSERT_EQ(model.macros().size(), 4u);
    EXPECT_EQ(model.macros()[2].name, u"Imported");
    // Refresh keeps the unsaved new macro, placed after the library's own entries.
    EXPECT_EQ(model.macros()[3].id, kCustom | 0x400);  // not stored yet, still there
    EXPECT_EQ(model.selectedId(), kCustom | 2);
    EXPECT_EQ(model.repeatOption(), RepeatOption::Loop);
    EXPECT_EQ(model.loopText(), u"7");
    (void)fresh;
    // A selected macro that left the library is no longer selected.
    std::memset(&host.macros().entry(2), 0, sizeof(MacroRecord));
    model.refresh();
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_TRUE(model.events().empty());
}

// ---- saving and the repeat rule -----------------------------------------------------------------

TEST_F(MacroPageTest, RepeatRulesAndLoopCountsAreStored) {
    model.select(1);
    // Reads Jump's rule from the library, which changes at once, before any file write.
    auto repeat = [&] { return host.macros().find(kCustom | 2)->repeat; };
    // Hold stores kRepeatUntilPressed, and Toggle stores kRepeatWhileHeld.
    EXPECT_EQ(model.chooseRepeat(RepeatOption::Hold), SaveOutcome::Saved);
    EXPECT_EQ(repeat(), kRepeatUntilPressed);
    model.chooseRepeat(RepeatOption::Toggle);
    EXPECT_EQ(repeat(), kRepeatWhileHeld);
    model.chooseRepeat(RepeatOption::Loop);
    // Loop texts that are zero, not digits or empty store 1; 9999 and 12 are stored as written.
    for (auto [text, rule] :
         {std::pair{u"0", 1u}, {u"abc", 1u}, {u"", 1u}, {u"9999", 9999u}, {u"12", 12u}}) {
        model.editLoopText(text);
        EXPECT_EQ(repeat(), rule) << std::string(text, text + 0);
    }
    // The timer writes the file with the last count, 12, and leaves the events unchanged.
    EXPECT_EQ(timerEnds(), SaveOutcome::Saved);
    EXPECT_EQ(host.inFile(kCustom | 2)->repeat, 12u);
    EXPECT_EQ(Stored(host, kCustom | 2), (std::vector<std::uint32_t>{Down(kVkB), Up(kVkB)}));
}

TEST_F(MacroPageTest, PausesBeforeTheFirstKeyAreNotStored) {
    model.select(0);
    // The page keeps the leading pause, but the library stores events only from the first key on,
    // here the release of A.
    model.deleteEvent(0);  // Pause(30) is now first
    EXPECT_EQ(model.events().front(), Pause(30));
    EXPECT_EQ(Stored(host, kCustom | 1), (std::vector<std::uint32_t>{Up(kVkA)}));
}

TEST_F(MacroPageTest, UnwritableFileIsToldAndTheLibraryAndListsKeepWhatTheFileHolds) {
    model.select(1);
    model.chooseRepeat(RepeatOption::Loop);
    // Loop keeps Jump's 7, and writing now puts it in the file, so the failed write below has that
    // copy to fall back to.
    EXPECT_EQ(model.writeNow(), SaveOutcome::Saved);  // the file now holds Jump with 7
    host.writable = false;
    // With the file unwritable, Hold changes the library at once but waits for the timer.
    model.chooseRepeat(RepeatOption::Hold);
    // A new macro recorded in the same second is lost with it.
    model.newMacro(0x100);
    ASSERT_TRUE(model.startRecording());
    model.onKey(kVkA, 0, 10);
    model.stopRecording();
    // The failed write returns NotWritten and restores the library from the file's copy: Jump
    // repeats 7 again, and the new macro's entry is gone.
    EXPECT_EQ(timerEnds(), SaveOutcome::NotWritten);
    EXPECT_EQ(host.macros().find(kCustom | 2)->repeat, 7u);
    EXPECT_EQ(host.inFile(kCustom | 2)->repeat, 7u);
    EXPECT_EQ(host.macros().find(kCustom | 0x100), nullptr);
    // The page shows what the library holds: the new macro is back to having no events.
    EXPECT_EQ(model.selectedId(), kCustom | 0x100);
    EXPECT_TRUE(model.events().empty());
    host.writable = true;
    // Once writable, selecting Jump shows Loop from the restored rule, and the next change saves
    // normally.
    model.select(rowOf(kCustom | 2));
    EXPECT_EQ(model.repeatOption(), RepeatOption::Loop);
    EXPECT_EQ(model.chooseRepeat(RepeatOption::Hold), SaveOutcome::Saved);
    EXPECT_EQ(timerEnds(), SaveOutcome::Saved);
    EXPECT_EQ(host.inFile(kCustom | 2)->repeat, kRepeatUntilPressed);
}

TEST_F(MacroPageTest, MacroCfgIsWrittenOnceASecondAndWhenAskedTo) {
    model.select(1);
    // Typing "250" into the loop box: three changes, one timer, one write.
    for (auto text : {u"2", u"25", u"250"})
        EXPECT_EQ(model.editLoopText(text), SaveOutcome::Saved);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.starts, 1);  // later changes do not put the write off
    EXPECT_LE(timer.delayMs, 1000u);
    // No write yet: the changes wait for the timer.
    EXPECT_EQ(host.saves, 0);
    EXPECT_TRUE(model.writePending());
    EXPECT_EQ(timerEnds(), SaveOutcome::Saved);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.inFile(kCustom | 2)->repeat, 250u);
    EXPECT_FALSE(model.writePending());
    // Writing now (the page left, the program ending) stops the timer; nothing waiting, nothing
    // written.
    model.chooseRepeat(RepeatOption::Hold);
    model.deleteEvent(1);
    // Two more changes after the first write start the timer a second time.
    EXPECT_EQ(timer.starts, 2);
    // writeNow writes at once and stops the timer; a second call finds nothing waiting and writes
    // nothing.
    EXPECT_EQ(model.writeNow(), SaveOutcome::Saved);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(host.saves, 2);
    // Deleting event 1 left Jump with only the B press.
    EXPECT_EQ(Stored(host, kCustom | 2), (std::vector<std::uint32_t>{Down(kVkB)}));
    EXPECT_EQ(host.inFile(kCustom | 2)->eventCount, 1u);
    EXPECT_EQ(model.writeNow(), SaveOutcome::Nothing);
    EXPECT_EQ(host.saves, 2);
    // Deleting a macro and renaming one wait for the timer as well.
    model.select(rowOf(kCustom | 1));
    model.deleteSelected();
    model.rename(rowOf(kCustom | 2), u"Hop");
    // Delete and rename also wait: Reload is still in the file until the timer ends, and Jump's
    // new name goes out in that same save.
    EXPECT_NE(host.inFile(kCustom | 1), nullptr);
    EXPECT_EQ(timerEnds(), SaveOutcome::Saved);
    EXPECT_EQ(host.inFile(kCustom | 1), nullptr);
    EXPECT_EQ(FieldText(host.inFile(kCustom | 2)->macroName, kMacroNameChars), u"Hop");
    EXPECT_EQ(host.saves, 3);
}

TEST_F(MacroPageTest, FullLibraryIsToldAndNothingIsOverwritten) {
    // Every entry from 3 on is filled with group 2 macros, so with the three from SetUp no entry
    // is free.
    for (std::size_t i = 3; i < kMacroLibraryEntries; ++i) {
        host.put(i, (2u << 24) | static_cast<std::uint32_t>(i), u"x", {Down(kVkA), Up(kVkA)});
    }
    // The library's bytes are copied so the test can check that the refused store leaves every
    // byte as it was.
    const std::vector<std::uint8_t> before(host.macros().bytes().begin(),
                                           host.macros().bytes().end());
    model.newMacro(0x200);
    model.startRecording();
    model.onKey(kVkA, 0, 10);
    // The recorded events have no free entry to go to, so stopping reports LibraryFull.
    EXPECT_EQ(model.stopRecording(), SaveOutcome::LibraryFull);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), host.macros().bytes().begin()));
    // Existing macros still save.
    model.select(0);
    // Reload's entry is changed in place, so a full library does not stop it from saving.
    EXPECT_EQ(model.chooseRepeat(RepeatOption::Hold), SaveOutcome::Saved);
}

// ---- new, delete, rename ------------------------------------------------------------------------

TEST_F(MacroPageTest, NewMacroIdsNeverTakeAnExistingOne) {
    // The tick's low bits are those of Reload's id and then of the first new macro.
    const int first = model.newMacro(1);
    const int second = model.newMacro(1);
    // The two ids must differ from each other and from both custom macros, keeping 21 in the top
    // byte.
    const std::uint32_t a = model.macros()[static_cast<std::size_t>(first)].id;
    const std::uint32_t b = model.macros()[static_cast<std::size_t>(second)].id;
    EXPECT_EQ(a >> 24, 21u);
    EXPECT_NE(a, kCustom | 1);
    EXPECT_NE(a, kCustom | 2);
    EXPECT_NE(a, b);
    // A new macro is named New Macro, selected, and starts with the Loop option.
    EXPECT_EQ(model.macros()[static_cast<std::size_t>(second)].name, u"New Macro");
    EXPECT_EQ(model.selectedRow(), second);
    EXPECT_EQ(model.repeatOption(), RepeatOption::Loop);
    // Without events it is not stored and does not survive a group change.
    EXPECT_EQ(host.macros().find(b), nullptr);
    model.listGroup(kGroupCustom);
    EXPECT_EQ(model.macros().size(), 2u);
    EXPECT_EQ(host.macros().find(kCustom | 1)->eventCount, 3u);
}

TEST_F(MacroPageTest, DeleteIsRefusedWhileAnythingUsesTheMacro) {
    model.select(0);
    // A slot in the config table that names the macro on any button blocks the delete.
    host.configInfo().slots[3].buttonMacroId[2][13] = static_cast<std::int32_t>(kCustom | 1);
    EXPECT_EQ(model.deleteSelected(), DeleteOutcome::InUse);
    host.configInfo().slots[3].buttonMacroId[2][13] = 0;
    // A profile button set to the macro function with this id blocks it too.
    host.profile().buttons[1][4].function = fn::kMacro;
    host.profile().buttons[1][4].macroId = static_cast<std::int32_t>(kCustom | 1);
    EXPECT_EQ(model.deleteSelected(), DeleteOutcome::InUse);
    // With the function back to fn::kLeft, that button no longer blocks.
    host.profile().buttons[1][4].function = fn::kLeft;
    // A pending id for a mode and button blocks it as well.
    host.pending_[0][9] = static_cast<std::int32_t>(kCustom | 1);
    EXPECT_EQ(model.deleteSelected(), DeleteOutcome::InUse);
    host.pending_[0][9] = 0;
    EXPECT_NE(host.macros().find(kCustom | 1), nullptr);

    host.writable = false;
    // With the file unwritable, the delete succeeds in the library, but the write fails, so the
    // macro is back in use and back in the list.
    EXPECT_EQ(model.deleteSelected(), DeleteOutcome::Deleted);
    EXPECT_EQ(model.writeNow(), SaveOutcome::NotWritten);
    EXPECT_TRUE(IsMacroInUse(*host.macros().find(kCustom | 1)));
    EXPECT_EQ(model.macros().size(), 2u);  // back in the list
    host.writable = true;
    model.select(rowOf(kCustom | 1));
    // Writable again, the delete is written; the row goes, and nothing stays selected.
    EXPECT_EQ(model.deleteSelected(), DeleteOutcome::Deleted);
    EXPECT_EQ(model.writeNow(), SaveOutcome::Saved);
    EXPECT_EQ(host.inFile(kCustom | 1), nullptr);
    EXPECT_EQ(model.macros().size(), 1u);
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_TRUE(model.events().empty());
}

TEST_F(MacroPageTest, RenameChangesOnlyTheName) {
    // A registry copy with other events must not replace the macro's own.
    host.store_.setRaw(MacroRegistryKey(kCustom | 1), u"", MemorySettingsStore::Type::Binary,
                       MakeExchangeBlock(kCustom | 1, 1, u"Old", {{Down(kVkB)}}));
    EXPECT_EQ(model.rename(0, u"Reload fast"), RenameOutcome::Renamed);
    model.writeNow();
    EXPECT_EQ(FieldText(host.inFile(kCustom | 1)->macroName, kMacroNameChars), u"Reload fast");
    EXPECT_EQ(Stored(host, kCustom | 1),
              (std::vector<std::uint32_t>{Down(kVkA), Pause(30), Up(kVkA)}));
    EXPECT_EQ(host.inFile(kCustom | 1)->repeat, kRepeatWhileHeld);
    EXPECT_EQ(model.macros()[0].name, u"Reload fast");

    host.writable = false;
    model.rename(0, u"Lost");
    // A rename whose write fails is undone in the list too.
    EXPECT_EQ(model.writeNow(), SaveOutcome::NotWritten);
    EXPECT_EQ(model.macros()[0].name, u"Reload fast");
}

TEST_F(MacroPageTest, RenameOfANewMacroUsesOnlySoundRegistryCopies) {
    // A new macro is not in the library, so rename looks for a registry copy of it.
    const int row = model.newMacro(0x300);
    const std::uint32_t id = model.macros()[static_cast<std::size_t>(row)].id;
    auto copy = MakeExchangeBlock(id, 2, u"From registry", {{Down(kVkA), Up(kVkA)}});
    auto bad = copy;
    // The header claims 40 events, more than the block carries; rename refuses this copy, returns
    // Kept, changes only the list name and stores nothing.
    reinterpret_cast<MacroExchangeHeader*>(bad.data())->eventCount = 40;  // beyond the value
    host.store_.setRaw(MacroRegistryKey(id), u"", MemorySettingsStore::Type::Binary, bad);
    EXPECT_EQ(model.rename(row, u"Mine"), RenameOutcome::Kept);
    EXPECT_EQ(host.macros().find(id), nullptr);
    EXPECT_EQ(model.macros()[static_cast<std::size_t>(row)].name, u"Mine");

    // A sound copy turns the new macro into a library entry with the copy's repeat and events
    // under the new name.
    host.store_.setRaw(MacroRegistryKey(id), u"", MemorySettingsStore::Type::Binary, copy);
    EXPECT_EQ(model.rename(row, u"Imported"), RenameOutcome::Renamed);
    model.writeNow();
    EXPECT_EQ(FieldText(host.inFile(id)->macroName, kMacroNameChars), u"Imported");
    EXPECT_EQ(host.inFile(id)->repeat, 2u);
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkA), Up(kVkA)}));

    // A block one byte short, or one with a changed tag, is not usable.
    EXPECT_FALSE(IsUsableExchangeBlock(std::vector<std::uint8_t>(copy.begin(), copy.end() - 1)));
    auto untagged = copy;
    reinterpret_cast<MacroExchangeHeader*>(untagged.data())->tag = 0x12345678;
    EXPECT_FALSE(IsUsableExchangeBlock(untagged));
    EXPECT_TRUE(IsUsableExchangeBlock(copy));
}

// ---- event editor -------------------------------------------------------------------------------

TEST_F(MacroPageTest, PauseInsertsMergeAndStayWithinTheMouseLimit) {
    model.select(0);
    model.showTypes();
    // Pause mode inserts a pause before the given position, and next to an existing pause the two
    // lengths add up: 30 + 50 gives 80, then 80 + 9999 gives 10079.
    model.pauseMode();
    EXPECT_EQ(model.confirmEditor(2, 50), SaveOutcome::Saved);  // right after the 30 ms pause
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkA), Pause(80), Up(kVkA)}));
    EXPECT_EQ(model.editorMode(), EditorMode::Hidden);
    model.pauseMode();
    model.confirmEditor(1, 9999);  // on the pause itself
    EXPECT_EQ(model.events()[1], Pause(10079));
    // Forty more merges of 9999 ms push the pause past the limit, so it stops at
    // kMacroPauseLimitMs, in the page and the library alike.
    for (int i = 0; i < 40; ++i) {
        model.pauseMode();
        model.confirmEditor(1, 9999);
    }
    EXPECT_EQ(model.events()[1], Pause(kMacroPauseLimitMs));
    EXPECT_EQ(Stored(host, kCustom | 1)[1], Pause(kMacroPauseLimitMs));
    // Between two keys a new item; never at position 0.
    model.pauseMode();
    // Position 0 never takes an insert, so the list stays three events long.
    model.confirmEditor(0, 5);
    EXPECT_EQ(model.events().size(), 3u);
    model.pauseMode();
    // Inserting before Up(A) merges with the pause already at the limit, which stays there.
    model.confirmEditor(2, 7);  // before Up(A): the pause there stays at the limit
    EXPECT_EQ(model.events()[1], Pause(kMacroPauseLimitMs));
    // Jump has no pause: inserting at 1, between the two keys, adds one of 7, and inserting at 2,
    // right after it, merges to 57.
    model.select(1);
    model.pauseMode();
    model.confirmEditor(1, 7);
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkB), Pause(7), Up(kVkB)}));
    model.pauseMode();
    model.confirmEditor(2, 50);
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkB), Pause(57), Up(kVkB)}));
}

TEST_F(MacroPageTest, KeyInsertsAndChangesNeedACapturedKey) {
    model.select(1);
    // Key mode starts capturing; confirming with no captured key returns Nothing, ends the capture
    // and inserts nothing.
    model.keyMode();
    EXPECT_TRUE(model.capturing());
    EXPECT_EQ(model.confirmEditor(1, 0), SaveOutcome::Nothing);  // no key pressed yet
    EXPECT_FALSE(model.capturing());
    EXPECT_EQ(model.events().size(), 2u);
    model.keyMode();
    // A captured key inserts its press and release at position 1, before B's release.
    EXPECT_EQ(model.onKey('C', 0, 5), KeyUse::Captured);
    EXPECT_EQ(model.confirmEditor(1, 0), SaveOutcome::Saved);
    EXPECT_EQ(Stored(host, kCustom | 2),
              (std::vector<std::uint32_t>{Down(kVkB), Down('C'), Up('C'), Up(kVkB)}));
    // Modify without a key keeps the key; with one it keeps the item's direction.
    model.modifyEvent(3);
    EXPECT_EQ(model.editorMode(), EditorMode::Key);
    EXPECT_EQ(model.confirmEditor(3, 0), SaveOutcome::Nothing);
    EXPECT_EQ(model.events()[3], Up(kVkB));
    model.modifyEvent(3);
    // A captured key replaces the item's key, and the item stays a release.
    model.onKey('D', kKeyReleasedFlag, 6);
    model.confirmEditor(3, 0);
    EXPECT_EQ(model.events()[3], Up('D'));
    EXPECT_FALSE(model.modifying());
}

TEST_F(MacroPageTest, EditsNeverMakeAMacroLongerThanAnEntry) {
    // One event short of an entry's capacity.
    std::vector<std::uint32_t> full;
    for (std::size_t i = 0; i < kMacroMaxEvents - 1; ++i)
        full.push_back(i % 2 ? Up(kVkA) : Down(kVkA));
    host.put(0, kCustom | 1, u"Long", full);
    model.select(0);
    model.keyMode();
    model.onKey('C', 0, 1);
    // A key insert adds two events, a press and a release, and would overflow, so it is refused
    // with TooLong and the list stays as it was.
    EXPECT_EQ(model.confirmEditor(1, 0), SaveOutcome::TooLong);
    EXPECT_EQ(model.events().size(), kMacroMaxEvents - 1);
    model.pauseMode();
    // A pause adds one event and fills the entry exactly.
    EXPECT_EQ(model.confirmEditor(1, 10), SaveOutcome::Saved);  // the 1,000th event fits
    model.pauseMode();
    // Position 3 sits between two keys, so the pause would be a new event; it is refused, and the
    // library keeps exactly the maximum.
    EXPECT_EQ(model.confirmEditor(3, 10), SaveOutcome::TooLong);
    EXPECT_EQ(Stored(host, kCustom | 1).size(), kMacroMaxEvents);
}

TEST_F(MacroPageTest, TheLastKeyEventStaysSoPageAndLibraryAgree) {
    model.select(0);  // Reload: A pressed, 30 ms, A released
    // Once the release is gone, the press is the only key event left; deleting it is refused with
    // LastKey, and the page and library keep Down(A) and the pause.
    EXPECT_EQ(model.deleteEvent(2), SaveOutcome::Saved);
    EXPECT_EQ(model.deleteEvent(0), SaveOutcome::LastKey);
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkA), Pause(30)}));
    EXPECT_EQ(Stored(host, kCustom | 1), model.events());
    // Pauses can still be deleted; the last key event cannot.
    EXPECT_EQ(model.deleteEvent(1), SaveOutcome::Saved);  // a pause may go
    EXPECT_EQ(model.deleteEvent(0), SaveOutcome::LastKey);
    // Selecting another macro and back shows what the library holds: the same.
    model.select(1);
    model.select(0);
    EXPECT_EQ(model.events(), (std::vector<std::uint32_t>{Down(kVkA)}));
    EXPECT_EQ(Stored(host, kCustom | 1), model.events());
    EXPECT_FALSE(LastKeyText(false).empty());
    EXPECT_FALSE(LastKeyText(true).empty());
}

// ---- recording ----------------------------------------------------------------------------------

TEST_F(MacroPageTest, KeysHeldWhenTheRecordingStopsAreReleased) {
    constexpr int kShift = 0x10;
    model.select(0);
    ASSERT_TRUE(model.startRecording());
    // Times are in milliseconds, and the gaps between keys become pauses: 100 to 150 gives 50, 150
    // to 200 gives 50, and 200 to 260 gives 60.
    model.onKey(kShift, 0, 100);
    model.onKey(kVkA, 0, 150);
    model.onKey(kVkA, kKeyReleasedFlag, 200);
    model.onKey(kVkB, 0, 260);
    // Keys still held at the stop get releases appended, latest press first (B, then Shift), with
    // no pause before them.
    EXPECT_EQ(model.stopRecording(), SaveOutcome::Saved);
    const std::vector<std::uint32_t> want{Down(kShift), Pause(50), Down(kVkA), Pause(50),
                                          Up(kVkA),     Pause(60), Down(kVkB), Up(kVkB),
                                          Up(kShift)};
    EXPECT_EQ(model.events(), want);
    EXPECT_EQ(Stored(host, kCustom | 1), want);
    // A recording that took no key leaves the macro as it is stored, on the page as well.
    ASSERT_TRUE(model.startRecording());
    EXPECT_TRUE(model.events().empty());
    EXPECT_EQ(model.stopRecording(), SaveOutcome::Nothing);
    EXPECT_EQ(model.events(), want);
    EXPECT_EQ(Stored(host, kCustom | 1), want);
}

TEST_F(MacroPageTest, RecordingGoesIntoTheMacroItStartedFor) {
    // With no macro selected, there is nothing to record into.
    EXPECT_FALSE(model.startRecording());  // nothing selected
    model.select(1);
    ASSERT_TRUE(model.startRecording());
    EXPECT_TRUE(model.events().empty());
    // A press at 1000 and a release at 1040 become a 40 ms pause between them.
    model.onKey(kVkA, 0, 1000);
    model.onKey(kVkA, kKeyReleasedFlag, 1040);
    // Choosing another macro stops the recording and stores it into Jump.
    EXPECT_EQ(model.select(0), SaveOutcome::Saved);
    EXPECT_FALSE(model.recording());
    EXPECT_EQ(Stored(host, kCustom | 2),
              (std::vector<std::uint32_t>{Down(kVkA), Pause(40), Up(kVkA)}));
    EXPECT_EQ(Stored(host, kCustom | 1),
              (std::vector<std::uint32_t>{Down(kVkA), Pause(30), Up(kVkA)}));
    // A key still queued after the stop is not recorded anywhere.
    EXPECT_EQ(model.onKey(kVkB, 0, 1100), KeyUse::Ignored);
    EXPECT_EQ(model.events().size(), 3u);
}

TEST_F(MacroPageTest, AGroupChangeEndsTheRecordingFirst) {
    model.select(0);
    model.startRecording();
    model.onKey(kVkB, 0, 10);
    // Changing group mid-recording first stores the held B press, with an added release, in
    // Reload.
    EXPECT_EQ(model.listGroup(1), SaveOutcome::Saved);
    EXPECT_FALSE(model.recording());
    EXPECT_EQ(Stored(host, kCustom | 1), (std::vector<std::uint32_t>{Down(kVkB), Up(kVkB)}));
    // Grenade in group 1 still holds its SetUp events.
    EXPECT_EQ(Stored(host, (1u << 24) | 5), (std::vector<std::uint32_t>{Down(kVkB), Up(kVkB)}));
    // Deleting after new and delete never reaches a stale row.
    model.listGroup(kGroupCustom);
    // After Jump is deleted and a new macro made, the recording must land in the new macro with 7
    // in its low bits and leave Reload alone.
    model.select(rowOf(kCustom | 2));
    model.deleteSelected();
    model.newMacro(7);
    model.startRecording();
    model.onKey(kVkA, 0, 20);
    model.stopRecording();
    EXPECT_EQ(Stored(host, kCustom | 1), (std::vector<std::uint32_t>{Down(kVkB), Up(kVkB)}));
    EXPECT_EQ(Stored(host, kCustom | 7), (std::vector<std::uint32_t>{Down(kVkA), Up(kVkA)}));
}

TEST_F(MacroPageTest, RecordingSwitchesCaptureOffAndTheNoPauseSwitchWorks) {
    model.select(0);
    model.keyMode();
    // Starting a recording ends key capture and hides the editor, and key mode chosen during the
    // recording does not capture.
    model.startRecording();
    EXPECT_FALSE(model.capturing());
    EXPECT_EQ(model.editorMode(), EditorMode::Hidden);
    model.keyMode();  // the editor's buttons take no keys from a recording
    EXPECT_FALSE(model.capturing());
    // noPause drops the gaps: the 490 ms between press and release leaves no pause in the stored
    // events.
    model.noPause = true;
    model.onKey(kVkA, 0, 10);
    model.onKey(kVkA, kKeyReleasedFlag, 500);
    model.stopRecording();
    EXPECT_EQ(Stored(host, kCustom | 1), (std::vector<std::uint32_t>{Down(kVkA), Up(kVkA)}));
}

}  // namespace
}  // namespace q350::pages
