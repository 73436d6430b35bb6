/*
 * Builds the performance controls on a page window and keeps them in step with PerformanceModel.
 * Create cuts each button's looks and each slider's background out of the page sheets, keeps the
 * DPI sliders' two backgrounds, lets go of the sheets, then names the controls and wires the
 * clicks; it must run before anything else. Clicks, slider notices and edit notices are handed to
 * the model, after which the affected controls are set from the model or from the host's profile
 * record for the current mode. ShowRecord sets everything from one model view, and SwitchSection
 * enables either the preset buttons or the level buttons, XY button and DPI sliders. Each DPI
 * level's value change is posted to the page as kMsgLevelChanged with a 1-based level, which the
 * page hands to RedrawLevel so that Paint writes the numbers anew.
 */
#include "pages/win/performance_controls.h"

#include <cwchar>
#include <string>

#include "pages/performance_layout.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::ToRect;

namespace {
constexpr wchar_t kThumb[] = L"Slider.png";
constexpr wchar_t kThumbDisabled[] = L"SliderDisable.PNG";
constexpr COLORREF kValueColour = RGB(88, 99, 105);
// Pixels cut from the right end of a slider's travel rect; for a slider rect from 100 to 300 the
// DPI thumb travels only to 290.
constexpr int kDpiTravelCut = 10;
constexpr int kOtherTravelCut = 20;

}  // namespace

PerformanceControls::PerformanceControls(WinPageHost& host, bool chineseLayout)
    : host_(host), model_(host), chinese_(chineseLayout) {}

void PerformanceControls::MakeButton(ui::CGDIBitmapBtn& b, const skin::Rect& r,
                                     bool disableSheet, bool twoState) {
    const RECT rect = ToRect(r);
    b.Create(page_, rect);
    // Without the disable sheet a disabled button keeps its normal look.
    b.SetSheetImages(sheets_.normal, sheets_.over, sheets_.down,
                     disableSheet ? sheets_.disable : sheets_.normal, rect);
    b.checkMode = twoState ? 1 : 0;
    // Clicks do not toggle by themselves; each handler in WireClicks sets the check state from the
    // model or the record.
    b.toggleOnClick = 0;
}

void PerformanceControls::MakeSlider(ui::CPngHSliderBar& s, unsigned id, const skin::Rect& r,
                                     int min, int max, int travelCut) {
    const RECT rect = ToRect(r);
    s.Init(ui::SkinPath(kThumb), page_, id, rect);
    s.min = min;
    s.max = max;
    // The bar and its thumb get the same range.
    s.thumb().min = min;
    s.thumb().max = max;
    s.travel = RECT{rect.left, rect.top, rect.right - travelCut, rect.bottom};
    // The background is the normal sheet's pixels under the slider, so the slider blends with the
    // page.
    s.SetBackground(ui::ImagePart(sheets_.normal, r.left, r.top, r.Width(), r.Height()));
}

