/*
 * Shows a skinned message box and returns how it was closed. OnInitDialog loads the three sheets
 * that the layout names for the notice or question form, sizes the window to the normal sheet, and
 * cuts the close, OK and optional Cancel buttons out of the same sheets. OnPaint draws the normal
 * sheet with the message on it. OnMessage turns button clicks, Escape and WM_CLOSE into a result
 * through End. With autoClose set, a one-second timer advances the countdown, rewrites the OK
 * caption, and finally posts WM_CLOSE. ShowInfoBox runs one box modally without autoClose.
 */
#include "skin/win/info_dlg.h"

#include "lang/language_table.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::ui {

namespace {

// The box is a bare popup with no system caption or border, so OnPaint paints its whole face.
Dialog::Template InfoTemplate() {
    Dialog::Template t;
    t.style = WS_POPUP | DS_SETFONT;
    return t;
}

}  // namespace

bool SkinChinese() {
    return lang::ChineseTexts();
}

// With a null clock the pauses go to the member system clock, so clock_ is never null afterwards.
CInfoDlg::CInfoDlg(Clock* clock) : Dialog(InfoTemplate()), clock_(clock ? clock : &systemClock_) {}

// The same rectangle is both the button's place in the box and the part cut from each sheet, so
// the button shows the sheet picture that lies under it. The normal sheet doubles as the disabled
// look, and a null caption (the close cross) leaves the button as a picture only.
void CInfoDlg::CreateButton(CGDIBitmapBtn& button, const skin::Rect& r, const wchar_t* caption) {
    const RECT rc{r.left, r.top, r.right, r.bottom};
    button.Create(hwnd_, rc, 0);
    button.SetSheetImages(sheets_[0].get(), sheets_[1].get(), sheets_[2].get(), sheets_[0].get(),
                          rc);
    if (caption) {
        button.SetText(caption);
        button.textColourNormal = skin::kInfoText;
        button.textColourHover = RGB(255, 255, 255);
        button.textColourDown = RGB(255, 255, 255);
    }
}

bool CInfoDlg::OnInitDialog() {
    SetWindowTextW(hwnd_, L"QuorvQ300InfoDlg");
    const skin::InfoBoxLayout layout =
        skin::InfoLayout(questionForm ? skin::InfoForm::Question : skin::InfoForm::Notice);
    // The sheets must be loaded before size_ is read, because the normal sheet's size becomes the
    // window size.
    sheets_[0].Reset(LoadBitmapResource(static_cast<WORD>(layout.normalSheet)));
    sheets_[1].Reset(LoadBitmapResource(static_cast<WORD>(layout.overSheet)));
    sheets_[2].Reset(LoadBitmapResource(static_cast<WORD>(layout.downSheet)));
    size_ = BitmapSize(sheets_[0].get());
    const int screenW = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenH = GetSystemMetrics(SM_CYFULLSCREEN);
    // Centred on the full-screen area: a 400-pixel-wide box on a 1920-pixel area gets x = (1920 -
    // 400) / 2 = 760.
    SetWindowPos(hwnd_, nullptr, (screenW - size_.cx) / 2, (screenH - size_.cy) / 2, size_.cx,
                 size_.cy, SWP_NOZORDER);
    const bool zh = SkinChinese();
    using skin::PopupButton;
    CreateButton(closeButton, layout.close, nullptr);
    CreateButton(okButton, layout.ok, Wide(skin::PopupButtonText(PopupButton::Ok, zh)).c_str());
    if (layout.cancel)
        CreateButton(cancelButton, *layout.cancel,
                     Wide(skin::PopupButtonText(PopupButton::Cancel, zh)).c_str());
    // A screen reader hears the message as the box's name; the buttons by their captions, the
    // close cross by the name of its action.
    accRole = ROLE_SYSTEM_DIALOG;
    accName = message;
    closeButton.SetAccessibleName(skin::PopupButtonText(PopupButton::Close, zh));
    // A self-closing box shows the countdown on OK and moves to the lower right, 10 pixels in from
    // the right edge, its bottom on the bottom of the full-screen area.
    if (autoClose) {
        okButton.SetText(Wide(countdown_.Start()));
        countdown = countdown_.remaining();
        StartTimer(skin::kInfoCountdownTimer, 1000);
        SetWindowPos(hwnd_, nullptr, screenW - size_.cx - 10, screenH - size_.cy, 0, 0,
                     SWP_NOZORDER | SWP_NOSIZE);
    }
    // The box starts at its OK: Enter or Space confirms what it says.
    SetFocus(okButton.hwnd());
    return false;
}

void CInfoDlg::OnPaint() {
    PaintDc paint(hwnd_);
    const HDC dc = paint.get();
    // If the normal sheet failed to load, only the texts are drawn.
    if (sheets_[0]) {
        MemoryDc src(dc);
        SelectGuard sel(src.get(), sheets_[0].get());
        BitBlt(dc, 0, 0, size_.cx, size_.cy, src.get(), 0, 0, SRCCOPY);
    }
    Font font(MakeFont(14, 300, L"MS Shell Dlg"));
    SelectGuard selFont(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, skin::kInfoText);
    // Fixed rectangles in client pixels, placed to fit the sheet's artwork; DT_NOCLIP lets wrapped
    // lines run past the rectangle.
    RECT text{90, 73, 305, 91};
    DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &text,
              DT_WORDBREAK | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
    RECT title{10, 9, 100, 23};
    DrawTextW(dc, L"Tips", 4, &title, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
}

bool CInfoDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
    switch (msg) {
        case WM_COMMAND: {
            const auto from = reinterpret_cast<HWND>(lp);
            // A command with no control handle is not from a button; any such command other than
            // IDCANCEL, IDOK included, is consumed with no effect.
            if (from == nullptr) {
                // Keyboard Enter or Escape from the dialog manager.
                if (LOWORD(wp) == IDCANCEL)
                    End(skin::kInfoResultOther);
                return true;
            }
            if (from == okButton.hwnd()) {
                StopTimer(skin::kInfoCountdownTimer);
                End(skin::kInfoResultOk);
            } else if (from == closeButton.hwnd() || from == cancelButton.hwnd()) {
                StopTimer(skin::kInfoCountdownTimer);
                End(skin::kInfoResultOther);
            }
            return true;
        }
        case WM_TIMER: {
            // The pause goes through clock_, so a supplied clock can replace the real wait.
            clock_->sleepMs(500);
            if (wp == static_cast<WPARAM>(skin::kInfoCountdownTimer)) {
                const skin::InfoCountdown::Tick tick = countdown_.OnTick();
                // Closing posts WM_CLOSE rather than ending here, so the caption update below
                // still runs and the WM_CLOSE case ends the box with the "other" result, not OK.
                if (tick.close) {
                    StopTimer(skin::kInfoCountdownTimer);
                    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
                    clock_->sleepMs(100);
                }
                okButton.SetText(Wide(tick.caption));
                countdown = countdown_.remaining();
            }
            return true;
        }
        case WM_CLOSE:
            StopTimer(skin::kInfoCountdownTimer);
            End(skin::kInfoResultOther);
            return true;
        default:
            return false;
    }
}

int ShowInfoBox(const std::wstring& text, int questionForm, HWND parent) {
    CInfoDlg box;
    box.message = text;
    box.questionForm = questionForm;
    box.autoClose = 0;
    const INT_PTR r = box.DoModal(parent);
    // Any result but OK, including a failed DoModal, is reported as "other".
    return r == skin::kInfoResultOk ? skin::kInfoResultOk : skin::kInfoResultOther;
}

}  // namespace q350::ui
