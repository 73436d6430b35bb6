/*
 * Tests the page model that edits one mode's pointer settings in a profile held by a fake host:
 * DPI presets and levels, report rate, lift-off height, scroll lines, pointer speed, double-click
 * speed and precision, plus the names of its controls. Each test calls the model's click, move,
 * step or typed methods and then reads either the host's profile arrays directly or the
 * PerformanceView that show() returns. Switching modes with setCurrentMode and calling show()
 * again rebuilds the view from that mode's stored slots. The naming tests set words in the shared
 * language table and put the old table back afterwards.
 */
#include "pages/performance_model.h"

#include <gtest/gtest.h>

#include "lang/language_table.h"
#include "tests/pages/fake_page_host.h"

namespace q350::pages {
namespace {

// The model is built over host, so host must be declared first to be constructed first; p() hands
// back the host's profile by reference so tests can both seed stored values and read what the
// model wrote.
class PerformanceModelTest : public ::testing::Test {
protected:
    ProfileData& p() { return host.profile(); }
    FakePageHost host;
    PerformanceModel model{host};
};

// ---- presets ----------------------------------------------------------------------------------

TEST_F(PerformanceModelTest, TickedPresetsFillTheFirstSlotsInListOrder) {
    PerformanceView v = model.show();
    // Defaults of the office mode: 1000, 1600, 1800, 2400.
    EXPECT_EQ(v.presetTicked, (std::array<bool, 10>{false, false, true, true, true, true}));
    // Unticking presets 2, 3 and 4 leaves only preset 5; clickPreset returns true for each
    // accepted change.
    for (int j : {2, 3, 4}) {
        ASSERT_TRUE(model.clickPreset(j));
    }
    EXPECT_FALSE(model.clickPreset(5));  // the last ticked preset stays
    ASSERT_TRUE(model.clickPreset(1));   // 800
    ASSERT_TRUE(model.clickPreset(6));   // 3200
    ASSERT_TRUE(model.clickPreset(5));   // 2400 off
    // Ticked presets are written in list order into the first slots, as hundreds: 800 lands in
    // slot 0 as 8 and 3200 in slot 1 as 32, on both axes, and dpiTopLevel 1 marks two slots in
    // use, counted from zero.
    EXPECT_EQ(p().dpiX[0][0], 8);
    EXPECT_EQ(p().dpiX[0][1], 32);
    EXPECT_EQ(p().dpiY[0][1], 32);
    EXPECT_EQ(p().dpiTopLevel[0], 1);
    // Another mode and back: exactly these two are ticked.
    host.setCurrentMode(2);
    model.show();
    host.setCurrentMode(0);
    v = model.show();
    EXPECT_EQ(v.presetTicked, (std::array<bool, 10>{false, true, false, false, false, false, true}));
}

// Four presets are ticked by default, so a fifth (index 9) is refused and dpiTopLevel stays 3, the
// fourth slot; indices 10 and -1 lie outside the ten presets and are refused as well.
TEST_F(PerformanceModelTest, AFifthPresetIsRefused) {
    model.show();
    EXPECT_FALSE(model.clickPreset(9));
    EXPECT_EQ(p().dpiTopLevel[0], 3);
    EXPECT_FALSE(model.clickPreset(10));
    EXPECT_FALSE(model.clickPreset(-1));
}

// A stored top level of 19 is bounded to the last level, so the 82 planted in slot 6, which would
// match the 8200 preset, is never read; a negative top level is bounded to 0, so slot 0 still
// ticks preset 2.
TEST_F(PerformanceModelTest, AStoredTopLevelOutsideTheLevelsReadsNoFurtherSlot) {
    p().dpiTopLevel[0] = 19;  // from a file written elsewhere
    p().dpiX[0][6] = 82;      // a slot beyond the levels
    PerformanceView v = model.show();
    EXPECT_FALSE(v.presetTicked[9]);
    p().dpiTopLevel[0] = -1;
    v = model.show();
    EXPECT_TRUE(v.presetTicked[2]);  // slot 0 still counts
    EXPECT_EQ(PerformanceModel::BoundedTopLevel(-1), 0);
    EXPECT_EQ(PerformanceModel::BoundedTopLevel(7), 3);
}

// ---- the slider form ----------------------------------------------------------------------------

TEST_F(PerformanceModelTest, LevelBoxesKeepOneLevelAndCountTheTopLevel) {
    // chooseForm(false) selects the slider form and stores 0 in dpiListMode. All four levels start
    // on: after levels 1 to 3 are turned off the top level reads 0. Turning level 3 back on leaves
    // two levels on, and dpiTopLevel becomes 1, so it counts the levels that are on, less one, not
    // the highest index.
    model.chooseForm(false);
    EXPECT_EQ(p().dpiListMode[0], 0);
    ASSERT_TRUE(model.clickLevel(1));
    ASSERT_TRUE(model.clickLevel(2));
    ASSERT_TRUE(model.clickLevel(3));
    EXPECT_EQ(p().dpiTopLevel[0], 0);
    EXPECT_FALSE(model.clickLevel(0));  // the last level stays on
    EXPECT_EQ(p().dpiLevelOn[0][0], 1);
    ASSERT_TRUE(model.clickLevel(3));
    EXPECT_EQ(p().dpiLevelOn[0][3], 1);
    EXPECT_EQ(p().dpiTopLevel[0], 1);
    // The preset slots are the preset form's: untouched here.
    EXPECT_EQ(p().dpiX[0][0], 10);
}

// moveDpi takes a level, true for the X axis, and a value, and writes into the slider slots, which
// start at index 10, so level 1 is slot 11. It returns true for the linked move and false once the
// axes are separate; clickXy toggles the link.
TEST_F(PerformanceModelTest, LinkedSlidersMoveTogetherSeparateOnesAlone) {
    EXPECT_TRUE(model.moveDpi(1, true, 16));
    EXPECT_EQ(p().dpiX[0][11], 16);
    EXPECT_EQ(p().dpiY[0][11], 16);
    model.clickXy();
    EXPECT_FALSE(model.moveDpi(1, true, 40));
    EXPECT_EQ(p().dpiX[0][11], 40);
    EXPECT_EQ(p().dpiY[0][11], 16);
    EXPECT_FALSE(model.moveDpi(1, false, 90));  // beyond the range
    // 90 is clamped to 82, the top of the range, and the call returns false.
    EXPECT_EQ(p().dpiY[0][11], 82);
}

// ---- report rate, lift-off, pointer ---------------------------------------------------------------

TEST_F(PerformanceModelTest, ReportRateButtonsStoreTheirCodesAndOthersShowNone) {
    // Button 2 stores code 2; a stored code 3 matches none of the buttons, so the view shows -1.
    model.clickReportRate(2);
    EXPECT_EQ(p().reportRate[0], 2);
    EXPECT_EQ(model.show().reportRateButton, 2);
    p().reportRate[0] = 3;
    EXPECT_EQ(model.show().reportRateButton, -1);
}

// The default height is 16 and steps are clamped to 0..30, so forty steps either way end at a
// bound; typedLift takes an optional value.
TEST_F(PerformanceModelTest, LiftStepsGoDownToZeroAndUpToThirty) {
    model.show();
    EXPECT_EQ(model.liftValue(), 16);
    model.stepLift(-1);
    EXPECT_EQ(p().liftHeight[0], 15);
    for (int i = 0; i < 40; ++i) model.stepLift(-1);
    EXPECT_EQ(p().liftHeight[0], 0);
    for (int i = 0; i < 40; ++i) model.stepLift(1);
    EXPECT_EQ(p().liftHeight[0], 30);
    model.typedLift(std::nullopt);  // a box that cannot be read changes nothing
    EXPECT_EQ(p().liftHeight[0], 30);
    model.typedLift(7);
    EXPECT_EQ(p().liftHeight[0], 7);
}

// Stepping from the default 3 gives 4. Choosing one screen stores the kScrollOneScreen marker in
// scrollLines, yet show() still reports 4 lines and chooseLines writes that 4 back, so the model
// keeps the number apart from the stored value. Steps stop at 10.
TEST_F(PerformanceModelTest, OneScreenKeepsTheLinesNumberForLater) {
    model.show();
    model.stepLines(1);
    EXPECT_EQ(p().scrollLines[0], 4);
    model.chooseScreen();
    EXPECT_EQ(p().scrollLines[0], kScrollOneScreen);
    PerformanceView v = model.show();
    EXPECT_TRUE(v.screenChoice);
    EXPECT_EQ(v.lines, 4);
    model.typedLines(std::nullopt);
    EXPECT_EQ(p().scrollLines[0], kScrollOneScreen);
    model.chooseLines();
    EXPECT_EQ(p().scrollLines[0], 4);
    for (int i = 0; i < 20; ++i) model.stepLines(1);
    EXPECT_EQ(p().scrollLines[0], 10);
}

// Pointer speed is clamped to 20 at the top and double-click speed to 1 at the bottom;
// clickPrecision toggles enhancePrecision from its default on to 0, while mode 1 keeps its default
// speed 10 and precision on.
TEST_F(PerformanceModelTest, PointerSettingsStayInTheirRanges) {
    model.movePointerSpeed(25);
    EXPECT_EQ(p().pointerSpeed[0], 20);
    model.moveDoubleClick(0);
    EXPECT_EQ(p().doubleClickSpeed[0], 1);
    model.clickPrecision();
    EXPECT_EQ(p().enhancePrecision[0], 0);
    EXPECT_FALSE(model.show().precision);
    // Each mode keeps its own.
    host.setCurrentMode(1);
    EXPECT_EQ(p().pointerSpeed[1], 10);
    EXPECT_TRUE(model.show().precision);
}

// Names read from a table holding the words the program ships with.
class PerformanceNames : public ::testing::Test {
protected:
    // The whole table is copied here and assigned back in TearDown, so the two words set for these
    // tests do not stay in the shared language object for later tests.
    void SetUp() override {
        saved = lang::TheLanguage().table;
        lang::TheLanguage().table.set(lang::StringId::str_level3, u"Level 3");
        lang::TheLanguage().table.set(lang::StringId::str_rate, u"Report rate");
    }
    void TearDown() override { lang::TheLanguage().table = saved; }
    lang::LanguageTable saved;
};

TEST_F(PerformanceNames, ControlsCarryTheirLevelAxisRateOrPreset) {
    using C = PerformanceControl;
    // Level names use the index plus one, so index 2 reads as Level 3, with the axis letter
    // appended for DpiX and DpiY. Report rate index 0 names 1000 Hz and index 3 names 125 Hz; the
    // bool chooses the language, and PresetForm's name differs between the two.
    EXPECT_EQ(PerformanceControlName(C::DpiX, 2, false), u"Level 3 X");
    EXPECT_EQ(PerformanceControlName(C::DpiY, 2, false), u"Level 3 Y");
    EXPECT_EQ(PerformanceControlName(C::Level, 2, false), u"Level 3");
    EXPECT_EQ(PerformanceControlName(C::ReportRate, 0, false), u"Report rate 1000 Hz");
    EXPECT_EQ(PerformanceControlName(C::ReportRate, 3, false), u"Report rate 125 Hz");
    EXPECT_EQ(PerformanceControlName(C::Preset, 0, false), u"400 DPI");
    EXPECT_EQ(PerformanceControlName(C::Preset, kPresetCount - 1, false), u"8200 DPI");
    EXPECT_NE(PerformanceControlName(C::PresetForm, 0, true),
              PerformanceControlName(C::PresetForm, 0, false));
    // For each indexed control an index below zero or at its count gives an empty name.
    for (C c : {C::DpiX, C::Level, C::ReportRate, C::Preset}) {
        EXPECT_EQ(PerformanceControlName(c, -1, false), u"");
    }
    EXPECT_EQ(PerformanceControlName(C::DpiY, kDpiLevels, false), u"");
    EXPECT_EQ(PerformanceControlName(C::ReportRate, kReportRateCount, false), u"");
    EXPECT_EQ(PerformanceControlName(C::Preset, kPresetCount, false), u"");
}

}  // namespace
}  // namespace q350::pages
