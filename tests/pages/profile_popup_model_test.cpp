/*
 * Tests the model behind the popup that binds a profile slot to a program for automatic switching.
 * Each test builds a table of numbered profile slots, opens a ProfilePopupModel on one slot, edits
 * its path text and switch inside the model, and then either drops the model or calls ok with the
 * table and a store callback. The model reads the slot when built and writes only in ok, which
 * then calls the store once; whole records are compared byte by byte to prove which slots changed.
 * Control names are checked with and without the shared language table.
 */
#include "pages/profile_popup_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "base/utf.h"
#include "lang/language_table.h"

namespace q350::pages {
namespace {

// The table is zeroed with ZeroRecord before names are set, so later byte comparisons see no stray
// bytes; buttonMacroId[1][3] = 40 + i gives each slot a distinct value that the OK test checks is
// still in place.
class ProfilePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_unique<ConfigInfo>();
        ZeroRecord(*table);
        for (int i = 0; i < kSlotCount; ++i) {
            const std::string name = "Profile" + std::to_string(i + 1);
            SetField(table->slots[i].name, kTextChars, std::u16string(name.begin(), name.end()));
            table->slots[i].buttonMacroId[1][3] = 40 + i;
        }
        table->slots[0].active = 1;
    }
    // Stores the table by copying it, as the registry would, and counts the stores.
    std::function<bool()> store(bool works = true) {
        // Each call is counted; when works is false nothing is copied and false is returned, which
        // ok reports as NotSaved.
        return [this, works] {
            ++stores;
            if (works) {
                stored = std::make_unique<ConfigInfo>(*table);
            }
            return works;
        };
    }
    // memcmp compares every byte, padding included, which is why SetUp zeroes the record first.
    bool same(const ConfigInfo& a, const ConfigInfo& b) const {
        return std::memcmp(&a, &b, sizeof(ConfigInfo)) == 0;
    }

    std::unique_ptr<ConfigInfo> table;
    std::unique_ptr<ConfigInfo> stored;
    int stores = 0;
};

TEST_F(ProfilePopupTest, OpensOnWhatTheSlotHolds) {
    ASSERT_TRUE(SetAutoSwitch(table->slots[1], u"C:\\Games\\Game.exe", true));
    ASSERT_TRUE(SetAutoSwitch(table->slots[2], u"other.exe", false));
    table->slots[3].autoSwitch = 7;  // a doubtful value reads as off
    SetField(table->slots[3].autoPath, kAutoPathChars, u"odd.exe");
    std::fill(std::begin(table->slots[4].autoPath), std::end(table->slots[4].autoPath), u'x');
    table->slots[4].autoSwitch = 1;  // a path without its terminator reads as none

    // Slot 1 reads back the path and switch as set, slot 2 keeps its path with the switch off, and
    // slot 0, never set, has an empty path.
    const ProfilePopupModel bound(*table, 1);
    EXPECT_EQ(bound.profileName(), u"Profile2");
    EXPECT_EQ(bound.pathText(), u"C:\\Games\\Game.exe");
    EXPECT_TRUE(bound.switchOn());
    const ProfilePopupModel off(*table, 2);
    EXPECT_EQ(off.pathText(), u"other.exe");
    EXPECT_FALSE(off.switchOn());
    EXPECT_FALSE(ProfilePopupModel(*table, 3).switchOn());
    const ProfilePopupModel broken(*table, 4);
    EXPECT_TRUE(broken.pathText().empty());
    EXPECT_FALSE(broken.switchOn());
    EXPECT_TRUE(ProfilePopupModel(*table, 0).pathText().empty());
}

