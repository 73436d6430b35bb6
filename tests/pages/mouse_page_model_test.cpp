/*
 * Checks how MousePageModel writes a panel choice into the host's profile record for the current
 * mode, with FakePageHost supplying the profile, config slots, macro library, language flag and
 * pending macro ids. Every edit goes through apply(button, PanelResult), which either refuses or
 * writes the button's function, its word or macro id, and its label. The click rule refuses any
 * edit that would leave a mode with no Click button. Other tests cover pending and slot macro ids,
 * label selection per mode, and the names given to screen readers.
 */
#include "pages/mouse_page_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/utf.h"
#include "config/function_catalog.h"
#include "config/key_tables.h"
#include "tests/pages/fake_page_host.h"

namespace q350::pages {
namespace {

// Reads the label only up to kTextChars, so a field with no terminator still gives a bounded
// string.
std::u16string Label(const ButtonAssignment& b) { return FieldText(b.label, kTextChars); }

// Only value is set and kind keeps its default, which the tests below use as a plain function
// pick; for example, Basic(fn::kRight) makes the button's function fn::kRight.
PanelResult Basic(std::int32_t code) {
    PanelResult r;
    r.value = code;
    return r;
}

class MousePageModelTest : public ::testing::Test {
protected:
    // Indexes by the host's current mode, so after setCurrentMode the same button number reaches a
    // different record.
    ButtonAssignment& button(int k) { return host.profile().buttons[host.currentMode()][k]; }
    FakePageHost host;
    // Declared after host so that host is built first, since the model is constructed with it.
    MousePageModel model{host};
};

// ---- the click rule ------------------------------------------------------------------------------

TEST_F(MousePageModelTest, TheOnlyClickButtonCannotLoseClickAndTheRecordStaysUntouched) {
    // A full copy is compared byte for byte below, so the check fails if a refused edit writes any
    // field at all, even partly.
    auto before = std::make_unique<ProfileData>(host.profile());
    EXPECT_EQ(model.apply(0, Basic(fn::kRight)), EditOutcome::Refused);
    PanelResult combo;
    combo.kind = kResultCombo;
    combo.value = 0x06020002;
    // The rule holds for a key combination too, not just for basic functions.
    EXPECT_EQ(model.apply(0, combo), EditOutcome::Refused);
    EXPECT_EQ(std::memcmp(before.get(), &host.profile(), sizeof(ProfileData)), 0);
    EXPECT_EQ(model.clickRuleText(), kClickRuleText);
    host.chinese_ = true;
    EXPECT_EQ(model.clickRuleText(), kClickRuleTextChinese);
}

TEST_F(MousePageModelTest, ClickMayMoveOnceAnotherButtonHoldsIt) {
    // Button 0 already holds Click, so picking Click again leaves the mode's Click count unchanged
    // and is allowed.
    EXPECT_EQ(model.apply(0, Basic(fn::kLeft)), EditOutcome::Applied);  // Click again: fine
    EXPECT_EQ(model.apply(3, Basic(fn::kLeft)), EditOutcome::Applied);
    // Button 3 now also holds Click, so button 0 may give it up.
    EXPECT_EQ(model.apply(0, Basic(fn::kRight)), EditOutcome::Applied);
    EXPECT_EQ(button(0).function, fn::kRight);
    // Now button 3 is the only Click button of the mode.
    EXPECT_EQ(model.apply(3, Basic(fn::kMiddle)), EditOutcome::Refused);
    // Other modes keep their own Click buttons.
    host.setCurrentMode(1);
    EXPECT_EQ(model.apply(3, Basic(fn::kMiddle)), EditOutcome::Applied);
}

TEST_F(MousePageModelTest, RestoreOfTheClickButtonIsAcceptedAndClearsItsMacroInActiveSlotsOnly) {
    // Slot 0 is active and slot 2 is not, which shows that the clearing checks whether a slot is
    // active.
    host.configInfo().slots[0].buttonMacroId[0][0] = 77;
    host.configInfo().slots[2].buttonMacroId[0][0] = 78;  // not active
    PanelResult r = Basic(kDefaultButtonCodes[0][0]);
    r.restored = true;
    EXPECT_EQ(model.apply(0, r), EditOutcome::Applied);
    EXPECT_EQ(button(0).function, fn::kLeft);
    EXPECT_EQ(Label(button(0)), FunctionName(fn::kLeft, false));
    // A restore clears the button's macro id in the active slot and leaves the inactive slot as it
    // was.
    EXPECT_EQ(host.configInfo().slots[0].buttonMacroId[0][0], 0);
    EXPECT_EQ(host.configInfo().slots[2].buttonMacroId[0][0], 78);
}

TEST_F(MousePageModelTest, ARefusedRestoreKeepsTheSlotsMacroId) {
    // Button 3 holds the only Click; restoring it to its default (wheel up) is refused.
    ASSERT_EQ(model.apply(3, Basic(fn::kLeft)), EditOutcome::Applied);
    ASSERT_EQ(model.apply(0, Basic(fn::kRight)), EditOutcome::Applied);
    host.configInfo().slots[0].buttonMacroId[0][3] = 12;
    PanelResult r = Basic(kDefaultButtonCodes[0][3]);
    r.restored = true;
    // The click rule is checked before the slot's macro id would be cleared, so nothing changes on
    // refusal.
    EXPECT_EQ(model.apply(3, r), EditOutcome::Refused);
    EXPECT_EQ(host.configInfo().slots[0].buttonMacroId[0][3], 12);
    EXPECT_EQ(button(3).function, fn::kLeft);
}

// ---- what each kind writes -----------------------------------------------------------------------

TEST_F(MousePageModelTest, KeyCombinationStoresWordLabelAndShowsTheLabelAsChanged) {
    // A pending id is set first to show that choosing a combination takes it away.
    host.pendingMacroId(0, 5) = 99;
    PanelResult r;
    r.kind = kResultCombo;
    r.value = 0x06020002;
    ASSERT_EQ(model.apply(5, r), EditOutcome::Applied);
    EXPECT_EQ(button(5).function, fn::kKeyCombo);
    EXPECT_EQ(button(5).keyWord, 0x06020002u);
    EXPECT_EQ(Label(button(5)), u"Ctrl + C");
    EXPECT_EQ(host.pendingMacroId(0, 5), 0);
    // Only the edited button's label is marked as changed.
    EXPECT_TRUE(model.labelSelected(5));
    EXPECT_FALSE(model.labelSelected(4));
}

TEST_F(MousePageModelTest, MacroTakesTheLibraryNameAndBecomesPending) {
    // The macro is placed at entry 3 and looked up by its id, not by its index.
    PutMacro(host.macros(), 3, 0x15000002, u"Reload");
    PanelResult r;
    r.kind = kResultMacro;
    r.value = 0x15000002;
    ASSERT_EQ(model.apply(7, r), EditOutcome::Applied);
    EXPECT_EQ(button(7).function, fn::kMacro);
    EXPECT_EQ(button(7).macroId, 0x15000002);
    EXPECT_EQ(host.pendingMacroId(0, 7), 0x15000002);
    EXPECT_EQ(Label(button(7)), u"Reload");
    // A later basic function takes the pending id away again.
    ASSERT_EQ(model.apply(7, Basic(fn::kBack)), EditOutcome::Applied);
    EXPECT_EQ(host.pendingMacroId(0, 7), 0);
}

TEST_F(MousePageModelTest, MacroNamesAreReadWithinTheirFieldAndUnusedEntriesAreNoMacros) {
    // A name of full length fills the field, and entry 1's first character is set, so the lookup
    // must stop at kMacroNameChars.
    const std::u16string full(kMacroNameChars, u'x');  // no terminator in the field
    PutMacro(host.macros(), 0, 9, full);
    MacroRecord& after = host.macros().entry(1);
    after.macroName[0] = u'!';  // what follows the field must not leak in
    EXPECT_EQ(model.macroName(9), full.substr(0, kMacroNameChars));
    MacroRecord& freeEntry = host.macros().entry(5);
    // Setting only an id and a name leaves the entry unused, so the lookup gives an empty name and
    // the assigned button gets an empty label.
    freeEntry.id = 31;
    SetField(freeEntry.macroName, kMacroNameChars, u"Ghost");
    EXPECT_EQ(model.macroName(31), u"");
    PanelResult r;
    r.kind = kResultMacro;
    r.value = 31;
    ASSERT_EQ(model.apply(4, r), EditOutcome::Applied);
    EXPECT_EQ(Label(button(4)), u"");
}

TEST_F(MousePageModelTest, AdvancedFunctionStoresWordAndPathAsLabel) {
    PanelResult r;
    r.kind = kResultAdvanced;
    r.value = 0x07C20004;
    // The path becomes both the stored path and the shown label.
    r.path = u"C:\\Games\\launcher.exe";
    ASSERT_EQ(model.apply(7, r), EditOutcome::Applied);
    EXPECT_EQ(button(7).function, fn::kAdvanced);
    EXPECT_EQ(button(7).actionWord, 0x07C20004u);
    EXPECT_EQ(FieldText(button(7).path, kTextChars), r.path);
    EXPECT_EQ(Label(button(7)), r.path);
}

TEST_F(MousePageModelTest, DisableAndBasicFunctionsTakeTheirNamesInTheCurrentLanguage) {
    PanelResult off;
    off.kind = kResultDisable;
    off.value = 7;
    ASSERT_EQ(model.apply(6, off), EditOutcome::Applied);
    EXPECT_EQ(button(6).function, fn::kDisabled);
    EXPECT_EQ(Label(button(6)), FunctionName(fn::kDisabled, false));
    // The language is read when apply runs, so the label keeps the language that was current then.
    host.chinese_ = true;
    ASSERT_EQ(model.apply(8, Basic(fn::kDoubleClick)), EditOutcome::Applied);
    EXPECT_EQ(Label(button(8)), FunctionName(fn::kDoubleClick, true));
}

TEST_F(MousePageModelTest, LabelsFollowTheCurrentMode) {
    ASSERT_EQ(model.apply(9, Basic(fn::kBack)), EditOutcome::Applied);
    EXPECT_TRUE(model.labelSelected(9));
    // Label selection is kept per mode, so button 9 shows as changed only in mode 0.
    host.setCurrentMode(2);
    EXPECT_FALSE(model.labelSelected(9));
    host.setCurrentMode(0);
    EXPECT_TRUE(model.labelSelected(9));
}

// ---- names for screen readers -----------------------------------------------------------------

TEST_F(MousePageModelTest, LabelsAreNamedByButtonAndFunctionOfTheCurrentMode) {
    SetField(button(9).label, kTextChars, u"Ctrl + C");
    EXPECT_EQ(model.labelName(9), u"Side 1: Ctrl + C");
    host.setCurrentMode(1);
    // Mode 1's record was never given this label.
    EXPECT_NE(model.labelName(9), u"Side 1: Ctrl + C");  // another mode, another record
    // A built-in function name shows in the language shown, whatever language wrote it.
    BuildDefaults(host.profile(), true);
    host.setCurrentMode(0);
    // For a built-in function the name is rebuilt from its code in the language shown, not taken
    // from the stored label.
    EXPECT_EQ(model.labelName(0), u"Left: Click");
    host.chinese_ = true;
    EXPECT_EQ(model.labelName(0), u"左键：单击");
    // Indices out of range give an empty string and do not read past the button array.
    EXPECT_EQ(model.labelName(kButtonCount), u"");
    EXPECT_EQ(model.labelName(-1), u"");
}

}  // namespace
}  // namespace q350::pages
