/*
 * Draws an owner-draw push button from four bitmaps (normal, hover, down, disabled), optionally
 * with a caption, and reports presses to a notify target. Images arrive either as whole bitmaps
 * (SetImages) or as parts cut from sheets (SetSheetImages), filling the same four slots. Draw runs
 * on the parent's reflected WM_DRAWITEM and asks skin::BitmapBtnLook which slot and text colour
 * suit the current hover, check, press and disabled state. OnMessage tracks hover first, then
 * toggles and notifies around the control's default mouse handling.
 */
#include "skin/win/gdi_bitmap_btn.h"

#include <commctrl.h>

#include "skin/geometry.h"
#include "skin/win/buttons_common.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"

namespace q350::ui {

bool CGDIBitmapBtn::Create(HWND parent, const RECT& rect, UINT id) {
    // Made without a tab stop: the style is not changed afterwards (each change is a round of
    // messages and a trip to the window server).
    return Window::Create(ButtonClass(), L"", kOwnerDrawButtonStyle & ~WS_TABSTOP, 0, rect, parent,
                          id);
}

void CGDIBitmapBtn::SetSheetImages(HBITMAP normal, HBITMAP over, HBITMAP down, HBITMAP disabled,
                                   const RECT& rect) {
    WindowDc screen(nullptr);
    const HBITMAP sheets[4] = {normal, over, down, disabled};
    // Each of the four sheets gives the part at rect to slot 0..3 in that order, the slots Draw
    // indexes by the number of the chosen look.
    CopyBitmapParts(screen.get(), images_, sheets, 4, rect);
    if (hwnd_) {
        const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
        // The style is written only when a border or tab stop is present, so repeated calls send
        // no style-change messages.
        if ((style & (WS_BORDER | WS_TABSTOP)) != 0)
            SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~(WS_BORDER | WS_TABSTOP));
        Invalidate();
    }
}

void CGDIBitmapBtn::SetImages(HBITMAP normal, HBITMAP over, HBITMAP down, HBITMAP disabled) {
    images_[0].Reset(normal);
    images_[1].Reset(over);
    images_[2].Reset(down);
    images_[3].Reset(disabled);
    Invalidate();
}

void CGDIBitmapBtn::SetText(const std::wstring& text) {
    text_ = text;
    Invalidate();
}

void CGDIBitmapBtn::SetCheck(int value) {
    // An unchanged value skips the repaint. Draw shows checked only for exactly 1, so a stored 2
    // draws unchecked.
    if (value == checkState)
        return;
    checkState = value;
    Invalidate();
}

void CGDIBitmapBtn::SetToolTipText(const std::wstring& text) {
    // Without a window there is nothing to attach a tool to: the call does nothing and the text is
    // not kept.
    if (!hwnd_)
        return;
    if (tooltip_ == nullptr) {
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        if (tooltip_ == nullptr)
            return;
        // The new tooltip stays inactive until its tool has been added below.
        SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
    }
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // TTF_SUBCLASS lets the tooltip watch the button's mouse messages itself; the client rectangle
    // as it is at this call becomes the single tool, id 1.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = 1;
    ti.rect = ClientRect();
    ti.lpszText = const_cast<wchar_t*>(text.c_str());
    // The tool is added once; a failed add leaves toolAdded_ false so the next call tries again,
    // while later calls only replace the text.
    if (!toolAdded_) {
        toolAdded_ = SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
    }
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
}