void PerformanceControls::Create(HWND page, const PageSheets& sheets) {
    page_ = page;
    sheets_ = sheets;
    const bool zh = chinese_;
    // Rects read through of(zh) differ between the two layouts; the others are the same in both.
    MakeButton(presetForm_, kPresetFormRect.of(zh), true);
    // Preset buttons get the disable sheet because SwitchSection disables them in the slider form.
    for (int j = 0; j < kPresetCount; ++j) {
        MakeButton(presets_[static_cast<std::size_t>(j)], kPresetRects[static_cast<std::size_t>(j)],
                   true);
    }
    MakeButton(sliderForm_, kSliderFormRect.of(zh), true);
    MakeButton(xy_, kXyRect.of(zh), true);
    for (int l = 0; l < kDpiLevels; ++l) {
        const auto n = static_cast<std::size_t>(l);
        MakeButton(levels_[n], kLevelRects[n].of(zh), true);
        MakeSlider(dpiX_[n], kDpiXSliderId(l), kDpiXRects[n], kDpiValueMin, kDpiValueMax,
                   kDpiTravelCut);
        MakeSlider(dpiY_[n], kDpiYSliderId(l), kDpiYRects[n], kDpiValueMin, kDpiValueMax,
                   kDpiTravelCut);
    }
    for (std::size_t k = 0; k < rates_.size(); ++k) {
        MakeButton(rates_[k], kReportRateRects[k], false);
    }
    MakeSlider(lift_, kLiftSliderId, kLiftSliderRect.of(zh), kLiftSliderMin, kLiftMax,
               kOtherTravelCut);
    // The box keeps its own range, kLiftMin to kLiftMax, next to the lift slider's.
    liftBox_.Create(page_, ToRect(kLiftBoxRect), kLiftBoxId);
    liftBox_.min = kLiftMin;
    liftBox_.max = kLiftMax;
    liftBox_.SetBackground(sheets_.normal, kLiftBoxRect.left, kLiftBoxRect.top,
                           kLiftBoxRect.Width(), kLiftBoxRect.Height());
    // The lift box is made but hidden; ShowBoxes still writes its text and counts the notice that
    // follows.
    ShowWindow(liftBox_.hwnd(), SW_HIDE);
    MakeButton(liftPlus_, kLiftPlusRect, false, false);
    MakeButton(liftMinus_, kLiftMinusRect, false, false);
    MakeSlider(pointer_, kPointerSliderId, kPointerSliderRect, kPointerSpeedMin, kPointerSpeedMax,
               kOtherTravelCut);
    MakeButton(precision_, kPrecisionRect, false);
    MakeButton(linesChoice_, kLinesChoiceRect.of(zh), false);
    const skin::Rect& lines = kLinesBoxRect.of(zh);
    linesBox_.Create(page_, ToRect(lines), kLinesBoxId);
    linesBox_.min = kLinesMin;
    linesBox_.max = kLinesMax;
    linesBox_.SetBackground(sheets_.normal, lines.left, lines.top, lines.Width(), lines.Height());
    MakeButton(linesPlus_, kLinesPlusRect.of(zh), false, false);
    MakeButton(linesMinus_, kLinesMinusRect.of(zh), false, false);
    MakeButton(screenChoice_, kScreenChoiceRect.of(zh), false);
    MakeSlider(doubleClick_, kDoubleClickSliderId, kDoubleClickSliderRect, kDoubleClickMin,
               kDoubleClickMax, kOtherTravelCut);
    doubleClickTest_.animationId = kDoubleClickAnimation;
    doubleClickTest_.Create(page_, ToRect(kDoubleClickTestRect));
    // Paint uses the narrow font only when a value in this font is wider than its rect.
    valueFont_.Reset(ui::MakeFont(14, 300, L"Arial"));
    narrowFont_.Reset(ui::MakeFont(12, 300, L"Arial"));
    for (int l = 0; l < kDpiLevels; ++l) {
        const auto n = static_cast<std::size_t>(l);
        for (int axis = 0; axis < 2; ++axis) {
            const skin::Rect& r = axis == 0 ? kDpiXRects[n] : kDpiYRects[n];
            // X and Y of a level sit side by side: level 2's Y slider is index 2*2+1 = 5.
            const std::size_t i = 2 * n + static_cast<std::size_t>(axis);
            dpiBackground_[i] = ui::ImagePart(sheets_.normal, r.left, r.top, r.Width(),
                                              r.Height());
            dpiGreyed_[i] = ui::ImagePart(sheets_.disable, r.left, r.top, r.Width(),
                                          r.Height());
        }
    }
    // From here on the sheets are gone; SwitchSection works from the stored copies in
    // dpiBackground_ and dpiGreyed_.
    sheets_ = PageSheets{};  // the page may let go of its pictures now
    // Choices of which one holds are radio buttons; the other two-state buttons are check boxes.
    for (ui::CGDIBitmapBtn* b : {&presetForm_, &sliderForm_, &linesChoice_, &screenChoice_}) {
        b->accRole = ROLE_SYSTEM_RADIOBUTTON;
    }
    for (auto& b : rates_) {
        b.accRole = ROLE_SYSTEM_RADIOBUTTON;
    }
    NameControls();
    WireClicks();
}

