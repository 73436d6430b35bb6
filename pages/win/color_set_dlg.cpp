/*
 * The window of the LED colour page. It builds sheet-cut buttons, PNG sliders and edit boxes over
 * the page picture, and wires each button to an edit of model_ followed by RefreshFromProfile.
 * OnInitDialog needs its order: sheets first, then the controls, which cut all three looks, and
 * only then the over and down sheets released. After that, only the normal sheet is read, by the
 * colour wheel. RefreshFromProfile redraws every control from the model, while the slider, edit
 * and wheel handlers update only what their change touches.
 */
#include "pages/win/color_set_dlg.h"

#include <windowsx.h>

#include <string>

#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/skin_ids.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::ToRect;
using ui::WindowText;

namespace {

// Handed to LoadLayoutSheets, which fills sheets_ for the chosen layout.
constexpr const wchar_t* kSheetFiles[] = {L"Light\\LedSet_normal.bmp", L"Light\\LedSet_over.bmp",
                                          L"Light\\LedSet_down.bmp"};
// The compiled-in copies of the page's picture the sliders and edit boxes are painted from.
constexpr WORD kBackgroundOther = 184;
constexpr WORD kBackgroundChinese = 153;
constexpr wchar_t kThumbPicture[] = L"Slider.png";
// A slider's thumb travels to 5 pixels short of the bar's right end.
constexpr int kTravelShortening = 5;

// kSliderIds, kEditIds and kChannels are parallel: index c is the same colour in each, matching
// rgb_[c] and edits_[c].
constexpr unsigned kSliderIds[3] = {kSliderRed, kSliderGreen, kSliderBlue};
constexpr unsigned kEditIds[3] = {kEditRed, kEditGreen, kEditBlue};
constexpr Channel kChannels[3] = {Channel::Red, Channel::Green, Channel::Blue};

}  // namespace

// The layout is chosen once at construction and stays for the page's lifetime.
CColorSetDlg::CColorSetDlg(WinPageHost& host, bool chineseLayout)
    : CPageBase(host),
      model_(host),
      layout_(LedLayoutOf(chineseLayout)),
      chineseLayout_(chineseLayout) {}

bool CColorSetDlg::OnInitDialog() {
    LoadSheets();
    picker_ = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_PICKER));
    BuildControls();
    // The controls have cut their looks out of the sheets; painting and the colour wheel read the
    // normal one only.
    sheets_[kOver].Reset();
    sheets_[kDown].Reset();
    RefreshFromProfile();
    return true;
}

void CColorSetDlg::LoadSheets() {
    LoadLayoutSheets(kSheetFiles, chineseLayout_, sheets_);
    background_.Reset(
        ui::LoadBitmapResource(chineseLayout_ ? kBackgroundChinese : kBackgroundOther));
}

