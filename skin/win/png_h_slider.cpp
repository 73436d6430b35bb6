/*
 * A slider made of two windows: CPngHSliderBar paints the track from its background and owns
 * CPngHSlider, a thumb window sized and shaped by its PNG picture. Init stores the thumb's picture
 * path and creates the track, and the track's WM_CREATE then creates the thumb inside it, using
 * the track's client area as travel, and puts it at 0. Clicks on the track, keys and thumb drags
 * all end in CPngHSlider::SetPos, which accepts the value against the thumb's range and moves the
 * window. Each then reports the position to the track's parent with kMsgSliderPos and the bar's
 * id.
 */
#include "skin/win/png_h_slider.h"

#include "skin/win/framework/keyboard.h"

#include <windowsx.h>

#include "skin/geometry.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::ui {

std::wstring CPngHSlider::AccessibleName() const {
    // A thumb created by a bar names itself after that bar, so a screen reader hears the slider's
    // name on either window.
    return bar_ != nullptr ? bar_->AccessibleName() : accName;
}

namespace {

const wchar_t* SliderClass() {
    // Registered once, on first use, for both the track and the thumb; CS_DBLCLKS makes a fast
    // second click arrive as WM_LBUTTONDBLCLK, not WM_LBUTTONDOWN.
    static const bool registered =
        RegisterWindowClass(L"Q350SliderPart", CS_DBLCLKS, nullptr, nullptr);
    (void)registered;
    return L"Q350SliderPart";
}

}  // namespace

// ---- thumb ------------------------------------------------------------------------------------

bool CPngHSlider::Create(const std::wstring& picturePath, HWND parent, UINT id, const RECT& track) {
    picture_ = LoadImageFile(picturePath);
    // A picture that fails to load leaves a zero-size thumb with no shape.
    size_ = picture_ ? SIZE{static_cast<LONG>(picture_->GetWidth()),
                            static_cast<LONG>(picture_->GetHeight())}
                     : SIZE{0, 0};
    track_ = track;
    id_ = id;
    // The thumb starts at the track's left edge with its bottom on the track's bottom; SetPos
    // moves it later.
    const RECT r{track.left, track.bottom - size_.cy, track.left + size_.cx, track.bottom};
    if (!Window::Create(SliderClass(), L"", 0x50010000, 0, r, parent, id))
        return false;
    if (picture_)
        RegionFromCornerColour(hwnd_, *picture_);
    return true;
}

void CPngHSlider::SetPicture(const std::wstring& picturePath) {
    auto picture = LoadImageFile(picturePath);
    if (!picture) {
        return;  // the old picture stays
    }
    picture_ = std::move(picture);
    size_ = SIZE{static_cast<LONG>(picture_->GetWidth()), static_cast<LONG>(picture_->GetHeight())};
    if (hwnd_) {
        // The old region fits the previous picture, so it is cleared first; then the window is
        // resized to the new picture and only after that reshaped.
        SetWindowRgn(hwnd_, nullptr, FALSE);
        SetPos(pos_);  // the window takes the new picture's size before it is shaped
        RegionFromCornerColour(hwnd_, *picture_);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CPngHSlider::SetPos(int value) {
    pos_ = skin::SliderAcceptedPos(value, min, max);
    // The left edge is derived from the accepted value, the thumb's width and the track.
    const int x = skin::SliderThumbLeft(ui::ToSkinRect(track_), size_.cx, pos_, min, max);
    const int y = placeTop ? track_.top : track_.bottom - size_.cy;
    // Before the window exists only the value is stored.
    if (hwnd_)
        MoveWindow(hwnd_, x, y, size_.cx, size_.cy, TRUE);
}

void CPngHSlider::OnPaint() {
    PaintDc paint(hwnd_);
    OffscreenBuffer buffer(paint.get(), size_.cx, size_.cy);
    {
        Gdiplus::Graphics g(buffer.dc());
        if (backdrop_) {
            RECT wr{};
            GetWindowRect(hwnd_, &wr);
            // The thumb's place in its parent is used as the offset into the backdrop, so its
            // transparent pixels show the piece of the bar's background that lies behind it.
            MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&wr), 2);
            g.DrawImage(backdrop_, Gdiplus::Rect(0, 0, size_.cx, size_.cy), wr.left, wr.top,
                        size_.cx, size_.cy, Gdiplus::UnitPixel);
        }
        if (picture_)
            g.DrawImage(picture_.get(), 0, 0, size_.cx, size_.cy);
    }
    buffer.Present(paint.get());
}

