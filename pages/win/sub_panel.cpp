/*
 * Implements the panel helpers and CSubPanel. PanelSheets::Load reads the three skin bitmaps that
 * CreateSheetButton cuts button looks from. PlacePanel centres and shapes a popup panel, and
 * DrawPanelText draws one-line labels. A CSubPanel is created modeless as a child and moved to its
 * rectangle. On WM_INITDIALOG it loads its own sheets and only then calls BuildControls, so
 * subclasses make their controls when the sheets already exist.
 */
#include "pages/win/sub_panel.h"

#include "pages/win/page_base.h"
#include "skin/win/images.h"

namespace q350::pages {

namespace {
ui::Dialog::Template ChildTemplate() {
    ui::Dialog::Template t;
    // DS_CONTROL lets the child dialog sit inside the setting panel as one of its controls.
    t.style = WS_CHILD | WS_CLIPSIBLINGS | DS_SETFONT | DS_CONTROL;
    return t;
}
}  // namespace

void PanelSheets::Load(const std::wstring& folder, const std::wstring& stem) {
    const std::wstring base = ui::SkinPath(folder + L"\\" + stem);
    // Only the normal sheet's size is kept; the setting panel sizes itself from it.
    ui::LoadPictureFile((base + L"_Normal.bmp").c_str(), normal_, size);
    SIZE ignored{};
    ui::LoadPictureFile((base + L"_Over.bmp").c_str(), over_, ignored);
    ui::LoadPictureFile((base + L"_Down.bmp").c_str(), down_, ignored);
}

bool CreateSheetButton(ui::CGDIBitmapBtn& button, HWND parent, const RECT& rect,
                       const PanelSheets& sheets, bool twoState) {
    if (!button.Create(parent, rect)) {
        return false;
    }
    button.SetSheetImages(sheets.normal(), sheets.over(), sheets.down(), sheets.normal(), rect);
    // Two-state buttons change their check only through SetCheck; a click does not toggle them.
    if (twoState) {
        button.checkMode = 1;
        button.toggleOnClick = 0;
    }
    return true;
}

HFONT MakePanelFont() {
    return ui::MakeFont(14, 300, L"MS Shell Dlg");
}

void PlacePanel(HWND panel, const RECT& over, SIZE size, HBITMAP normalSheet) {
    // For example, an 800-wide page at left 100 and a 412-wide panel give left = 100 + (800 - 412)
    // / 2 = 294.
    const int left = over.left + ((over.right - over.left) - size.cx) / 2;
    const int top = over.top + ((over.bottom - over.top) - size.cy) / 2;
    SetWindowPos(panel, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ui::Region shape(ui::RegionFromKeyColour(normalSheet));
    // The system owns the region once SetWindowRgn succeeds, so the guard lets go of it only then.
    if (shape && SetWindowRgn(panel, shape.get(), TRUE)) {
        shape.Release();
    }
}

void DrawPanelText(HDC dc, HFONT font, const std::wstring& text, RECT rect, COLORREF colour,
                   bool centred) {
    ui::SelectGuard keep(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              (centred ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS |
                  DT_NOPREFIX);
}

CSubPanel::CSubPanel(const wchar_t* windowText, const wchar_t* folder, const wchar_t* stem)
    : Dialog(ChildTemplate()), windowText_(windowText), folder_(folder), stem_(stem) {
    accRole = ROLE_SYSTEM_PROPERTYPAGE;  // the page of a tab
}

bool CSubPanel::Create(HWND parent, const RECT& rect) {
    if (!CreateModeless(parent)) {
        return false;
    }
    // Position and size come from rect, in the parent's client coordinates.
    SetWindowPos(hwnd_, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CSubPanel::Show(bool shown) {
    if (hwnd_ != nullptr) {
        ShowWindow(hwnd_, shown ? SW_SHOW : SW_HIDE);
    }
}

bool CSubPanel::OnInitDialog() {
    SetWindowTextW(hwnd_, windowText_);
    sheets_.Load(folder_, stem_);
    BuildControls();
    return true;
}

void CSubPanel::OnPaint() {
    ui::PaintDc dc(hwnd_);
    DrawSheet(dc.get(), sheets_.normal(), POINT{0, 0}, ClientRect());
    PaintOver(dc.get());
}

bool CSubPanel::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    // Painting goes through OnPaint; every other message is handed to the subclass.
    return OnPanelMessage(msg, wp, lp, result);
}

}  // namespace q350::pages
