/*
 * Runs the main mouse page: mode buttons, a polygon label for each mouse button, a marker beside
 * each label, and the performance section, all cut from four sheet bitmaps chosen by layout
 * language. Choosing a mode goes through the host, which makes pages show the record again.
 * Clicking a label opens the setting panel for that button and applies its result through the
 * model, showing a warning when the model refuses it. A timer lights the marker of the label under
 * the cursor while the main window is in front, and slider, level and edit messages are forwarded
 * to the performance section.
 */
#include "pages/win/dlg_main_set.h"

#include <string>
#include <vector>

#include "base/utf.h"
#include "lang/language_table.h"
#include "pages/mouse_page_layout.h"
#include "pages/win/setting_dlg.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/skin_ids.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::ToRect;

namespace {

// In Sheet order: normal, over, down, disable.
constexpr const wchar_t* kSheetFiles[] = {L"Q350_Main_Normal.bmp", L"Q350_Main_Over.bmp",
                                          L"Q350_Main_Down.bmp", L"Q350_Main_Disable.bmp"};

}  // namespace

CDlgMainSet::CDlgMainSet(WinPageHost& host, bool chineseLayout)
    : CPageBase(host),
      model_(host),
      chineseLayout_(chineseLayout),
      performance_(host, chineseLayout) {}

bool CDlgMainSet::OnInitDialog() {
    // Order matters: the sheets must be loaded before any control cuts its images from them, and
    // over and disable are released only after every control, the performance section included,
    // has been created.
    LoadSheets();
    BuildButtonMap();
    PageSheets sheets;
    sheets.normal = sheets_[kNormal].get();
    sheets.over = sheets_[kOver].get();
    sheets.down = sheets_[kDown].get();
    sheets.disable = sheets_[kDisable].get();
    performance_.Create(hwnd_, sheets);
    // Every control has cut its looks out of the sheets: only the normal sheet (the page's
    // background and the labels' normal look) and the down sheet (the labels' other looks) stay.
    sheets_[kOver].Reset();
    sheets_[kDisable].Reset();
    if (!menus_.load()) {
        // Without the menu library the page cannot offer its menus: it closes.
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    }
    // Each tick of this timer reaches TrackMarkers through OnPageMessage.
    StartTimer(kTimerMarkers, kTimerMarkersMs);
    NameControls();
    // Earlier ShowRecord calls do nothing because the window did not exist yet.
    ShowRecord();
    return true;
}

void CDlgMainSet::LoadSheets() {
    size_ = LoadLayoutSheets(kSheetFiles, chineseLayout_, sheets_);
}

void CDlgMainSet::BuildButtonMap() {
    const HBITMAP n = sheets_[kNormal].get(), o = sheets_[kOver].get(), d = sheets_[kDown].get();
    auto sheetButton = [&](ui::CGDIBitmapBtn& b, const Rect& r) {
        const RECT rect = ToRect(r);
        b.Create(hwnd_, rect);
        // Mode buttons and markers take normal, over and down, with normal again for the fourth
        // look; their check state is set only from code, in ChangeMode, ShowRecord and
        // TrackMarkers.
        b.SetSheetImages(n, o, d, n, rect);
        b.checkMode = 1;
        b.toggleOnClick = 0;
    };
    for (int m = 0; m < kModeCount; ++m) {
        auto& button = modes_[static_cast<std::size_t>(m)];
        sheetButton(button, kModeButtonRects[static_cast<std::size_t>(m)]);
        button.onClick = [this, m] { ChangeMode(m); };
    }
    for (int k = 0; k < kButtonCount; ++k) {
        // The outline depends on the layout language and is converted to Win32 POINTs for
        // CreateFromPolygon.
        const LabelShape& shape = LabelShapeOf(k, chineseLayout_);
        std::vector<POINT> points;
        for (const Point& p : shape) {
            points.push_back(POINT{p.x, p.y});
        }
        auto& label = labels_[static_cast<std::size_t>(k)];
        label.CreateFromPolygon(points, hwnd_);
        // Labels use the normal sheet for the first and last looks and the down sheet for the
        // other two.
        label.SetSheets(n, d, d, n);
        label.selectionMode = 1;
        label.onClick = [this, k] { EditButton(k); };
    }
    for (int k = 0; k < kButtonCount; ++k) {
        auto& marker = markers_[static_cast<std::size_t>(k)];
        sheetButton(marker, kMarkerRects[static_cast<std::size_t>(k)]);
        marker.accRole = ROLE_SYSTEM_GRAPHIC;  // lights up with its label; takes no clicks
    }
    for (auto& b : modes_) {
        b.accRole = ROLE_SYSTEM_RADIOBUTTON;
    }
}

void CDlgMainSet::NameControls() {
    for (int m = 0; m < kModeCount; ++m) {
        // Mode names are consecutive string ids: mode 2 uses str_mode1 + 2.
        modes_[static_cast<std::size_t>(m)].SetAccessibleName(
            lang::Str(static_cast<lang::StringId>(static_cast<int>(lang::StringId::str_mode1) + m)));
    }
    for (int k = 0; k < kButtonCount; ++k) {
        labels_[static_cast<std::size_t>(k)].SetAccessibleName(model_.labelName(k));
    }
    performance_.NameControls();
}