void CGDIBitmapBtn::Draw(const DRAWITEMSTRUCT& dis) {
    skin::BitmapBtnState s;
    s.checkMode = checkMode == 1;
    s.checked = checkState == 1;
    s.pressed = (dis.itemState & ODS_SELECTED) != 0;
    s.disabled = (dis.itemState & ODS_DISABLED) != 0;
    s.hover = hover == 1;
    s.hoverEnabled = hoverEnabled == 1;
    const skin::LookChoice choice =
        skin::BitmapBtnLook(s, {textColourNormal, textColourHover, textColourDown});
    // lastLook_ keeps the slot chosen at the most recent paint.
    lastLook_ = choice.look;
    const HBITMAP image = images_[static_cast<int>(choice.look)].get();
    const RECT rc = dis.rcItem;
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    MemoryDc source(dis.hDC);
    SelectGuard selImage(source.get(), image);
    // Without a caption the image is copied straight to the control; when this look has no image,
    // nothing is drawn.
    if (text_.empty()) {
        if (image)
            BitBlt(dis.hDC, rc.left, rc.top, w, h, source.get(), 0, 0, SRCCOPY);
        return;
    }
    // A caption is composed offscreen over the image, or over black when the look has none, and
    // shown with one copy.
    OffscreenBuffer buffer(dis.hDC, w, h);
    if (image) {
        BitBlt(buffer.dc(), 0, 0, w, h, source.get(), 0, 0, SRCCOPY);
    } else {
        FillRect(buffer.dc(), &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    Font font(MakeFont(14, 300, L"MS Shell Dlg"));
    SelectGuard selFont(buffer.dc(), font.get());
    SetBkMode(buffer.dc(), TRANSPARENT);
    SetTextColor(buffer.dc(), choice.text);
    SIZE extent{};
    GetTextExtentPoint32W(buffer.dc(), text_.c_str(), static_cast<int>(text_.size()), &extent);
    const skin::Rect client{0, 0, w, h};
    const skin::Rect tr{textRect.left, textRect.top, textRect.right, textRect.bottom};
    // The box comes from the text height and from textRect when hasTextRect is set; the last
    // argument says whether the pressed colour was chosen.
    const skin::Rect box = skin::BitmapCaptionBox(client, extent.cy, hasTextRect ? &tr : nullptr,
                                                  choice.text == textColourDown);
    RECT r{box.left, box.top, box.right, box.bottom};
    DrawTextW(buffer.dc(), text_.c_str(), static_cast<int>(text_.size()), &r,
              DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP | DT_NOPREFIX);
    buffer.Present(dis.hDC, rc.left, rc.top);
}

bool CGDIBitmapBtn::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (HandleHoverMessage(*this, hover, msg, wp, lp, result)) {
        return true;
    }
    switch (msg) {
        case kReflect + WM_DRAWITEM:
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            result = TRUE;
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const HWND target = NotifyTarget(hwnd_);
            // A click in an inactive window first activates the top-level window of the notify
            // target.
            if (target && GetActiveWindow() != GetAncestor(target, GA_ROOT)) {
                SetActiveWindow(GetAncestor(target, GA_ROOT));
            }
            if (toggleOnClick == 1) {
                // Any nonzero state becomes 0 and 0 becomes 1, so a stored 2 toggles to 0.
                checkState = checkState ? 0 : 1;
                Invalidate();
            }
            // The press reaches the target before Default, ahead of the button's own handling of
            // the click.
            if (notifyPress == 1 && IsWindowEnabled(hwnd_) && target) {
                SendMessageW(target, kMsgButtonPress, WM_LBUTTONDOWN,
                             reinterpret_cast<LPARAM>(hwnd_));
            }
            result = Default(msg, wp, lp);
            return true;
        }
        case WM_LBUTTONUP: {
            // Handle, target and notify flag are taken before Default, since the click it produces
            // can run a handler that destroys this window; IsWindow then stops a release being
            // reported for a window that is gone.
            const HWND self = hwnd_;
            const HWND target = NotifyTarget(self);
            const bool notify = notifyPress == 1 && IsWindowEnabled(self);
            result = Default(msg, wp, lp);
            if (notify && target && IsWindow(self)) {
                SendMessageW(target, kMsgButtonPress, WM_LBUTTONUP, reinterpret_cast<LPARAM>(self));
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace q350::ui
