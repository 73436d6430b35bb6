#pragma once

// The performance half of the mouse page without its window: DPI levels from ten presets or from
// four pairs of sliders, X and Y linked or separate, the report rate, the lift-off value and the
// Windows pointer settings of the current mode, as the controls show and change them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/limits.h"
#include "pages/page_host.h"

namespace q350::pages {

// The presets (kDpiPresets) and the ranges of the controls come from config/limits.h.
inline constexpr int kPresetCount = static_cast<int>(kDpiPresets.size());
inline constexpr int kMaxTicked = 4;
inline constexpr int kReportRateCount = static_cast<int>(kReportRateCodes.size());

// What the controls show for the current mode.
struct PerformanceView {
    int reportRateButton = -1;  // 0..3 for 8, 4, 2, 1; -1 for any other stored value
    bool xySeparate = false;
    bool precision = false;
    bool presetForm = true;  // else the slider form
    std::array<bool, kPresetCount> presetTicked{};
    std::array<bool, 4> levelOn{};
    std::array<int, 4> sliderX{};
    std::array<int, 4> sliderY{};
    int lift = 0;  // slider and value box
    int pointerSpeed = 0;
    int doubleClick = 0;
    bool screenChoice = false;  // else the lines choice
    int lines = 0;              // the lines box
};

// The performance controls as a screen reader names them.
enum class PerformanceControl {
    PresetForm, SliderForm, XySeparate, Preset, Level, DpiX, DpiY, ReportRate,
    Lift, LiftBox, LiftUp, LiftDown, PointerSpeed, Precision,
    LinesChoice, LinesBox, LinesUp, LinesDown, ScreenChoice, DoubleClickSpeed, DoubleClickTest,
};
// The name of a control (index: the preset, level or report rate) in the current language: the
// language table's words where it has them, the page picture's own words otherwise, with values
// ("Level 3 X", "Report rate 1000 Hz", "800 DPI"). Empty for an index out of range.
std::u16string PerformanceControlName(PerformanceControl control, int index, bool chinese);

class PerformanceModel {
public:
    explicit PerformanceModel(PageHost& host) : host_(host) {}

    // The view of the record for the current mode; also takes the two box values from it (the
    // lines box keeps its last number while one screen at a time is stored).
    PerformanceView show();

    // Preset j (0..9): ticks or unticks it, keeping one to four ticked; then recounts. False when
    // it was refused.
    bool clickPreset(int j);
    // Level box j (0..3): the same for the slider form's levels.
    bool clickLevel(int j);
    // The preset or the slider form.
    void chooseForm(bool presetForm);
    void clickXy();
    // Report-rate button k (0..3): stores 8, 4, 2 or 1.
    void clickReportRate(int k);
    void clickPrecision();
    void chooseLines();
    void chooseScreen();
    // Lift + (1) or - (-1), between 0 and 30; lines + or -, between 0 and 10.
    void stepLift(int delta);
    void stepLines(int delta);

    // A DPI slider of level l (0..3) moved to value: with X and Y linked the other one follows.
    // Returns whether the other slider of the level is to be moved too.
    bool moveDpi(int level, bool xAxis, int value);
    void moveLift(int value);
    void movePointerSpeed(int value);
    void moveDoubleClick(int value);
    // A number the user typed (nothing when the box could not be read: nothing changes).
    void typedLift(std::optional<int> value);
    void typedLines(std::optional<int> value);

    int liftValue() const { return lift_; }
    int linesValue() const { return lines_; }

    // The stored top level bounded to the levels that can be in use (0..3).
    static int BoundedTopLevel(std::int32_t stored);

private:
    ProfileData& p() { return host_.profile(); }
    int m() const { return host_.currentMode(); }
    void recount();
    std::array<bool, kPresetCount> tickedPresets();

    PageHost& host_;
    std::array<bool, kPresetCount> ticked_{};  // the presets as the user left them
    int lift_ = 0;
    int lines_ = 3;  // the Windows default until the record names a number
};

}  // namespace q350::pages
