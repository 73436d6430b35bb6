/*
 * Tests the button-setting panel model, its tabs, the disable-key box, OK and Restore, together
 * with ComboCapture, which turns key events into a combination of modifier toggles and one key,
 * and the names given to each control for screen readers. The panel model holds no sub-panels: ok
 * receives a SubPanels set of callbacks and takes the result from the one tab in view, while
 * selectTab and clickDisable return a Hook telling the caller to start, stop or leave key
 * delivery. Key events arrive as a key code and a flag byte, and the tests pin down which flag
 * values flip the modifier toggles. The naming test sets words in the shared language table and
 * restores it afterwards.
 */
#include "pages/setting_panel_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/function_catalog.h"
#include "config/key_tables.h"
#include "lang/language_table.h"
#include "pages/assign_panels_model.h"

namespace q350::pages {
namespace {

// Flag bytes for key events: 0x00 counts as a press and 0x80 as a release.
constexpr std::uint32_t kPress = 0x00;
constexpr std::uint32_t kRelease = 0x80;

using Hook = SettingPanelModel::Hook;

// Builds the callbacks ok may call: basic returns the code of a fixed row, combo reads the given
// capture by reference, so the capture must outlive the returned panels, macro returns a fixed
// macro set result and advanced an empty result.
SettingPanelModel::SubPanels Panels(ComboCapture& combo, int basicRow) {
    SettingPanelModel::SubPanels p;
    p.basic = [basicRow] {
        PanelResult r;
        r.value = BasicCodeOfRow(basicRow);
        return r;
    };
    p.combo = [&combo] { return combo.result(); };
    p.macro = [] { return MacroSetResult(0x15000001u); };
    p.advanced = [] { return PanelResult{}; };
    return p;
}

// ---- key capture ---------------------------------------------------------------------------------

TEST(ComboCapture, CtrlThenCGivesTheModifiedWord) {
    // Pressing left Ctrl flips the Ctrl toggle and reports Modifier; its release reports None, and
    // the C press then sets the key.
    ComboCapture c;
    EXPECT_EQ(c.onKeyEvent(0xA2, kPress), ComboCapture::Change::Modifier);  // left Ctrl
    EXPECT_EQ(c.onKeyEvent(0xA2, kRelease), ComboCapture::Change::None);
    EXPECT_EQ(c.onKeyEvent('C', kPress), ComboCapture::Change::Key);
    const PanelResult r = c.result();
    EXPECT_EQ(r.kind, kResultCombo);
    EXPECT_EQ(static_cast<std::uint32_t>(r.value), 0x06020002u);
}

// Each press flips its modifier's toggle, so a Ctrl press followed by a right Ctrl press with flag
// 0x01 leaves Ctrl off before C is pressed, and the word differs from the Ctrl+C one above.
TEST(ComboCapture, APressFlipsTheToggleSoCtrlTwiceIsOff) {
    ComboCapture c;
    c.onKeyEvent(0x11, kPress);
    c.onKeyEvent(0xA3, 0x01);  // right Ctrl, extended: the same toggle
    EXPECT_FALSE(c.isOn(ComboCapture::kCtrl));
    c.onKeyEvent('C', kPress);
    EXPECT_EQ(static_cast<std::uint32_t>(c.result().value), 0x00060000u);
}

// Flags 0x00, 0x01 and 0x20 count as presses and flip a toggle; 0x81 and 0x02 do not, so Shift
// stays off. A Win key press and a direct toggle() call each flip the Win toggle.
TEST(ComboCapture, OnlyPressFlagsFlipModifiers) {
    ComboCapture c;
    c.onKeyEvent(0xA4, 0x20);  // Alt pressed while Alt is held
    EXPECT_TRUE(c.isOn(ComboCapture::kAlt));
    c.onKeyEvent(0x10, 0x81);  // a release with the extended bit
    c.onKeyEvent(0x10, 0x02);  // an unknown flag byte
    EXPECT_FALSE(c.isOn(ComboCapture::kShift));
    c.onKeyEvent(0x5C, kPress);
    EXPECT_TRUE(c.isOn(ComboCapture::kWin));
    c.toggle(ComboCapture::kWin);  // a click on the toggle
    EXPECT_FALSE(c.isOn(ComboCapture::kWin));
}

// A Shift press just before leaving is treated as part of Shift+Tab: leaveByTab restores the Shift
// toggle and returns true, while Ctrl and C, captured earlier, keep the combination word
// unchanged.
TEST(ComboCapture, LeavingByShiftTabUndoesOnlyTheShiftHeldForIt) {
    ComboCapture c;
    c.onKeyEvent(0xA2, kPress);  // Ctrl pressed and released: part of the combination
    c.onKeyEvent(0xA2, kRelease);
    c.onKeyEvent('C', kPress);
    c.onKeyEvent(0xA0, kPress);  // Shift held for Shift+Tab
    EXPECT_TRUE(c.isOn(ComboCapture::kShift));
    EXPECT_TRUE(c.leaveByTab());
    EXPECT_FALSE(c.isOn(ComboCapture::kShift));
    EXPECT_TRUE(c.isOn(ComboCapture::kCtrl));
    EXPECT_EQ(static_cast<std::uint32_t>(c.result().value), 0x06020002u);
    // Its release after the Tab changes nothing; a plain Tab undoes nothing.
    c.onKeyEvent(0xA0, kRelease);
    // With no Shift press pending, leaveByTab returns false and changes nothing.
    EXPECT_FALSE(c.leaveByTab());
    EXPECT_FALSE(c.isOn(ComboCapture::kShift));
    // A held key's repeats flip it back and forth; the Tab leaves it as before the first press.
    c.onKeyEvent(0x10, kPress);
    c.onKeyEvent(0x10, kPress);
    c.onKeyEvent(0x10, kPress);
    EXPECT_TRUE(c.isOn(ComboCapture::kShift));
    c.leaveByTab();
    EXPECT_FALSE(c.isOn(ComboCapture::kShift));
}

// A release leaves the key in place and a press of another key replaces it; a capture that saw no
// events gives value 0.
TEST(ComboCapture, AReleaseKeepsTheKeyAndAnotherKeyReplacesIt) {
    ComboCapture c;
    c.onKeyEvent('A', kPress);
    c.onKeyEvent('A', kRelease);
    EXPECT_EQ(c.key(), 'A');
    c.onKeyEvent(0x70, kPress);  // F1
    EXPECT_EQ(c.key(), 0x70);
    EXPECT_EQ(ComboCapture{}.result().value, 0);  // nothing captured: no value
}

// ---- tabs, OK and Restore ------------------------------------------------------------------------

TEST(SettingPanelModel, KeyDeliveryRunsOnlyOnTheKeyCombinationTab) {
    // The constructor takes a button index and a mode. Choosing the combination tab returns Start
    // and moving to another returns Stop, and the tab buttons and panels follow the choice.
    SettingPanelModel m(5, 0);
    EXPECT_EQ(m.selectTab(kTabCombo), Hook::Start);
    EXPECT_TRUE(m.tabButtonSet(kTabCombo));
    EXPECT_EQ(m.selectTab(kTabBasic), Hook::Stop);
    EXPECT_TRUE(m.panelShown(kTabBasic));
    EXPECT_FALSE(m.panelShown(kTabCombo));
    EXPECT_EQ(m.selectTab(kTabCombo), Hook::Start);
}

// With the combination tab in view and nothing captured, ok gives a result that EndsWithOk
// rejects, so the panel ends as cancelled.
TEST(SettingPanelModel, OkAtOnceOnTheKeyTabCancels) {
    SettingPanelModel m(5, 0);
    m.selectTab(kTabCombo);
    ComboCapture c;
    const PanelResult r = m.ok(Panels(c, kBasicRowCount - 1));
    EXPECT_FALSE(SettingPanelModel::EndsWithOk(r));
}

// While the disable box is ticked every tab button is cleared and every panel hidden, selectTab
// returns Unchanged and leaves the tab, and ok returns kResultDisable with value 7 instead of the
// basic row's code. Clearing the box returns Stop and shows the combination tab again.
TEST(SettingPanelModel, DisableKeyHidesEverythingAndWinsOverEveryTab) {
    SettingPanelModel m(2, 0);
    m.selectTab(kTabBasic);
    EXPECT_EQ(m.clickDisable(), Hook::Unchanged);
    for (int t = kTabCombo; t <= kTabAdvanced; ++t) {
        EXPECT_FALSE(m.tabButtonSet(t));
        EXPECT_FALSE(m.panelShown(t));
    }
    EXPECT_EQ(m.selectTab(kTabMacro), Hook::Unchanged);
    EXPECT_EQ(m.tab(), kTabBasic);  // left as it was
    ComboCapture c;
    const PanelResult r = m.ok(Panels(c, 3));
    EXPECT_EQ(r.value, 7);
    EXPECT_EQ(r.kind, kResultDisable);
    // Clearing the box shows the key tab again without starting delivery.
    EXPECT_EQ(m.clickDisable(), Hook::Stop);
    EXPECT_TRUE(m.tabButtonSet(kTabCombo));
    EXPECT_TRUE(m.panelShown(kTabCombo));
}

// ok calls only the callback of the tab in view: the basic tab gives its row's code, 152, the
// macro tab the macro set result, and the advanced tab's empty result does not end with OK.
TEST(SettingPanelModel, OkTakesTheVisibleSubPanelsResult) {
    SettingPanelModel m(1, 0);
    ComboCapture c;
    m.selectTab(kTabBasic);
    EXPECT_EQ(m.ok(Panels(c, kBasicRowCount - 1)).value, 152);  // the last row, selected at open
    m.selectTab(kTabMacro);
    const PanelResult macro = m.ok(Panels(c, 0));
    EXPECT_EQ(macro.kind, kResultMacro);
    EXPECT_EQ(static_cast<std::uint32_t>(macro.value), 0x15000001u);
    m.selectTab(kTabAdvanced);
    EXPECT_FALSE(SettingPanelModel::EndsWithOk(m.ok(Panels(c, 0))));
}

// restore ignores the tabs and returns the table default for this button in this mode, marked as a
// basic result with restored set, which EndsWithOk accepts, for every mode.
TEST(SettingPanelModel, RestoreGivesTheDefaultOfTheButtonInTheMode) {
    for (int mode = 0; mode < kModeCount; ++mode) {
        const PanelResult r = SettingPanelModel(5, mode).restore();
        EXPECT_EQ(r.value, kDefaultButtonCodes[mode][5]);
        EXPECT_EQ(r.kind, kResultBasic);
        EXPECT_TRUE(r.restored);
        EXPECT_TRUE(SettingPanelModel::EndsWithOk(r));
    }
}

TEST(BasicRows, RowsDoWhatTheirTextsSay) {
    // Rows 9, 10 and 11 must pair the left, middle and right texts with the matching function
    // codes; a row index outside 0..kBasicRowCount-1 gives 0.
    EXPECT_EQ(kBasicRows[10].text, lang::StringId::str_mousemiddle);
    EXPECT_EQ(BasicCodeOfRow(10), fn::kMiddle);
    EXPECT_EQ(kBasicRows[11].text, lang::StringId::str_mouseright);
    EXPECT_EQ(BasicCodeOfRow(11), fn::kRight);
    EXPECT_EQ(BasicCodeOfRow(9), fn::kLeft);
    EXPECT_EQ(BasicCodeOfRow(-1), 0);
    EXPECT_EQ(BasicCodeOfRow(kBasicRowCount), 0);
    // Every row offers a function the catalogue can name.
    for (const BasicRow& row : kBasicRows) {
        EXPECT_FALSE(FunctionName(row.code, false).empty()) << row.code;
    }
}

// ---- names for screen readers ---------------------------------------------------------------------

// The names of every control one tab shows together with the panel's own, which a reader must be
// able to tell apart.
std::set<std::u16string> NamesOnTab(int tab, bool chinese, std::size_t& count) {
    // Collects the panel-wide controls, every tab button, then the controls of the given tab,
    // three per advanced row; count records every name, empty or not, while the set keeps only
    // distinct non-empty ones, so the two sizes match only when no name is empty or repeated.
    std::vector<std::u16string> names = {
        PanelControlName(PanelControl::Panel, 0, chinese),
        PanelControlName(PanelControl::DisableKey, 0, chinese),
        PanelControlName(PanelControl::Ok, 0, chinese),
        PanelControlName(PanelControl::Restore, 0, chinese),
        PanelControlName(PanelControl::Close, 0, chinese)};
    for (int t = kTabCombo; t <= kTabAdvanced; ++t) {
        names.push_back(PanelControlName(PanelControl::Tab, t, chinese));
    }
    if (tab == kTabCombo) {
        for (int m = 0; m < ComboCapture::kModifierCount; ++m) {
            names.push_back(PanelControlName(PanelControl::Modifier, m, chinese));
        }
        names.push_back(PanelControlName(PanelControl::KeyBox, 0, chinese));
    } else if (tab == kTabMacro) {
        names.push_back(PanelControlName(PanelControl::GameList, 0, chinese));
        names.push_back(PanelControlName(PanelControl::MacroList, 0, chinese));
    } else if (tab == kTabAdvanced) {
        for (int row = 0; row < kAdvancedRowCount; ++row) {
            for (PanelControl c : {PanelControl::AdvancedChoice, PanelControl::AdvancedPath,
                                   PanelControl::AdvancedBrowse}) {
                names.push_back(PanelControlName(c, row, chinese));
            }
        }
    }
    count = names.size();
    std::set<std::u16string> distinct;
    for (const std::u16string& n : names) {
        if (!n.empty()) {
            distinct.insert(n);
        }
    }
    return distinct;
}

TEST(PanelControlNames, EveryControlOfATabHasItsOwnNameWithOrWithoutTheLanguageTable) {
    const lang::LanguageTable saved = lang::TheLanguage().table;
    // Each pass clears the table first, so the fallback pass and the pass with three words set
    // both run in both languages on every tab.
    for (bool withTable : {false, true}) {
        lang::TheLanguage().table.clear();
        if (withTable) {
            lang::TheLanguage().table.set(lang::StringId::str_combokey, u"Key combination");
            lang::TheLanguage().table.set(lang::StringId::str_advanced_exe, u"Run program");
            lang::TheLanguage().table.set(lang::StringId::str_win, u"Windows key");
        }
        for (bool chinese : {false, true}) {
            for (int tab = kTabCombo; tab <= kTabAdvanced; ++tab) {
                SCOPED_TRACE(testing::Message() << "tab " << tab << (chinese ? " zh" : " en")
                                                << (withTable ? " table" : " no table"));
                std::size_t count = 0;
                EXPECT_EQ(NamesOnTab(tab, chinese, count).size(), count)
                    << "a name is empty or said twice";
            }
        }
    }
    // The table's words win; the language decides the panel's own words.
    EXPECT_EQ(PanelControlName(PanelControl::Tab, kTabCombo, false), u"Key combination");
    // Advanced row controls join the row's table word with the panel's own word, ordered by
    // language: Browse and a colon before it in English, a full-width colon and the Chinese word
    // after it.
    EXPECT_EQ(PanelControlName(PanelControl::AdvancedBrowse, 1, false), u"Browse: Run program");
    EXPECT_EQ(PanelControlName(PanelControl::AdvancedPath, 1, true), u"Run program\uFF1A路径");
    EXPECT_EQ(PanelControlName(PanelControl::Modifier, ComboCapture::kWin, false), u"Windows key");
    EXPECT_NE(PanelControlName(PanelControl::KeyBox, 0, true),
              PanelControlName(PanelControl::KeyBox, 0, false));
    // Indexes outside the panel name nothing rather than something else.
    EXPECT_EQ(PanelControlName(PanelControl::Tab, kTabNone, false), u"");
    EXPECT_EQ(PanelControlName(PanelControl::Tab, kTabAdvanced + 1, false), u"");
    EXPECT_EQ(PanelControlName(PanelControl::Modifier, ComboCapture::kModifierCount, false), u"");
    EXPECT_EQ(PanelControlName(PanelControl::AdvancedChoice, kAdvancedRowCount, false), u"");
    EXPECT_EQ(PanelControlName(PanelControl::AdvancedBrowse, -1, true), u"");
    // Puts back the table copied at the start so later tests see the original words.
    lang::TheLanguage().table = saved;
}

}  // namespace
}  // namespace q350::pages
