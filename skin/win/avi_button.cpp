/*
 * An owner-drawn button that paints a still bitmap. A double click creates an animation child over
 * the client area once, opens the AVI resource animationId and plays it, then arms a 2.5 s timer.
 * When the timer fires it stops and hides the clip, closes it and repaints the still. While
 * playing is set, drawing leaves the still out so the clip shows.
 */
#include "skin/win/avi_button.h"

#include <commctrl.h>

#include "skin/win/buttons_common.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"

namespace q350::ui {

CAVIButton::CAVIButton() {
    accRole = ROLE_SYSTEM_PUSHBUTTON;
    still_.Reset(LoadBitmapResource(IDB_DBLCLICK_STILL));
}

bool CAVIButton::Create(HWND parent, const RECT& rect, UINT id) {
    return Window::Create(ButtonClass(), L"", kOwnerDrawButtonStyle, 0, rect, parent, id);
}

void CAVIButton::Play() {
    if (animation_ == nullptr) {
        const RECT rc = ClientRect();
        animation_ = CreateWindowExW(
            0, ANIMATE_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | ACS_CENTER | ACS_TRANSPARENT, 0, 0,
            rc.right, rc.bottom, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (animation_ == nullptr)
            return;
    }
    // The clip is reopened on every play because StopClip closes it.
    SendMessageW(animation_, ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                 reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(animationId)));
    playing = 1;
    ShowWindow(animation_, SW_SHOW);
    // Plays once, from frame 1 to the clip's last frame.
    SendMessageW(animation_, ACM_PLAY, 1, MAKELPARAM(1, 0xFFFF));
    StartTimer(kStopTimer, kPlayMs);  // restarts a running timer
}

void CAVIButton::StopClip() {
    if (playing) {
        if (animation_) {
            SendMessageW(animation_, ACM_STOP, 0, 0);
            // A null resource for ACM_OPENW closes the open clip.
            SendMessageW(animation_, ACM_OPENW, 0, 0);  // close the clip
            ShowWindow(animation_, SW_HIDE);
        }
        playing = 0;
        // The immediate repaint puts the still back as soon as the clip is hidden.
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // The timer is stopped even when nothing was playing.
    StopTimer(kStopTimer);
}

bool CAVIButton::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case kReflect + WM_DRAWITEM: {
            const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (!playing && still_) {
                MemoryDc src(dis.hDC);
                SelectGuard sel(src.get(), still_.get());
                BitBlt(dis.hDC, dis.rcItem.left, dis.rcItem.top, dis.rcItem.right - dis.rcItem.left,
                       dis.rcItem.bottom - dis.rcItem.top, src.get(), 0, 0, SRCCOPY);
            }
            // The item counts as drawn even when no still is painted.
            result = TRUE;
            return true;
        }
        // Reflected clicks are swallowed, so the parent never gets a command from this button.
        case kReflect + WM_COMMAND:
            result = 0;
            return true;  // its clicks are its own
        // The background is never erased; the still covers the item rectangle.
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_LBUTTONDBLCLK:
            Play();
            return true;
        case WM_TIMER:
            if (wp == kStopTimer) {
                StopClip();
                return true;
            }
            return false;
        default:
            (void)wp;
            return false;
    }
}

}  // namespace q350::ui
