/*
 * A borderless popup dialog that shows a background picture, a line of text in the current
 * language and a non-interactive CPngHProgressBar. OnInitDialog sizes the dialog to the background
 * picture, centres it, builds the bar and brings the dialog to the front. After that, kMsgProgress
 * moves the bar and WM_CLOSE ends the dialog, while Enter and Escape do nothing.
 */
#include "skin/win/progress_dlg.h"

#include "lang/language_table.h"
#include "skin/geometry.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/skin_ids.h"

namespace q350::ui {

namespace {

Dialog::Template ProgressTemplate() {
    Dialog::Template t;
    t.style = WS_POPUP | DS_SETFONT;
    return t;
}

// The bar's place in dialog client coordinates, 260 by 9 pixels at (35, 47); the same rectangle is
// cut from both pictures, so the bar's pieces line up with the background drawn behind it.
constexpr RECT kBarRect{35, 47, 295, 56};

}  // namespace

CProgressDlg::CProgressDlg() : Dialog(ProgressTemplate()) {}

const wchar_t* CProgressDlg::ShownText() {
    // Both texts are literals, chosen only by SkinChinese.
    return SkinChinese() ? L"\x66F4\x65B0\x8FDB\x884C\x4E2D\xFF0C\x8BF7\x7A0D\x5019..."
                         : L"Updating is in progress, please wait\x2026";
}

bool CProgressDlg::OnInitDialog() {
    SetWindowTextW(hwnd_, L"QuorvQ300ProcessDlg");
    background_ = LoadImageFile(ProgramFolder() + L"skins\\ProgressBar\\Progress_Normal.png");
    over_ = LoadImageFile(ProgramFolder() + L"skins\\ProgressBar\\Progress_Over.png");
    // Without the background picture the dialog falls back to 330 by 80.
    const int w = background_ ? static_cast<int>(background_->GetWidth()) : 330;
    const int h = background_ ? static_cast<int>(background_->GetHeight()) : 80;
    // Centred on the full-screen client area: with 1920 pixels across there and w of 330, x is
    // (1920 - 330) / 2 = 795.
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXFULLSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYFULLSCREEN) - h) / 2, w, h, SWP_NOZORDER);
    if (bar_.Create(kBarRect, hwnd_)) {
        bar_.SetPictures(kBarRect.left, kBarRect.top, kBarRect.right - kBarRect.left,
                         kBarRect.bottom - kBarRect.top, background_.get(), over_.get());
        bar_.min = 0;
        bar_.max = 100;
        bar_.pos = 0;
        // With input disabled the bar reports the progress bar role and ignores the mouse and
        // keys.
        bar_.disabledInput = 1;
    }
    // Read as a dialog named after what it says, holding a progress bar.
    accRole = ROLE_SYSTEM_DIALOG;
    accName = ShownText();
    const std::u16string& progress = lang::Str(lang::StringId::str_probar_title);
    // The language table wins; the built-in words are used only when its entry is empty.
    bar_.SetAccessibleName(!progress.empty() ? std::u16string_view(progress)
                           : SkinChinese()   ? std::u16string_view(u"进度")
                                             : std::u16string_view(u"Progress"));
    // Come to the front even when another program holds the foreground.
    const HWND fg = GetForegroundWindow();
    // Attaching to the foreground window's input queue for the call lets SetForegroundWindow bring
    // this dialog forward. The attachment is removed straight after, and skipped when there is no
    // foreground window or it belongs to this thread.
    const DWORD fgThread = fg ? GetWindowThreadProcessId(fg, nullptr) : 0;
    const DWORD self = GetCurrentThreadId();
    const bool attach = fgThread != 0 && fgThread != self;
    if (attach)
        AttachThreadInput(fgThread, self, TRUE);
    SetForegroundWindow(hwnd_);
    if (attach)
        AttachThreadInput(fgThread, self, FALSE);
    return true;
}

void CProgressDlg::OnPaint() {
    PaintDc paint(hwnd_);
    Gdiplus::Graphics g(paint.get());
    const RECT rc = ClientRect();
    if (background_)
        g.DrawImage(background_.get(), 0, 0, rc.right, rc.bottom);
    const wchar_t* text = ShownText();
    const Gdiplus::FontFamily* family = Gdiplus::FontFamily::GenericSansSerif();
    Gdiplus::Font font(family, 8);
    Gdiplus::SolidBrush grey(Gdiplus::Color(0xFF808080));
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    // The text is drawn straight onto the paint DC at (35, 20), above the bar, in 8-point grey
    // sans serif.
    g.DrawString(text, -1, &font, Gdiplus::RectF(35, 20, 310, 40), &format, &grey);
}

bool CProgressDlg::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
        case kMsgProgress:
            // last_ keeps the raw value sent; only the bar's pos is limited to its 0..100 range.
            last_ = static_cast<int>(wp);
            bar_.pos = skin::AcceptedOrMin(last_, bar_.min, bar_.max);
            bar_.RedrawNow();
            // RDW_UPDATENOW paints both windows immediately instead of when the queue is idle.
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            result = 1;
            return true;
        case WM_CLOSE:
            End(IDCANCEL);
            return true;
        case WM_COMMAND:  // Enter and Escape do not end the dialog
            // Returning true for IDOK and IDCANCEL swallows them, so only WM_CLOSE ends the
            // dialog.
            return LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL;
        default:
            return false;
    }
}

}  // namespace q350::ui
