/*
 * Presents and edits the performance settings of the current mode, reading and writing the
 * ProfileData the PageHost holds, indexed by the mode it reports. show fills a PerformanceView
 * from the record and also caches the lift value, the lines count and the ticked presets. The step
 * and choose methods later work from those caches, so show is to run before them for each mode.
 * Each click, move or step writes its value into the record at once, clamped to the limits of
 * config/limits.h. The DPI edits in either form end in recount, which rewrites the level values or
 * the top level from the ticks or the level boxes.
 */
#include "pages/performance_model.h"

#include "lang/language_table.h"

#include <algorithm>

namespace q350::pages {

// Builds each name from language-table strings plus numbers; the chinese flag only picks the two
// form names given here in both languages. The lambdas keep the index checks in one place, so DpiX
// and DpiY share Level's bound.
std::u16string PerformanceControlName(PerformanceControl control, int index, bool chinese) {
    using lang::Str;
    using lang::StringId;
    auto number = [](int n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    // Level names rely on the level string ids following str_level1 in order: index 2 reads the id
    // two past str_level1. An index outside the four levels gives an empty name.
    auto level = [&]() -> std::u16string {
        if (index < 0 || index >= kDpiLevels) {
            return {};
        }
        return Str(static_cast<StringId>(static_cast<int>(StringId::str_level1) + index));
    };
    // An empty level name stays empty, so an out-of-range index never yields a bare " X" or " Y".
    auto withSuffix = [](std::u16string name, std::u16string_view suffix) {
        return name.empty() ? name : name + std::u16string(suffix);
    };
    switch (control) {
        case PerformanceControl::PresetForm:
            return chinese ? u"预设DPI档位" : u"DPI levels from the presets";
        case PerformanceControl::SliderForm:
            return chinese ? u"滑块设定DPI档位" : u"DPI levels by slider";
        case PerformanceControl::XySeparate:
            return Str(StringId::str_xyindependent);
        case PerformanceControl::Preset:
            if (index < 0 || index >= kPresetCount) {
                return {};
            }
            // The stored preset is scaled by kDpiUnit before it is written out, followed by "
            // DPI".
            return number(kDpiPresets[static_cast<std::size_t>(index)] * kDpiUnit) + u" DPI";
        case PerformanceControl::Level:
            return level();
        case PerformanceControl::DpiX:
            return withSuffix(level(), u" X");
        case PerformanceControl::DpiY:
            return withSuffix(level(), u" Y");
        case PerformanceControl::ReportRate:
            if (index < 0 || index >= kReportRateCount) {
                return {};
            }
            // The button's stored code times kReportRateHzPerCode gives the rate in hertz.
            return Str(StringId::str_rate) + u" " +
                   number(kReportRateCodes[static_cast<std::size_t>(index)] * kReportRateHzPerCode) +
                   u" Hz";
        case PerformanceControl::Lift:
        case PerformanceControl::LiftBox:
            return Str(StringId::str_sheight);
        case PerformanceControl::LiftUp:
            return Str(StringId::str_sheight) + u" +";
        case PerformanceControl::LiftDown:
            return Str(StringId::str_sheight) + u" -";
        case PerformanceControl::PointerSpeed:
            return Str(StringId::str_mouseSpeed);
        case PerformanceControl::Precision:
            return Str(StringId::str_improveAccuracy);
        case PerformanceControl::LinesChoice:
        case PerformanceControl::LinesBox:
            return Str(StringId::str_rollerColumn);
        case PerformanceControl::LinesUp:
            return Str(StringId::str_rollerColumn) + u" +";
        case PerformanceControl::LinesDown:
            return Str(StringId::str_rollerColumn) + u" -";
        case PerformanceControl::ScreenChoice:
            return Str(StringId::str_rollerScreen);
        case PerformanceControl::DoubleClickSpeed:
            return Str(StringId::str_doubleClick_speed);
        case PerformanceControl::DoubleClickTest:
            return Str(StringId::str_doubleClick_test);
    }
    // Reached only for a control value outside the enumerators.
    return {};
}

namespace {

int Count(const std::array<bool, kPresetCount>& ticked) {
    return static_cast<int>(std::count(ticked.begin(), ticked.end(), true));
}
}  // namespace

// Used wherever a top level is read or written, so -1 (no level in use) becomes 0 and anything
// above 3 becomes 3.
int PerformanceModel::BoundedTopLevel(std::int32_t stored) {
    return std::clamp(stored, 0, kDpiLevels - 1);
}

std::array<bool, kPresetCount> PerformanceModel::tickedPresets() {
    // Every preset whose value is one of the levels in use. A stored top level outside 0..3 (a
    // file from elsewhere) is bounded, so no slot beyond the levels is read.
    std::array<bool, kPresetCount> ticked{};
    // Only slots 0..top are compared, so values left in higher slots by an earlier, longer list
    // tick nothing.
    const int top = BoundedTopLevel(p().dpiTopLevel[m()]);
    for (int j = 0; j < kPresetCount; ++j) {
        for (int a = 0; a <= top; ++a) {
            if (p().dpiX[m()][a] == kDpiPresets[static_cast<std::size_t>(j)]) {
                ticked[static_cast<std::size_t>(j)] = true;
            }
        }
    }
    if (Count(ticked) > kMaxTicked) {
        // Duplicates cannot tick more than four; keep the first four.
        int seen = 0;
        // Walks the presets in order and clears every tick after the fourth.
        for (bool& t : ticked) {
            if (t && ++seen > kMaxTicked) {
                t = false;
            }
        }
    }
    return ticked;
}

PerformanceView PerformanceModel::show() {
    const int mode = m();
    ProfileData& r = p();
    PerformanceView v;
    // There is no break, so every code is checked; with no match the button stays -1 and no button
    // shows as set.
    for (int k = 0; k < kReportRateCount; ++k) {
        if (r.reportRate[mode] == kReportRateCodes[static_cast<std::size_t>(k)]) {
            v.reportRateButton = k;
        }
    }
    v.xySeparate = r.xyIndependent[mode] != 0;
    v.precision = r.enhancePrecision[mode] != 0;
    v.presetForm = r.dpiListMode[mode] == 1;
    for (int l = 0; l < kDpiLevels; ++l) {
        v.sliderX[static_cast<std::size_t>(l)] = r.dpiX[mode][kDpiLevelSlotFirst + l];
        v.sliderY[static_cast<std::size_t>(l)] = r.dpiY[mode][kDpiLevelSlotFirst + l];
        v.levelOn[static_cast<std::size_t>(l)] = r.dpiLevelOn[mode][l] != 0;
    }
    // The slider and the box both get the bounded value, and stepLift and stepLines start from
    // these cached numbers rather than from the record.
    lift_ = std::clamp(r.liftHeight[mode], kLiftMin, kLiftMax);
    v.lift = lift_;
    v.pointerSpeed = r.pointerSpeed[mode];
    v.doubleClick = r.doubleClickSpeed[mode];
    v.screenChoice = r.scrollLines[mode] == kScrollOneScreen;
    // While one screen at a time is stored, lines_ keeps its previous number (3 before any), so
    // choosing lines again restores it.
    if (!v.screenChoice) {
        lines_ = std::clamp(r.scrollLines[mode], kLinesMin, kLinesMax);
    }
    v.lines = lines_;
    // The user's own ticks are dropped here and rebuilt from the record each time the view is
    // shown.
    ticked_ = tickedPresets();
    v.presetTicked = ticked_;
    return v;
}

void PerformanceModel::recount() {
    ProfileData& r = p();
    const int mode = m();
    // Preset form: ticked presets are written in ascending preset order into slots 0..a-1 for both
    // X and Y. Slots after a-1 keep their old values, and the top level becomes a-1; three ticks
    // give top level 2.
    if (r.dpiListMode[mode] == 1) {
        int a = 0;
        for (int j = 0; j < kPresetCount; ++j) {
            if (ticked_[static_cast<std::size_t>(j)]) {
                r.dpiX[mode][a] = kDpiPresets[static_cast<std::size_t>(j)];
                r.dpiY[mode][a] = kDpiPresets[static_cast<std::size_t>(j)];
                ++a;
            }
        }
        r.dpiTopLevel[mode] = BoundedTopLevel(a - 1);
    } else {
        // Slider form: the top level is the number of level boxes on minus one, not the index of
        // the highest box on. Boxes 0 and 2 on give top level 1.
        int on = 0;
        for (int l = 0; l < kDpiLevels; ++l) {
            on += r.dpiLevelOn[mode][l] != 0 ? 1 : 0;
        }
        r.dpiTopLevel[mode] = BoundedTopLevel(on - 1);
    }
}

bool PerformanceModel::clickPreset(int j) {
    if (j < 0 || j >= kPresetCount) {
        return false;
    }
    bool& t = ticked_[static_cast<std::size_t>(j)];
    const int c = Count(ticked_);
    // Unticking is allowed only while another preset stays ticked, and ticking only below four
    // ticks. A refused click returns false without recounting, so the record stays as it was.
    if (t && c > 1) {
        t = false;
    } else if (!t && c < kMaxTicked) {
        t = true;
    } else {
        return false;
    }
    recount();
    return true;
}

bool PerformanceModel::clickLevel(int j) {
    if (j < 0 || j >= kDpiLevels) {
        return false;
    }
    std::int32_t* on = p().dpiLevelOn[m()];
    int c = 0;
    for (int l = 0; l < kDpiLevels; ++l) {
        c += on[l] != 0 ? 1 : 0;
    }
    // The same rule as the presets, with at least one level box kept on.
    if (on[j] == 0 && c < kDpiLevels) {
        on[j] = 1;
    } else if (on[j] != 0 && c > 1) {
        on[j] = 0;
    } else {
        return false;
    }
    recount();
    return true;
}

void PerformanceModel::chooseForm(bool presetForm) {
    p().dpiListMode[m()] = presetForm ? 1 : 0;
    // Recounting at once makes the top level match the form just chosen.
    recount();
}

void PerformanceModel::clickXy() {
    std::int32_t& v = p().xyIndependent[m()];
    // Only the flag flips; linking again copies no values between the X and Y sliders.
    v = v != 0 ? 0 : 1;
}

void PerformanceModel::clickReportRate(int k) {
    if (k >= 0 && k < kReportRateCount) {
        p().reportRate[m()] = kReportRateCodes[static_cast<std::size_t>(k)];
    }
}

void PerformanceModel::clickPrecision() {
    std::int32_t& v = p().enhancePrecision[m()];
    v = v != 0 ? 0 : 1;
}

// Writes the number lines_ kept, which show left untouched while one screen was stored.
void PerformanceModel::chooseLines() { p().scrollLines[m()] = lines_; }

void PerformanceModel::chooseScreen() { p().scrollLines[m()] = kScrollOneScreen; }

void PerformanceModel::stepLift(int delta) {
    // Starts from lift_ as show or the last edit left it, so the slider and the record agree even
    // when the stored value was outside the range.
    lift_ = std::clamp(lift_ + delta, kLiftMin, kLiftMax);
    p().liftHeight[m()] = lift_;
}

void PerformanceModel::stepLines(int delta) {
    lines_ = std::clamp(lines_ + delta, kLinesMin, kLinesMax);
    p().scrollLines[m()] = lines_;
}

bool PerformanceModel::moveDpi(int level, bool xAxis, int value) {
    if (level < 0 || level >= kDpiLevels) {
        return false;
    }
    const int v = std::clamp(value, kDpiValueMin, kDpiValueMax);
    const int slot = kDpiLevelSlotFirst + level;
    // Read before writing. With X and Y linked, the same clamped value goes to both axes of the
    // slot, and the return tells the caller to move the other slider's control.
    const bool linked = p().xyIndependent[m()] == 0;
    (xAxis ? p().dpiX : p().dpiY)[m()][slot] = v;
    if (linked) {
        (xAxis ? p().dpiY : p().dpiX)[m()][slot] = v;
    }
    return linked;
}

void PerformanceModel::moveLift(int value) {
    lift_ = std::clamp(value, kLiftMin, kLiftMax);
    p().liftHeight[m()] = lift_;
}

void PerformanceModel::movePointerSpeed(int value) {
    p().pointerSpeed[m()] = std::clamp(value, kPointerSpeedMin, kPointerSpeedMax);
}

void PerformanceModel::moveDoubleClick(int value) {
    p().doubleClickSpeed[m()] = std::clamp(value, kDoubleClickMin, kDoubleClickMax);
}

void PerformanceModel::typedLift(std::optional<int> value) {
    if (value) {
        moveLift(*value);
    }
}

void PerformanceModel::typedLines(std::optional<int> value) {
    // An unreadable box (no value) changes neither lines_ nor the record.
    if (value) {
        lines_ = std::clamp(*value, kLinesMin, kLinesMax);
        p().scrollLines[m()] = lines_;
    }
}

}  // namespace q350::pages