void CColorSetDlg::BuildControls() {
    // All three sheets must still be loaded here; OnInitDialog releases over and down only after
    // this returns.
    const HBITMAP n = sheets_[kNormal].get(), o = sheets_[kOver].get(), d = sheets_[kDown].get();
    auto sheetButton = [&](ui::CGDIBitmapBtn& b, const Rect& r) {
        const RECT rect = ToRect(r);
        b.Create(hwnd_, rect);
        b.SetSheetImages(n, o, d, n, rect);
        // The check state comes from the model through RefreshFromProfile, not from the click.
        b.checkMode = 1;
        b.toggleOnClick = 0;
    };
    // What the page's buttons do; every edit of the record is shown at once.
    auto edits = [this](auto change) {
        // Runs the model edit first, then redraws every control from the updated record.
        return [this, change] {
            change();
            RefreshFromProfile();
        };
    };
    for (int e = 0; e < kEffectCount; ++e) {
        auto& button = effects_[static_cast<std::size_t>(e)];
        sheetButton(button, layout_.effects[static_cast<std::size_t>(e)]);
        button.onClick = edits([this, e] { model_.setEffect(e); });
    }
    for (int m = 0; m < kLedPageModes; ++m) {
        auto& button = modes_[static_cast<std::size_t>(m)];
        sheetButton(button, kLedModeRects[static_cast<std::size_t>(m)]);
        // The host makes every page that shows the mode (this one included) show the record.
        button.onClick = [this, m] { host_.setCurrentMode(m); };
    }
    for (int z = 0; z < kLedZones; ++z) {
        auto& button = zones_[static_cast<std::size_t>(z)];
        sheetButton(button, layout_.zones[static_cast<std::size_t>(z)]);
        button.onClick = edits([this, z] { model_.selectZone(z); });
    }
    for (std::size_t i = 0; i < proximity_.size(); ++i) {
        sheetButton(proximity_[i], layout_.proximity[i]);
        // proximity_[0] switches proximity on and proximity_[1] off, the same pairing
        // RefreshFromProfile uses for their checks.
        proximity_[i].onClick = edits([this, i] { model_.setProximity(i == 0); });
    }
    for (int k = 0; k < kSwatchCount; ++k) {
        auto& button = swatches_[static_cast<std::size_t>(k)];
        sheetButton(button, SwatchRect(k));
        button.onClick = edits([this, k] { model_.pickSwatch(k); });
    }
    current_.Create(hwnd_, ToRect(kCurrentColourRect));
    // Stays black until the first RefreshFromProfile calls ShowColour.
    current_.colour = RGB(0, 0, 0);

    // The sliders' backgrounds come from the compiled-in picture.
    const std::wstring thumb = ui::SkinPath(kThumbPicture);
    auto slider = [&](ui::CPngHSliderBar& bar, unsigned id, const Rect& r, int max) {
        const RECT rect = ToRect(r);
        bar.Init(thumb, hwnd_, id, rect);
        bar.min = 0;
        bar.max = max;
        bar.travel = RECT{rect.left, rect.top, rect.right - kTravelShortening, rect.bottom};
        bar.thumb().min = 0;
        bar.thumb().max = max;
        // Without the compiled-in picture the slider is still built, just without a background cut
        // from it.
        if (background_) {
            bar.SetBackground(ui::ImagePart(background_.get(), r.left, r.top, r.right - r.left,
                                            r.bottom - r.top));
        }
    };
    for (std::size_t c = 0; c < rgb_.size(); ++c) {
        slider(rgb_[c], kSliderIds[c], layout_.rgbSliders[c], kChannelMax);
    }
    slider(brightness_, kSliderBrightness, layout_.brightness, kLedBrightnessMax);
    slider(speed_, kSliderSpeed, layout_.speed, kLedSpeedMax);

    for (std::size_t c = 0; c < edits_.size(); ++c) {
        const Rect& r = layout_.rgbEdits[c];
        auto& edit = edits_[c];
        edit.Create(hwnd_, ToRect(r), kEditIds[c]);
        edit.min = 0;
        // The edit boxes take the same 0..kChannelMax range as the channel sliders.
        edit.max = kChannelMax;
        if (background_) {
            edit.SetBackground(background_.get(), r.left, r.top, r.right - r.left,
                               r.bottom - r.top);
        }
    }
    // Every two-state button of the page is one choice of a group.
    auto radios = [](auto& buttons) {
        for (auto& b : buttons) {
            b.accRole = ROLE_SYSTEM_RADIOBUTTON;
        }
    };
    radios(effects_);
    radios(modes_);
    radios(zones_);
    radios(proximity_);
    radios(swatches_);
    current_.accRole = ROLE_SYSTEM_GRAPHIC;  // shows the colour; takes no clicks
    NameControls();
}

void CColorSetDlg::NameControls() {
    const bool zh = host_.chinese();
    auto name = [zh](auto& controls, LedControl kind) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // The index is the control's number, so the slider and edit box of one channel get the
            // same name.
            controls[i].SetAccessibleName(LedControlName(kind, static_cast<int>(i), zh));
        }
    };
    name(effects_, LedControl::Effect);
    name(modes_, LedControl::Mode);
    name(zones_, LedControl::Zone);
    name(swatches_, LedControl::Swatch);
    name(rgb_, LedControl::Channel);
    name(edits_, LedControl::Channel);
    proximity_[0].SetAccessibleName(LedControlName(LedControl::ProximityOn, 0, zh));
    proximity_[1].SetAccessibleName(LedControlName(LedControl::ProximityOff, 0, zh));
    current_.SetAccessibleName(LedControlName(LedControl::CurrentColour, 0, zh));
    brightness_.SetAccessibleName(LedControlName(LedControl::Brightness, 0, zh));
    speed_.SetAccessibleName(LedControlName(LedControl::Speed, 0, zh));
}

void CColorSetDlg::LanguageChanged() {
    // The names are renewed before the base class handles the language change.
    NameControls();
    CPageBase::LanguageChanged();
}

void CColorSetDlg::ClearSwatches() {
    for (auto& swatch : swatches_) {
        swatch.SetCheck(0);
    }
}

void CColorSetDlg::ShowColour() {
    // The mask keeps the red, green and blue bytes of the COLORREF and clears the top byte.
    current_.colour = model_.colour() & 0x00FFFFFF;
    current_.Invalidate();
}

void CColorSetDlg::MoveSlider(ui::CPngHSliderBar& slider, int position) {
    slider.thumb().SetPos(position);
    slider.Invalidate();
    // The thumb can have its own window, which is repainted too, without erasing.
    if (slider.thumb().hwnd() != nullptr) {
        InvalidateRect(slider.thumb().hwnd(), nullptr, FALSE);
    }
}

void CColorSetDlg::ShowChannelTexts() {
    for (std::size_t c = 0; c < edits_.size(); ++c) {
        const HWND edit = edits_[c].hwnd();
        const std::wstring text = std::to_wstring(ChannelValue(model_.colour(), kChannels[c]));
        const std::u16string shown = WindowText(edit);
        // Only a box whose text differs is rewritten, so a box already showing the value is left
        // alone while the user types in it.
        if (shown != std::u16string(text.begin(), text.end())) {
            SetWindowTextW(edit, text.c_str());
        }
    }
}

