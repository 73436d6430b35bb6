/*
 * Tests the main window model on top of a ProfileFiles built in a fresh temporary folder, covering
 * page tabs, profile tabs and the status line. The fixture runs first-run setup and the startup
 * load before it builds the model, so every test starts with an active profile already loaded. A
 * profile tab click goes through ProfileFiles, so the tests check the model's tab marks and also
 * the data that was loaded from the file. The hint tests change the global language table and put
 * the saved copy back at the end.
 */
#include "app/main_window_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "base/file_io.h"
#include "lang/language_table.h"

namespace q350::app {
namespace {

namespace fs = std::filesystem;

class MainWindowModelTest : public ::testing::Test {
protected:
    // The order of steps matters here. The Profile folder must exist before ProfileFiles is built,
    // and ensureFirstRun and startupLoad must run before the model is built. markActiveProfileTab
    // then marks the slot that startupLoad made active.
    void SetUp() override {
        std::random_device rd;
        // The random suffix gives each run its own folder, so leftovers from another run are
        // unlikely to be picked up.
        folder = fs::temp_directory_path() / ("q350-app-" + std::to_string(rd()));
        fs::create_directories(folder / "Profile");
        files = std::make_unique<ProfileFiles>(folder, store, notifier);
        files->ensureFirstRun();
        files->startupLoad();
        model = std::make_unique<MainWindowModel>(*files);
        model->markActiveProfileTab();
    }
    void TearDown() override { fs::remove_all(folder); }

    // File names count from 1 while slots count from 0. For example, writeProfile(3, 17) writes
    // Profile3.cfg, which clickProfileTab(2) then loads.
    fs::path profileFile(int n) const {
        return folder / "Profile" / ("Profile" + std::to_string(n) + ".cfg");
    }
    // Writes a profile file for slot n whose lift value tells it apart.
    void writeProfile(int n, std::int32_t lift) {
        auto p = std::make_unique<ProfileData>();
        BuildDefaults(*p, false);
        // Only the lift of mode 0 differs from the defaults, which is enough to tell which file a
        // click loaded.
        p->liftHeight[0] = lift;
        // ASSERT_TRUE in a void helper returns only from the helper; the calling test carries on
        // after the failure is recorded.
        ASSERT_TRUE(WriteFileAtomic(profileFile(n), RecordBytes(*p)));
    }
    // Tests delete this value first, so a later true result means the model wrote the table
    // itself.
    bool tableStored() const { return store.find(u"", kValueConfigInfo) != nullptr; }