bool CPngHSlider::OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT&) {
    switch (msg) {
        case WM_LBUTTONDOWN:
            if (enabled && !disabledInput) {
                SetCapture(hwnd_);
                dragging_ = true;
                // Kept in thumb client coordinates; because the window moves with the drag, later
                // pointer positions minus this point give the distance moved.
                pressX_ = GET_X_LPARAM(lp);
            }
            return true;
        case WM_MOUSEMOVE: {
            if (!dragging_ || !enabled || disabledInput)
                return true;
            RECT r{};
            GetWindowRect(hwnd_, &r);
            MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
            // The pointer's offset is limited by the track, added to the thumb's current left and
            // turned back into a value; SetPos then snaps the thumb to that value's place rather
            // than to the raw pointer.
            const int dx =
                skin::SliderLimitDrag(ui::ToSkinRect(track_), r.left, r.right, GET_X_LPARAM(lp) - pressX_);
            const int pos =
                skin::SliderPosFromThumbLeft(ui::ToSkinRect(track_), size_.cx, r.left + dx, min, max);
            SetPos(pos);
            // Posted on every move, even when the value did not change; the bar reposts it with
            // its own id.
            PostMessageW(GetParent(hwnd_), kMsgSliderPos, static_cast<WPARAM>(pos_), id_);
            return true;
        }
        case WM_LBUTTONUP:
            if (dragging_) {
                dragging_ = false;
                ReleaseCapture();
            }
            return true;
        case WM_CAPTURECHANGED:
            // Any loss of capture ends the drag; returning false lets default handling run.
            dragging_ = false;
            return false;
        default:
            return false;
    }
}

// ---- track ------------------------------------------------------------------------------------

bool CPngHSliderBar::Init(const std::wstring& thumbPicturePath, HWND parent, UINT id,
                          const RECT& rect) {
    id_ = id;
    // The bar's own range resets here; the thumb keeps its own min and max, which SetPos and the
    // keys use.
    min = 0;
    max = 10;
    thumbPath_ = thumbPicturePath;
    // Only the size is read here; the thumb loads the picture again when WM_CREATE creates it.
    if (auto picture = LoadImageFile(thumbPicturePath)) {
        thumbSize = {static_cast<LONG>(picture->GetWidth()),
                     static_cast<LONG>(picture->GetHeight())};
    }
    travel = rect;
    // thumbPath_ must be set before this call, because creating the window sends WM_CREATE, which
    // creates the thumb from that path.
    return Window::Create(SliderClass(), L"", WS_CHILD | WS_VISIBLE, 0, rect, parent, id);
}

void CPngHSliderBar::SetThumbPicture(const std::wstring& picturePath) {
    // Comparing paths avoids reloading and reshaping the thumb for the same picture.
    if (picturePath == thumbPath_) {
        return;  // already shown
    }
    thumbPath_ = picturePath;
    thumb_.SetPicture(picturePath);
    thumbSize = thumb_.size();
}

void CPngHSliderBar::SetEnabled(int flag) {
    // Any nonzero flag enables; the thumb gets the same setting so it stops dragging too.
    disabledInput = flag ? 0 : 1;
    thumb_.disabledInput = disabledInput;
}

void CPngHSliderBar::SetBackground(std::unique_ptr<Gdiplus::Bitmap> background) {
    background_ = std::move(background);
    // The thumb gets a pointer it does not own; each new background passes its own pointer, so the
    // thumb never keeps one the bar has replaced.
    thumb_.SetBackdrop(background_.get());
    Invalidate();
    if (thumb_.hwnd())
        InvalidateRect(thumb_.hwnd(), nullptr, FALSE);
}

bool CPngHSliderBar::OnArrowKey(UINT virtualKey) {
    skin::SliderKey key{};
    // Keys are refused when either the bar or the thumb is disabled.
    if (!SliderKeyOf(virtualKey, key) || disabledInput != 0 || thumb_.enabled == 0) {
        return false;
    }
    // Steps within the thumb's range, not the bar's min and max.
    const int pos = skin::SliderPosAfterKey(thumb_.pos(), thumb_.min, thumb_.max, key);
    if (pos != thumb_.pos()) {
        thumb_.SetPos(pos);
        PostMessageW(GetParent(hwnd_), kMsgSliderPos, static_cast<WPARAM>(thumb_.pos()), id_);
    }
    return true;
}

bool CPngHSliderBar::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_CREATE: {
            const RECT rc = ClientRect();
            if (thumb_.Create(thumbPath_, hwnd_, id_, rc))
                thumb_.SetPos(0);
            return false;
        }
        case WM_PAINT: {
            PaintDc paint(hwnd_);
            const RECT rc = ClientRect();
            OffscreenBuffer buffer(paint.get(), rc.right, rc.bottom);
            if (background_) {
                Gdiplus::Graphics g(buffer.dc());
                g.DrawImage(background_.get(), 0, 0, rc.right, rc.bottom);
            }
            buffer.Present(paint.get());
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_LBUTTONDOWN: {
            if (disabledInput)
                return true;
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            MapWindowPoints(hwnd_, GetParent(hwnd_), &p, 1);
            // Travel is stored in parent coordinates, so the click is mapped there. The value
            // comes from the bar's min and max, and SetPos then accepts it against the thumb's
            // range.
            const int pos = skin::PosFromTravelX(p.x, travel.left, travel.right, min, max);
            thumb_.SetPos(pos);
            PostMessageW(GetParent(hwnd_), kMsgSliderPos, static_cast<WPARAM>(thumb_.pos()), id_);
            return true;
        }
        case kMsgSliderPos:  // from the thumb during a drag
            // wp already holds the thumb's position; only the id is replaced with the bar's.
            PostMessageW(GetParent(hwnd_), kMsgSliderPos, wp, id_);
            return true;
        default:
            return false;
    }
}

}  // namespace q350::ui