void CColorSetDlg::RefreshFromProfile() {
    // Before OnInitDialog there are no controls to update.
    if (hwnd_ == nullptr) {
        return;
    }
    // Swatch checks are cleared on every refresh, so none stays checked afterwards.
    ClearSwatches();
    ShowColour();
    for (std::size_t c = 0; c < rgb_.size(); ++c) {
        MoveSlider(rgb_[c], ChannelValue(model_.colour(), kChannels[c]));
    }
    MoveSlider(brightness_, model_.brightness());
    MoveSlider(speed_, model_.speed());
    ShowChannelTexts();
    const int effect = model_.effect();
    // An effect outside the range leaves the effect buttons as they were.
    if (effect >= 0 && effect < kEffectCount) {
        for (int e = 0; e < kEffectCount; ++e) {
            effects_[static_cast<std::size_t>(e)].SetCheck(e == effect ? 1 : 0);
        }
    }
    for (int m = 0; m < kLedPageModes; ++m) {
        modes_[static_cast<std::size_t>(m)].SetCheck(m == model_.mode() ? 1 : 0);
    }
    proximity_[0].SetCheck(model_.proximityOn() ? 1 : 0);
    proximity_[1].SetCheck(model_.proximityOn() ? 0 : 1);
    for (int z = 0; z < kLedZones; ++z) {
        zones_[static_cast<std::size_t>(z)].SetCheck(z == model_.zone() ? 1 : 0);
    }
}

void CColorSetDlg::OnSlider(int position, unsigned id) {
    for (std::size_t c = 0; c < rgb_.size(); ++c) {
        if (id == kSliderIds[c]) {
            // A channel slider updates the colour and the edit texts at once; brightness and speed
            // change only the model.
            model_.setChannel(kChannels[c], position);
            ShowColour();
            ShowChannelTexts();
        }
    }
    if (id == kSliderBrightness) {
        model_.setBrightness(position);
    } else if (id == kSliderSpeed) {
        model_.setSpeed(position);
    }
    // Any slider move clears the swatch checks.
    ClearSwatches();
}

void CColorSetDlg::OnEditChanged(HWND edit) {
    for (std::size_t c = 0; c < edits_.size(); ++c) {
        if (edit != edits_[c].hwnd()) {
            continue;
        }
        const std::u16string text = WindowText(edit);
        // When the model rejects the text, an empty box stays silent and anything else brings up
        // the range notice; in both cases the slider stays where it was.
        if (!model_.editChannel(kChannels[c], text)) {
            // An empty box (the user is still typing) keeps the colour as it was.
            if (!text.empty()) {
                ui::ShowInfoBox(std::wstring(kChannelRangeText.begin(), kChannelRangeText.end()), 0,
                                hwnd_);
            }
            return;
        }
        // The box itself is not rewritten, so the user's text stays as typed.
        MoveSlider(rgb_[c], ChannelValue(model_.colour(), kChannels[c]));
        ShowColour();
        return;
    }
}

void CColorSetDlg::OnWheelPress(POINT p) {
    SetCursor(picker_);
    // The colour comes from the page's own picture, not from the screen, where another window or
    // no picture at all may lie under the pointer.
    COLORREF pixel = CLR_INVALID;
    // Without the normal sheet, pixel stays CLR_INVALID and goes to pickPixel as that.
    if (sheets_[kNormal]) {
        ui::MemoryDc mem(nullptr);
        ui::SelectGuard keep(mem.get(), sheets_[kNormal].get());
        // The click position indexes the sheet directly, as page and sheet share coordinates.
        pixel = GetPixel(mem.get(), p.x, p.y);
    }
    // If pickPixel rejects the pixel, the controls are left untouched.
    if (!model_.pickPixel(pixel)) {
        return;
    }
    ShowColour();
    ShowChannelTexts();
    for (std::size_t c = 0; c < rgb_.size(); ++c) {
        MoveSlider(rgb_[c], ChannelValue(model_.colour(), kChannels[c]));
    }
}

std::vector<int> CColorSetDlg::HintsFor(POINT p) const {
    return HintsAt(Point{p.x, p.y}, LedHintAreas(layout_));
}

bool CColorSetDlg::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case kMsgSliderPos:
            // wp carries the new position and lp the slider's id.
            OnSlider(static_cast<int>(wp), static_cast<unsigned>(lp));
            result = 1;
            return true;
        case kMsgEditChanged:
            OnEditChanged(reinterpret_cast<HWND>(wp));
            result = 1;
            return true;
        case WM_LBUTTONDOWN: {
            const POINT p = ui::PointFromLParam(lp);
            if (OnWheel(Point{p.x, p.y})) {
                OnWheelPress(p);
            }
            // Returns false so the click still gets its usual handling.
            return false;
        }
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE: {
            const POINT p = ui::PointFromLParam(lp);
            // The picker cursor is shown over the wheel on moves and releases as well, and only
            // when it was loaded.
            if (OnWheel(Point{p.x, p.y}) && picker_ != nullptr) {
                SetCursor(picker_);
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace q350::pages