void CDlgMainSet::LanguageChanged() {
    NameControls();
    CPageBase::LanguageChanged();
}

void CDlgMainSet::ShowRecord() {
    if (hwnd_ == nullptr) {
        return;
    }
    const int mode = host_.currentMode();
    for (int m = 0; m < kModeCount; ++m) {
        modes_[static_cast<std::size_t>(m)].SetCheck(m == mode ? 1 : 0);
    }
    for (int k = 0; k < kButtonCount; ++k) {
        ShowLabel(k);
    }
    performance_.ShowRecord();
}

void CDlgMainSet::ShowLabel(int k) {
    labels_[static_cast<std::size_t>(k)].SetSelected(model_.labelSelected(k));
    labels_[static_cast<std::size_t>(k)].SetAccessibleName(model_.labelName(k));
}

void CDlgMainSet::ChangeMode(int mode) {
    for (int m = 0; m < kModeCount; ++m) {
        modes_[static_cast<std::size_t>(m)].SetCheck(m == mode ? 1 : 0);
    }
    // The host makes every page that shows the mode (this one included) show the record.
    host_.setCurrentMode(mode);
}

void CDlgMainSet::EditButton(int k) {
    editing_ = k;
    // The assignment of button k in the host's current mode; its label field is read with a limit
    // of kTextChars.
    const ButtonAssignment& b = host_.profile().buttons[host_.currentMode()][k];
    const std::u16string label = FieldText(b.label, kTextChars);
    {
        // The panel exists only inside this block, so it is destroyed before the label is
        // refreshed; editing_ holds k until the edit ends.
        CSettingDlg panel(host_, k, std::wstring(label.begin(), label.end()));
        // The result is applied only when the panel returns true, and a refusal shows the model's
        // click-rule text in an info box.
        if (panel.Run(hwnd_) && model_.apply(k, panel.result()) == EditOutcome::Refused) {
            const std::u16string_view text = model_.clickRuleText();
            ui::ShowInfoBox(std::wstring(text.begin(), text.end()), 0, hwnd_);
        }
    }
    ShowLabel(k);
    editing_ = -1;
}

// MarkerFor decides from the label's rectangle, the cursor and whether the main window is in
// front. Kept leaves the marker alone, and a state equal to markerSet_ is skipped, so only real
// changes touch the windows.
void CDlgMainSet::TrackMarkers() {
    POINT cursor{};
    GetCursorPos(&cursor);
    const HWND main = host_.mainWindow();
    const bool inFront = main != nullptr && GetForegroundWindow() == main;
    for (int k = 0; k < kButtonCount; ++k) {
        const auto n = static_cast<std::size_t>(k);
        const Rect label = ui::RectIn(labels_[n].hwnd(), nullptr);
        const MarkerState state = MarkerFor(label, Point{cursor.x, cursor.y}, inFront);
        if (state == MarkerState::Kept) {
            continue;
        }
        const bool set = state == MarkerState::Set;
        if (set == markerSet_[n]) {
            continue;
        }
        markerSet_[n] = set;
        markers_[n].SetCheck(set ? 1 : 0);
        if (set) {
            // Markers 6..13 share one spot: the lit one goes in front of the others.
            SetWindowPos(markers_[n].hwnd(), HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            InvalidateRect(markers_[n].hwnd(), nullptr, FALSE);
        }
    }
}

// Areas use this page's client coordinates: labels first, then modes with hint kHintModeFirst + m,
// then the performance section's; HintsAt returns the hints found at p.
std::vector<int> CDlgMainSet::HintsFor(POINT p) const {
    std::vector<HintArea> areas;
    for (int k = 0; k < kButtonCount; ++k) {
        areas.push_back({ui::RectIn(labels_[static_cast<std::size_t>(k)].hwnd(), hwnd_),
                         LabelHint(k)});
    }
    for (int m = 0; m < kModeCount; ++m) {
        areas.push_back(
            {ui::RectIn(modes_[static_cast<std::size_t>(m)].hwnd(), hwnd_), kHintModeFirst + m});
    }
    performance_.AddHintAreas(areas);
    return HintsAt(Point{p.x, p.y}, areas);
}

void CDlgMainSet::PaintOver(HDC dc) {
    performance_.Paint(dc);
}

bool CDlgMainSet::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
    // Any WM_COMMAND, a left click or a skin menu choice calls menus_.destroyMenu(); the last two
    // return false so their normal handling still runs.
    switch (msg) {
        case WM_COMMAND:
            menus_.destroyMenu();
            return true;
        case WM_TIMER:
            if (wp == kTimerMarkers) {
                TrackMarkers();
                return true;
            }
            return false;
        case kMsgSliderPos:
            // The slider position comes in wp and the slider id in lp.
            performance_.OnSlider(static_cast<int>(wp), static_cast<unsigned>(lp));
            return true;
        case kMsgLevelChanged:
            performance_.RedrawLevel(static_cast<int>(lp));
            return true;
        case kMsgEditChanged:
            performance_.OnEditChanged(reinterpret_cast<HWND>(wp));
            return true;
        case WM_LBUTTONDOWN:
        case kMsgSkinMenuChoice:
            menus_.destroyMenu();
            return false;
        default:
            return false;
    }
}

}  // namespace q350::pages