    // Members are destroyed in reverse order: the model goes before files, and files goes before
    // the store and notifier that were passed to its constructor.
    fs::path folder;
    MemorySettingsStore store;
    RecordingNotifier notifier;
    std::unique_ptr<ProfileFiles> files;
    std::unique_ptr<MainWindowModel> model;
};

TEST_F(MainWindowModelTest, StartsOnTheFirstPageAndTheActiveProfile) {
    EXPECT_EQ(model->selectedPage(), 0);
    EXPECT_TRUE(model->pageTabSelected(0));
    EXPECT_EQ(model->selectedProfileTab(), files->activeSlot());
}

// The return value of clickPageTab says whether a refresh is needed. Tabs 3 and 2 give false and
// tab 1 gives true.
TEST_F(MainWindowModelTest, PageTabsShowTheirPagesAndOnlyTheFirstTwoRefresh) {
    EXPECT_FALSE(model->clickPageTab(3));  // statistics
    EXPECT_EQ(model->selectedPage(), static_cast<int>(Page::Statistics));
    EXPECT_TRUE(model->pageTabSelected(3));
    // Across all kPageCount pages, exactly one tab may be selected and exactly one page shown.
    int selectedTabs = 0, shownPages = 0;
    for (int i = 0; i < kPageCount; ++i) {
        selectedTabs += model->pageTabSelected(i) ? 1 : 0;
        shownPages += model->pageShown(i) ? 1 : 0;
    }
    EXPECT_EQ(selectedTabs, 1);
    EXPECT_EQ(shownPages, 1);

    EXPECT_FALSE(model->clickPageTab(2));
    EXPECT_EQ(model->selectedPage(), static_cast<int>(Page::Macros));
    EXPECT_TRUE(model->clickPageTab(1));
    EXPECT_EQ(model->selectedPage(), static_cast<int>(Page::Lighting));
    // Out of range: nothing changes.
    EXPECT_FALSE(model->clickPageTab(7));
    EXPECT_EQ(model->selectedPage(), static_cast<int>(Page::Lighting));
}

// Clicking tab 2 loads Profile3.cfg (lift 17) without storing the table while the window is
// visible. Once windowHidden is set, clicking tab 1 loads Profile2.cfg (lift 9) and does store the
// table.
TEST_F(MainWindowModelTest, ProfileTabLoadsItsFileAndStoresTheTableOnlyWhenHidden) {
    writeProfile(3, 17);
    // Removing the stored table means tableStored only turns true if a click writes it.
    store.deleteValue(u"", kValueConfigInfo);
    EXPECT_TRUE(model->clickProfileTab(2));
    EXPECT_EQ(files->activeSlot(), 2);
    EXPECT_EQ(files->profile().liftHeight[0], 17);
    EXPECT_TRUE(model->profileTabSelected(2));
    EXPECT_FALSE(model->profileTabSelected(0));
    EXPECT_FALSE(tableStored());

    writeProfile(2, 9);
    model->windowHidden = true;
    EXPECT_TRUE(model->clickProfileTab(1));
    EXPECT_EQ(files->profile().liftHeight[0], 9);
    EXPECT_TRUE(tableStored());
}

// The file has the right size, but its content is refused by the loader. Clicking tab 3 reads
// Profile4.cfg and fails: slot 0 stays active, its tab is marked again, and a message is shown.
TEST_F(MainWindowModelTest, FailedLoadMarksTheProfileStillInUse) {
    const std::vector<std::uint8_t> foreign(kProfileSize, 0x5A);
    ASSERT_TRUE(WriteFileAtomic(profileFile(4), foreign));
    EXPECT_FALSE(model->clickProfileTab(3));
    EXPECT_EQ(files->activeSlot(), 0);
    // The tab of the clicked, unloadable profile does not stay marked.
    EXPECT_TRUE(model->profileTabSelected(0));
    EXPECT_FALSE(model->profileTabSelected(3));
    EXPECT_FALSE(notifier.shown.empty());
}

// setHint returns whether the status text changed. For example, setHint(99) after "Third profile"
// empties the text and so still returns true.
TEST_F(MainWindowModelTest, StatusLineTakesHintsAndMovesClearIt) {
    lang::LanguageTable saved = lang::TheLanguage().table;
    lang::TheLanguage().table.set(lang::StringId::str_profile3, u"Third profile");
    // clearStatusOnMove returns false when the status text is already empty.
    EXPECT_FALSE(model->clearStatusOnMove());  // nothing to clear
    EXPECT_TRUE(model->setHint(2, false));
    EXPECT_EQ(model->statusText(), u"Third profile");
    EXPECT_FALSE(model->setHint(2, false));  // same text: no repaint needed
    EXPECT_TRUE(model->clearStatusOnMove());
    EXPECT_TRUE(model->statusText().empty());
    EXPECT_TRUE(model->setHint(2, false));
    EXPECT_TRUE(model->setHint(99, false));
    EXPECT_TRUE(model->statusText().empty());
    lang::TheLanguage().table = saved;
}

// A profile tab hint gets " - " plus the program's file name appended, cut after the last
// backslash or slash. " (off)" is added as well when the binding was set with its third argument
// false.
TEST_F(MainWindowModelTest, AProfileTabsHintNamesTheProgramItsProfileFollows) {
    lang::LanguageTable saved = lang::TheLanguage().table;
    lang::TheLanguage().table.set(lang::StringId::str_profile2, u"Second profile");
    lang::TheLanguage().table.set(lang::StringId::str_profile3, u"Third profile");
    lang::TheLanguage().table.set(lang::StringId::str_ok, u"Apply it");
    // configInfo hands back the table itself, so the bindings made here are the ones the model
    // reads.
    ConfigInfo& table = files->configInfo();
    ASSERT_TRUE(SetAutoSwitch(table.slots[1], u"C:\\Games\\Arena\\Arena.exe", true));
    ASSERT_TRUE(SetAutoSwitch(table.slots[2], u"C:/Tools/paused.exe", false));

    model->setHint(kHintProfileTabFirst + 1, false);
    EXPECT_EQ(model->statusText(), u"Second profile - Arena.exe");
    model->setHint(kHintProfileTabFirst + 2, false);
    EXPECT_EQ(model->statusText(), u"Third profile - paused.exe (off)");
    model->setHint(kHintProfileTabFirst + 0, false);  // no program: the hint as before
    EXPECT_EQ(model->statusText(), lang::Str(lang::StringId::str_profile1));
    model->setHint(kHintApply, false);  // other hints never carry a program
    EXPECT_EQ(model->statusText(), u"Apply it");
    // A binding made while the window runs shows at the next hover.
    ASSERT_TRUE(SetAutoSwitch(table.slots[0], u"first.exe", true));
    model->setHint(kHintProfileTabFirst + 0, false);
    EXPECT_NE(model->statusText().find(u"first.exe"), std::u16string::npos);
    lang::TheLanguage().table = saved;
}

}  // namespace
}  // namespace q350::app