void PerformanceControls::NameControls() {
    using C = PerformanceControl;
    // The language comes from the host on each call, unlike the layout flag fixed at construction,
    // so a repeated call renames in the current language.
    const bool zh = host_.chinese();
    auto name = [zh](ui::Window& w, C control, int index = 0) {
        w.SetAccessibleName(PerformanceControlName(control, index, zh));
    };
    name(presetForm_, C::PresetForm);
    name(sliderForm_, C::SliderForm);
    name(xy_, C::XySeparate);
    for (int j = 0; j < kPresetCount; ++j) {
        name(presets_[static_cast<std::size_t>(j)], C::Preset, j);
    }
    for (int l = 0; l < kDpiLevels; ++l) {
        const auto n = static_cast<std::size_t>(l);
        name(levels_[n], C::Level, l);
        name(dpiX_[n], C::DpiX, l);
        name(dpiY_[n], C::DpiY, l);
    }
    for (int k = 0; k < kReportRateCount; ++k) {
        name(rates_[static_cast<std::size_t>(k)], C::ReportRate, k);
    }
    name(lift_, C::Lift);
    name(liftBox_, C::LiftBox);
    name(liftPlus_, C::LiftUp);
    name(liftMinus_, C::LiftDown);
    name(pointer_, C::PointerSpeed);
    name(precision_, C::Precision);
    name(linesChoice_, C::LinesChoice);
    name(linesBox_, C::LinesBox);
    name(linesPlus_, C::LinesUp);
    name(linesMinus_, C::LinesDown);
    name(screenChoice_, C::ScreenChoice);
    name(doubleClick_, C::DoubleClickSpeed);
    name(doubleClickTest_, C::DoubleClickTest);
}

void PerformanceControls::SetSlider(ui::CPngHSliderBar& s, int value) {
    s.thumb().SetPos(value);
    s.Invalidate();
}

void PerformanceControls::ShowChoice(ui::CGDIBitmapBtn& set, ui::CGDIBitmapBtn& cleared) {
    set.SetCheck(1);
    cleared.SetCheck(0);
}

void PerformanceControls::PostLevel(int level) const {
    // The level is sent 1-based in lParam, so level 0 arrives as 1, which is what RedrawLevel
    // checks for.
    PostMessageW(page_, kMsgLevelChanged, 0, level + 1);
}

void PerformanceControls::ShowRecord() {
    if (page_ == nullptr) {
        return;
    }
    // One view is taken and every control below is set from it.
    const PerformanceView v = model_.show();
    for (int k = 0; k < kReportRateCount; ++k) {
        rates_[static_cast<std::size_t>(k)].SetCheck(k == v.reportRateButton ? 1 : 0);
    }
    xy_.SetCheck(v.xySeparate ? 1 : 0);
    precision_.SetCheck(v.precision ? 1 : 0);
    if (v.presetForm) {
        ShowChoice(presetForm_, sliderForm_);
    } else {
        ShowChoice(sliderForm_, presetForm_);
    }
    SetSlider(lift_, v.lift);
    for (int l = 0; l < kDpiLevels; ++l) {
        const auto n = static_cast<std::size_t>(l);
        SetSlider(dpiX_[n], v.sliderX[n]);
        SetSlider(dpiY_[n], v.sliderY[n]);
        // Posted for every level so each level's written values are redrawn after the record
        // changed.
        PostLevel(l);
    }
    SetSlider(pointer_, v.pointerSpeed);
    SetSlider(doubleClick_, v.doubleClick);
    if (v.screenChoice) {
        ShowChoice(screenChoice_, linesChoice_);
    } else {
        ShowChoice(linesChoice_, screenChoice_);
    }
    // Box texts are written only where they differ, and only those writes count as pending
    // notices.
    ShowBoxes();
    for (int j = 0; j < kPresetCount; ++j) {
        presets_[static_cast<std::size_t>(j)].SetCheck(v.presetTicked[static_cast<std::size_t>(j)]
                                                           ? 1
                                                           : 0);
    }
    for (int l = 0; l < kDpiLevels; ++l) {
        levels_[static_cast<std::size_t>(l)].SetCheck(v.levelOn[static_cast<std::size_t>(l)] ? 1
                                                                                              : 0);
    }
    // Runs last so enable states and slider looks follow the record's form after the checks are
    // set.
    SwitchSection();
}