// The path is typed with blanks and quotes around it; ok trims them, stores the bare path and sets
// autoSwitch to kAutoSwitchOn. The store runs exactly once and its copy equals the table after ok.
TEST_F(ProfilePopupTest, OkWritesPathAndSwitchIntoItsSlotOnlyAndStoresTheTableOnce) {
    const auto before = std::make_unique<ConfigInfo>(*table);
    ProfilePopupModel popup(*table, 1);
    popup.setPathText(u"  \"C:\\Program Files\\Game\\game.exe\"  ");
    popup.setSwitch(true);
    // Nothing reaches the table before OK.
    EXPECT_TRUE(same(*table, *before));

    EXPECT_EQ(popup.ok(*table, store()), ProfilePopupModel::Outcome::Saved);
    EXPECT_EQ(stores, 1);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(same(*stored, *table));
    const ProfileSlot& s = table->slots[1];
    EXPECT_EQ(AutoSwitchProgram(s), u"C:\\Program Files\\Game\\game.exe");
    EXPECT_EQ(s.autoSwitch, kAutoSwitchOn);
    // The rest of the slot and the other slots are untouched.
    EXPECT_EQ(s.buttonMacroId[1][3], 41);
    EXPECT_EQ(FieldText(s.name, kTextChars), u"Profile2");
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(std::memcmp(&table->slots[i], &before->slots[i], sizeof(ProfileSlot)), 0) << i;
    }
}

// clear() empties the path and turns the switch off; ticking the switch again with no program
// still saves autoSwitch 0. Every character of autoPath must be zero afterwards, so the write
// clears the whole field, not only the start of the older, longer text.
TEST_F(ProfilePopupTest, ClearUnbindsAndAnEmptyPathNeverSwitches) {
    ASSERT_TRUE(SetAutoSwitch(table->slots[2], u"C:\\Games\\a-long-name-of-a-game.exe", true));
    ProfilePopupModel popup(*table, 2);
    popup.clear();
    EXPECT_FALSE(popup.switchOn());
    popup.setSwitch(true);  // ticked again without a program
    ASSERT_EQ(popup.ok(*table, store()), ProfilePopupModel::Outcome::Saved);
    EXPECT_EQ(table->slots[2].autoSwitch, 0);
    // The old, longer path leaves nothing behind in the field.
    for (char16_t c : table->slots[2].autoPath) {
        ASSERT_EQ(c, u'\0');
    }

    // A path of blanks is empty once trimmed, so it too leaves the switch off.
    ProfilePopupModel blanks(*table, 3);
    blanks.setPathText(u"   ");
    blanks.setSwitch(true);
    ASSERT_EQ(blanks.ok(*table, store()), ProfilePopupModel::Outcome::Saved);
    EXPECT_EQ(table->slots[3].autoSwitch, 0);
    EXPECT_TRUE(AutoPathOf(table->slots[3]).empty());
}

// An empty string from browsed, as a cancelled dialog gives, keeps the typed path and the switch;
// a chosen file replaces the path and turns the switch on. AutoPathOf returns the stored path
// whatever the switch, while AutoSwitchProgram is empty when the switch is off.
TEST_F(ProfilePopupTest, BrowseTakesTheChosenFileAndSwitchesOnACancelledDialogChangesNothing) {
    ProfilePopupModel popup(*table, 1);
    popup.setPathText(u"typed.exe");
    popup.browsed(u"");
    EXPECT_EQ(popup.pathText(), u"typed.exe");
    EXPECT_FALSE(popup.switchOn());
    popup.browsed(u"C:\\Games\\chosen.exe");
    EXPECT_EQ(popup.pathText(), u"C:\\Games\\chosen.exe");
    EXPECT_TRUE(popup.switchOn());
    // Untick after browsing: the program is kept, the switch stays off.
    popup.setSwitch(false);
    ASSERT_EQ(popup.ok(*table, store()), ProfilePopupModel::Outcome::Saved);
    EXPECT_EQ(AutoPathOf(table->slots[1]), u"C:\\Games\\chosen.exe");
    EXPECT_TRUE(AutoSwitchProgram(table->slots[1]).empty());
}

