/*
 * Draws a horizontal bar as a background picture with the left part of a fill picture over it, the
 * fill width following pos within min..max. When interactive and not disabled, the mouse and the
 * slider keys can also set pos. Create stores the rectangle in parent coordinates, and FillWidth
 * and TrackTo both measure against it. A drag sets pos on each move but tells the parent, through
 * kMsgProgressPos with notifyId, only on release; a key tells it at once.
 */
#include "skin/win/png_h_progress_bar.h"

#include "skin/win/framework/keyboard.h"

#include <windowsx.h>

#include <algorithm>

#include "skin/geometry.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"

namespace q350::ui {

bool CPngHProgressBar::Create(const RECT& rect, HWND parent) {
    // The static local registers the window class once, on the first Create.
    static const bool registered = RegisterWindowClass(L"Q350ProgressBar", 0, nullptr, nullptr);
    (void)registered;
    notifyId = 777;
    interactive = 1;
    min = 0;
    max = 10;
    pos = 0;
    // Kept in parent coordinates; in this file it is set only here.
    rect_ = rect;
    return Window::Create(L"Q350ProgressBar", L"", 0x50010000, 0, rect, parent, 777);
}

void CPngHProgressBar::SetPictures(int x, int y, int width, int height, Gdiplus::Image* background,
                                   Gdiplus::Image* fill) {
    background_ = ImagePart(background, x, y, width, height);
    fill_ = ImagePart(fill, x, y, width, height);
}

void CPngHProgressBar::RedrawNow() {
    if (hwnd_)
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

int CPngHProgressBar::FillWidth() const {
    return skin::ProgressFillWidth(pos, min, max, rect_.right - rect_.left);
}

bool CPngHProgressBar::OnArrowKey(UINT virtualKey) {
    skin::SliderKey key{};
    // Returning false leaves the key for other handling, so a bar that takes no input never
    // consumes keys.
    if (!interactive || disabledInput || !SliderKeyOf(virtualKey, key)) {
        return false;
    }
    const int next = skin::SliderPosAfterKey(pos, min, max, key);
    // No redraw or message when the key leaves pos unchanged.
    if (next != pos) {
        pos = next;
        RedrawNow();
        PostMessageW(GetParent(hwnd_), kMsgProgressPos, static_cast<WPARAM>(pos), notifyId);
    }
    return true;
}

void CPngHProgressBar::TrackTo(int clientX) {
    POINT p{clientX, 0};
    // The pointer arrives in client coordinates but rect_ is in the parent's, so it is mapped
    // first and kept no further left than rect_.left.
    MapWindowPoints(hwnd_, GetParent(hwnd_), &p, 1);
    const int x = std::max<int>(p.x, rect_.left);
    pos = skin::PosFromTravelX(x, rect_.left, rect_.right, min, max);
}

bool CPngHProgressBar::OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_PAINT: {
            PaintDc paint(hwnd_);
            const RECT rc = ClientRect();
            // Everything is drawn into an off-screen buffer of the client size and copied once;
            // together with the WM_ERASEBKGND answer this keeps the bar from flickering.
            OffscreenBuffer buffer(paint.get(), rc.right, rc.bottom);
            {
                Gdiplus::Graphics g(buffer.dc());
                if (background_)
                    g.DrawImage(background_.get(), 0, 0, rc.right, rc.bottom);
                const int fill = FillWidth();
                if (fill_ && fill > 0) {
                    // The source rectangle is cropped to the fill width rather than scaled, so the
                    // fill picture is revealed from the left instead of squeezed.
                    g.DrawImage(fill_.get(), Gdiplus::Rect(0, 0, fill, rc.bottom), 0, 0, fill,
                                rc.bottom, Gdiplus::UnitPixel);
                }
            }
            buffer.Present(paint.get());
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_LBUTTONDOWN:
            // Pressing only starts tracking; pos changes on the first move or on release.
            if (interactive && !disabledInput) {
                SetCapture(hwnd_);
                tracking_ = true;
            }
            return true;
        case WM_MOUSEMOVE:
            if (tracking_) {
                TrackTo(GET_X_LPARAM(lp));
                RedrawNow();
            }
            return true;
        case WM_LBUTTONUP:
            if (tracking_) {
                TrackTo(GET_X_LPARAM(lp));
                // The parent hears of a drag only once, here, with the final pos.
                PostMessageW(GetParent(hwnd_), kMsgProgressPos, static_cast<WPARAM>(pos), notifyId);
                tracking_ = false;
                ReleaseCapture();
                RedrawNow();
            }
            return true;
        case WM_CAPTURECHANGED:
        case WM_KILLFOCUS:
            // Losing capture or focus ends tracking without a message, and pos keeps the last
            // tracked value; returning false lets default handling run too.
            if (tracking_) {
                tracking_ = false;
                RedrawNow();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace q350::ui