void PerformanceControls::SwitchSection() {
    // Any form other than 0 or 1 leaves enable states and slider looks as they were.
    const std::int32_t form = host_.profile().dpiListMode[host_.currentMode()];
    if (form != 0 && form != 1) {
        return;
    }
    const bool presets = form == 1;
    EnableWindow(xy_.hwnd(), presets ? FALSE : TRUE);
    for (auto& b : levels_) {
        EnableWindow(b.hwnd(), presets ? FALSE : TRUE);
    }
    for (auto& b : presets_) {
        EnableWindow(b.hwnd(), presets ? TRUE : FALSE);
    }
    for (int l = 0; l < kDpiLevels; ++l) {
        const auto n = static_cast<std::size_t>(l);
        for (int axis = 0; axis < 2; ++axis) {
            ui::CPngHSliderBar& slider = axis == 0 ? dpiX_[n] : dpiY_[n];
            const auto& background = (presets ? dpiGreyed_ : dpiBackground_)[2 * n + axis];
            slider.SetThumbPicture(ui::SkinPath(presets ? kThumbDisabled : kThumb));
            // Each slider gets its own 32-bit ARGB clone, so the stored pictures stay whole for
            // the next switch; a missing part gives the slider no background.
            slider.SetBackground(background ? std::unique_ptr<Gdiplus::Bitmap>(background->Clone(
                                                  0, 0, background->GetWidth(),
                                                  background->GetHeight(), PixelFormat32bppARGB))
                                            : nullptr);
            // The DPI sliders take no input in the preset form.
            slider.SetEnabled(presets ? 0 : 1);
        }
    }
}

void PerformanceControls::SetBoxText(ui::CBitmapEdit& box, int& pending, int value) {
    const std::wstring text = std::to_wstring(value);
    wchar_t shown[16] = {};
    GetWindowTextW(box.hwnd(), shown, 16);
    if (text == shown) {
        return;  // unchanged: no notice comes
    }
    // Counted before the write so the notice it causes is taken as the page's own and passed to no
    // model.
    ++pending;
    SetWindowTextW(box.hwnd(), text.c_str());
}

void PerformanceControls::ShowBoxes() {
    SetBoxText(liftBox_, liftPending_, model_.liftValue());
    SetBoxText(linesBox_, linesPending_, model_.linesValue());
}