TEST_F(ProfilePopupTest, PathsUpToTheFieldFitLongerOnesWriteNothing) {
    ASSERT_TRUE(SetAutoSwitch(table->slots[1], u"old.exe", true));
    const auto before = std::make_unique<ConfigInfo>(*table);
    // Three characters for the drive and backslash plus four for .exe add 7 to the run of g's, so
    // longest has exactly kMaxProgramPathChars characters, asserted as 259.
    const std::u16string longest = u"C:\\" + std::u16string(kMaxProgramPathChars - 7, u'g') + u".exe";
    ASSERT_EQ(longest.size(), 259u);

    // One character more makes pathTooLong true, and ok returns TooLong without calling the store
    // or changing any byte of the table.
    ProfilePopupModel tooLong(*table, 1);
    tooLong.setPathText(longest + u"x");
    EXPECT_TRUE(tooLong.pathTooLong());
    EXPECT_EQ(tooLong.ok(*table, store()), ProfilePopupModel::Outcome::TooLong);
    EXPECT_EQ(stores, 0);
    EXPECT_TRUE(same(*table, *before));

    // The quotes and blanks around a path do not count.
    ProfilePopupModel fits(*table, 1);
    fits.setPathText(u" \"" + longest + u"\" ");
    fits.setSwitch(true);
    EXPECT_FALSE(fits.pathTooLong());
    ASSERT_EQ(fits.ok(*table, store()), ProfilePopupModel::Outcome::Saved);
    EXPECT_EQ(AutoSwitchProgram(table->slots[1]), longest);
    // The field has room for a terminator after the longest path, at index kMaxProgramPathChars.
    EXPECT_EQ(table->slots[1].autoPath[kMaxProgramPathChars], u'\0');
}

TEST_F(ProfilePopupTest, CancelWritesNothing) {
    const auto before = std::make_unique<ConfigInfo>(*table);
    {
        // Leaving the scope destroys the model, after which the table and the store count must be
        // as before.
        ProfilePopupModel popup(*table, 4);
        popup.browsed(u"D:\\game.exe");
        popup.setSwitch(true);
        // The popup goes without OK.
    }
    EXPECT_TRUE(same(*table, *before));
    EXPECT_EQ(stores, 0);
}

// A refused store still leaves the slot written in the table, so the choice lasts in memory while
// ok returns NotSaved and the store was called once.
TEST_F(ProfilePopupTest, AFailedStoreIsReportedAndTheChoiceHoldsForThisRun) {
    ProfilePopupModel popup(*table, 1);
    popup.setPathText(u"game.exe");
    popup.setSwitch(true);
    EXPECT_EQ(popup.ok(*table, store(false)), ProfilePopupModel::Outcome::NotSaved);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(AutoSwitchProgram(table->slots[1]), u"game.exe");
    // No way to store at all counts as not saved.
    EXPECT_EQ(popup.ok(*table, {}), ProfilePopupModel::Outcome::NotSaved);
}

// With the table cleared the model uses its own words: the popup name joins a prefix and the
// slot's name with a colon in English and a full-width colon in Chinese. In each language the nine
// controls must give nine distinct, non-empty names; once str_autopath is set, Path takes that
// word. The saved copy is assigned back at the end.
TEST_F(ProfilePopupTest, NamesSayWhoseProfileAndFollowTheTableAndTheLanguage) {
    using Control = ProfilePopupModel::Control;
    const lang::LanguageTable saved = lang::TheLanguage().table;
    lang::TheLanguage().table.clear();
    const ProfilePopupModel popup(*table, 2);
    EXPECT_EQ(popup.controlName(Control::Popup, false), u"Profile: Profile3");
    EXPECT_EQ(popup.controlName(Control::Popup, true), u"配置文件\uFF1AProfile3");
    // Without the table every control still has a name of its own in either language.
    for (bool chinese : {false, true}) {
        std::set<std::u16string> names;
        for (Control c : {Control::Popup, Control::Title, Control::Close, Control::Path,
                          Control::Browse, Control::Clear, Control::Switch, Control::Ok,
                          Control::Cancel}) {
            const std::u16string name = popup.controlName(c, chinese);
            EXPECT_FALSE(name.empty());
            names.insert(name);
        }
        EXPECT_EQ(names.size(), 9u);
    }
    lang::TheLanguage().table.set(lang::StringId::str_autopath, u"Program to follow");
    EXPECT_EQ(popup.controlName(Control::Path, false), u"Program to follow");
    lang::TheLanguage().table = saved;
}

}  // namespace
}  // namespace q350::pages