// Empty text, text with no number and text with trailing characters give no value: "12" gives 12,
// "12a" and "" give nullopt, and " -3" gives -3 because wcstol skips leading spaces and reads a
// sign.
std::optional<int> PerformanceControls::BoxValue(HWND box) {
    wchar_t text[16] = {};
    if (GetWindowTextW(box, text, 16) <= 0) {
        return std::nullopt;
    }
    wchar_t* end = nullptr;
    const long v = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0') {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

void PerformanceControls::WireClicks() {
    for (int j = 0; j < kPresetCount; ++j) {
        auto& preset = presets_[static_cast<std::size_t>(j)];
        // The lambda holds a reference into presets_, which lives as long as this object; the
        // check flips only when the model accepts the click.
        preset.onClick = [this, j, &preset] {
            if (model_.clickPreset(j)) {
                preset.SetCheck(preset.checkState ? 0 : 1);
            }
        };
    }
    for (int l = 0; l < kDpiLevels; ++l) {
        auto& level = levels_[static_cast<std::size_t>(l)];
        level.onClick = [this, l, &level] {
            if (model_.clickLevel(l)) {
                // The check is read back from the record rather than flipped, so it shows what the
                // model stored.
                level.SetCheck(host_.profile().dpiLevelOn[host_.currentMode()][l] != 0 ? 1 : 0);
            }
        };
    }
    for (int k = 0; k < kReportRateCount; ++k) {
        rates_[static_cast<std::size_t>(k)].onClick = [this, k] {
            model_.clickReportRate(k);
            for (int i = 0; i < kReportRateCount; ++i) {
                // The clicked rate is checked and all others cleared, whatever the model did.
                rates_[static_cast<std::size_t>(i)].SetCheck(i == k ? 1 : 0);
            }
        };
    }
    auto chooseForm = [this](bool presets) {
        model_.chooseForm(presets);
        if (presets) {
            ShowChoice(presetForm_, sliderForm_);
        } else {
            ShowChoice(sliderForm_, presetForm_);
        }
        // The form change moves which section is enabled and which DPI slider look is used.
        SwitchSection();
    };
    presetForm_.onClick = [chooseForm] { chooseForm(true); };
    sliderForm_.onClick = [chooseForm] { chooseForm(false); };
    xy_.onClick = [this] {
        model_.clickXy();
        xy_.SetCheck(host_.profile().xyIndependent[host_.currentMode()] != 0 ? 1 : 0);
    };
    precision_.onClick = [this] {
        model_.clickPrecision();
        precision_.SetCheck(host_.profile().enhancePrecision[host_.currentMode()] != 0 ? 1 : 0);
    };
    linesChoice_.onClick = [this] {
        model_.chooseLines();
        ShowChoice(linesChoice_, screenChoice_);
    };
    screenChoice_.onClick = [this] {
        model_.chooseScreen();
        ShowChoice(screenChoice_, linesChoice_);
    };
    auto stepLift = [this](int by) {
        model_.stepLift(by);
        // Slider and box both take the model's value after the step instead of the old value plus
        // by.
        SetSlider(lift_, model_.liftValue());
        ShowBoxes();
    };
    liftPlus_.onClick = [stepLift] { stepLift(1); };
    liftMinus_.onClick = [stepLift] { stepLift(-1); };
    auto stepLines = [this](int by) {
        model_.stepLines(by);
        // A step on the lines value also selects the lines choice.
        ShowChoice(linesChoice_, screenChoice_);
        ShowBoxes();
    };
    linesPlus_.onClick = [stepLines] { stepLines(1); };
    linesMinus_.onClick = [stepLines] { stepLines(-1); };
}

void PerformanceControls::OnSlider(int position, unsigned id) {
    for (int l = 0; l < kDpiLevels; ++l) {
        const auto n = static_cast<std::size_t>(l);
        // A DPI slider's id decides its level and axis; an id equal to kDpiYSliderId(2) gives
        // level 2 with x false.
        const bool x = id == kDpiXSliderId(l);
        if (x || id == kDpiYSliderId(l)) {
            if (model_.moveDpi(l, x, position)) {
                // Linked: the other slider of the level follows without a notice of its own.
                SetSlider(x ? dpiY_[n] : dpiX_[n], position);
            }
            // Posted whether or not the levels are linked, so the level's numbers are redrawn.
            PostLevel(l);
            return;
        }
    }
    switch (id) {
        case kLiftSliderId:
            // Unlike pointer and double-click, the lift slider is not set back here; only the box
            // text follows the model.
            model_.moveLift(position);
            ShowBoxes();
            break;
        case kPointerSliderId:
            model_.movePointerSpeed(position);
            SetSlider(pointer_, position);
            break;
        case kDoubleClickSliderId:
            model_.moveDoubleClick(position);
            SetSlider(doubleClick_, position);
            break;
        default:
            break;
    }
}

void PerformanceControls::OnEditChanged(HWND edit) {
    if (edit == liftBox_.hwnd()) {
        // A pending notice is used up and dropped: with a count of 1 the count goes to 0 and the
        // model sees nothing.
        if (liftPending_ > 0) {
            --liftPending_;
            return;
        }
        // The lift value goes to the model even when the text holds no number, as nullopt; the
        // lines value goes only when a number was read.
        model_.typedLift(BoxValue(edit));
        SetSlider(lift_, model_.liftValue());
    } else if (edit == linesBox_.hwnd()) {
        if (linesPending_ > 0) {
            --linesPending_;
            return;
        }
        const std::optional<int> typed = BoxValue(edit);
        if (typed) {
            model_.typedLines(typed);
            ShowChoice(linesChoice_, screenChoice_);
        }
    }
}

void PerformanceControls::RedrawLevel(int level) {
    // Only levels 1 to kDpiLevels are redrawn; other values of lParam do nothing.
    if (level < 1 || level > kDpiLevels) {
        return;
    }
    for (const auto& rects : {kDpiXTextRects, kDpiYTextRects}) {
        const RECT r = ToRect(rects[static_cast<std::size_t>(level - 1)]);
        // The rect is invalidated without erasing; the page's paint redraws the background and
        // Paint writes the value.
        InvalidateRect(page_, &r, FALSE);
    }
}

void PerformanceControls::Paint(HDC dc) {
    const ProfileData& p = host_.profile();
    const int m = host_.currentMode();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kValueColour);
    for (int l = 0; l < kDpiLevels; ++l) {
        const auto n = static_cast<std::size_t>(l);
        // Level l's values are read from slot kDpiLevelSlotFirst + l of the current mode in the
        // record.
        for (auto [value, rect] : {std::pair{p.dpiX[m][kDpiLevelSlotFirst + l], kDpiXTextRects[n]},
                                   std::pair{p.dpiY[m][kDpiLevelSlotFirst + l], kDpiYTextRects[n]}}) {
            // The record keeps hundreds, so a stored 16 is written as "1600".
            const std::wstring text = std::to_wstring(value * 100);
            RECT r = ToRect(rect);
            // Where the system puts a wider face in place of the one asked for, the smaller size
            // keeps the four digits whole instead of cutting them.
            ui::SelectGuard keep(dc, valueFont_.get());
            SIZE extent{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            // The text is measured in the value font first, and the narrow font is selected only
            // when that width is larger than the rect.
            ui::SelectGuard narrow(dc, extent.cx > r.right - r.left ? narrowFont_.get() : nullptr);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }
}

void PerformanceControls::AddHintAreas(std::vector<HintArea>& areas) const {
    auto add = [&](HWND w, int hint) {
        if (w != nullptr) {
            // Each area is the control's rect in page coordinates; controls not yet created add no
            // area.
            areas.push_back({ui::RectIn(w, page_), hint});
        }
    };
    add(presetForm_.hwnd(), kHintDpiForm);
    add(sliderForm_.hwnd(), kHintDpiForm);
    for (const auto& b : presets_) add(b.hwnd(), kHintDpi);
    add(xy_.hwnd(), kHintXy);
    for (const auto& b : levels_) add(b.hwnd(), kHintDpiForm);
    for (int l = 0; l < kDpiLevels; ++l) {
        add(dpiX_[static_cast<std::size_t>(l)].hwnd(), kHintDpi);
        add(dpiY_[static_cast<std::size_t>(l)].hwnd(), kHintDpi);
    }
    for (const auto& b : rates_) add(b.hwnd(), kHintReportRate);
    add(lift_.hwnd(), kHintLift);
    add(liftPlus_.hwnd(), kHintLines);
    add(liftMinus_.hwnd(), kHintLines);
    add(pointer_.hwnd(), kHintPointerSpeed);
    add(precision_.hwnd(), kHintPrecision);
    add(linesChoice_.hwnd(), kHintLines);
    add(screenChoice_.hwnd(), kHintScreen);
    add(doubleClick_.hwnd(), kHintDoubleClick);
    add(doubleClickTest_.hwnd(), kHintDoubleClickTest);
}

}  // namespace q350::pages
