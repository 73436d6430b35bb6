/*
 * Implements a button of any shape. CreateFromRegion copies the given region, records its bounding
 * box in parent coordinates, moves the copy to the origin, and creates an owner-drawn child over
 * the box clipped to the shape. Mouse messages feed Track, which holds the capture while the
 * pointer is on the shape so it sees the pointer leave, and redraws only when the hover state
 * changes. Draw asks the look rules for a sheet and a text colour, copies the sheet's part under
 * the box into an off-screen buffer, writes the caption there, and presents it clipped to the
 * shape.
 */
#include "skin/win/irr_button.h"

#include <windowsx.h>

#include "skin/geometry.h"
#include "skin/win/buttons_common.h"

namespace q350::ui {

bool CIrrButton::CreateFromRegion(HRGN region, HWND parent) {
    if (region == nullptr)
        return false;
    // The caller keeps region, so the button works on its own copy; a failed copy returns false
    // before any window exists.
    region_.Reset(CreateRectRgn(0, 0, 0, 0));
    if (CombineRgn(region_.get(), region, nullptr, RGN_COPY) == ERROR)
        return false;
    GetRgnBox(region_.get(), &box_);
    // box_ stays in parent coordinates for placing the window and cutting the sheets, while the
    // region moves to the origin for client-coordinate hit tests and clipping: with a box from
    // (100,40), the parent point (100,40) becomes (0,0).
    OffsetRgn(region_.get(), -box_.left, -box_.top);
    centre_ = {(box_.left + box_.right) / 2, (box_.top + box_.bottom) / 2};
    if (!Window::Create(ButtonClass(), L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, box_, parent,
                        0)) {
        return false;
    }
    // On success SetWindowRgn takes ownership of the region it is given, so it gets a second copy
    // and region_ stays usable; on failure the copy is still ours and is deleted.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(shape, region_.get(), nullptr, RGN_COPY);
    if (SetWindowRgn(hwnd_, shape, TRUE) == 0)
        DeleteObject(shape);
    return true;
}

bool CIrrButton::CreateFromPolygon(const std::vector<POINT>& points, HWND parent) {
    // The temporary Region frees the polygon region on return, as CreateFromRegion copies it; if
    // creation fails, the null region makes CreateFromRegion return false.
    Region rgn(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
    return CreateFromRegion(rgn.get(), parent);
}

void CIrrButton::SetSheets(HBITMAP normal, HBITMAP over, HBITMAP down, HBITMAP disabled) {
    // Only the handles are stored; the sheets stay owned elsewhere.
    sheets_[0] = normal;
    sheets_[1] = over;
    sheets_[2] = down;
    sheets_[3] = disabled;
    Invalidate();
}

void CIrrButton::SetText(const std::wstring& text) {
    text_ = text;
    Invalidate();
}

void CIrrButton::SetSelected(bool value) {
    selected = value ? 1 : 0;
    // Dropping the capture stops a programmatic change from leaving the button tracking the
    // pointer.
    if (captured) {
        captured = 0;
        if (GetCapture() == hwnd_)
            ReleaseCapture();
    }
    if (hwnd_) {
        // BM_SETSTATE with FALSE clears the pressed look, and RedrawNow paints at once rather than
        // on the next paint cycle.
        SendMessageW(hwnd_, BM_SETSTATE, FALSE, 0);
        RedrawNow();
    }
}

bool CIrrButton::HitTest(POINT p) const {
    // The rectangle test keeps PtInRegion to the box; both use client coordinates because the
    // region sits at the origin.
    const RECT local{0, 0, box_.right - box_.left, box_.bottom - box_.top};
    return PtInRect(&local, p) && PtInRegion(region_.get(), p.x, p.y);
}

void CIrrButton::RedrawNow() {
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool CIrrButton::OnActivateKey() {
    // The base call may run a click handler that destroys this button, so the handle is kept and
    // checked to still belong to this object before any member is touched.
    const HWND self = hwnd_;
    if (!SkinButton::OnActivateKey()) {
        return false;
    }
    POINT pointer{};
    if (IsWindow(self) && Window::FromHandle(self) == this && GetCursorPos(&pointer) &&
        ScreenToClient(self, &pointer)) {
        Track(pointer);
    }
    return true;
}

void CIrrButton::Track(POINT p) {
    if (HitTest(p)) {
        if (!captured) {
            SetCapture(hwnd_);
            captured = 1;
        }
        // An unchanged hover state returns without redrawing.
        if (hover == 1)
            return;
        hover = 1;
    } else {
        if (captured) {
            captured = 0;
            ReleaseCapture();
        }
        if (hover == 0)
            return;
        hover = 0;
    }
    RedrawNow();
}

void CIrrButton::Draw(const DRAWITEMSTRUCT& dis) {
    skin::IrrButtonState s;
    s.selectionMode = selectionMode == 1;
    s.selected = selected == 1;
    s.pressed = (dis.itemState & ODS_SELECTED) != 0;
    s.disabled = (dis.itemState & ODS_DISABLED) != 0;
    s.hover = hover == 1;
    const skin::LookChoice choice =
        skin::IrrButtonLook(s, {textColourNormal, textColourHover, textColourDown});
    lastLook_ = choice.look;
    // The chosen look indexes the four sheets; a null sheet leaves the buffer unpainted under the
    // caption.
    const HBITMAP sheet = sheets_[static_cast<int>(choice.look)];
    const int w = box_.right - box_.left;
    const int h = box_.bottom - box_.top;
    // The caption goes onto a copy of the sheet's part, so the shared sheet stays clean.
    OffscreenBuffer buffer(dis.hDC, w, h);
    if (sheet) {
        MemoryDc source(dis.hDC);
        SelectGuard sel(source.get(), sheet);
        // Sheets cover the whole page, so the button's part is read at its parent position,
        // box_.left and box_.top.
        BitBlt(buffer.dc(), 0, 0, w, h, source.get(), box_.left, box_.top, SRCCOPY);
    }
    if (!text_.empty()) {
        Font font(MakeFont(14, 300, L"MS Shell Dlg"));
        SelectGuard selFont(buffer.dc(), font.get());
        SetBkMode(buffer.dc(), TRANSPARENT);
        SetTextColor(buffer.dc(), choice.text);
        const skin::Point at =
            skin::IrrCaptionOrigin({centre_.x, centre_.y}, static_cast<int>(text_.size()));
        // The caption origin is worked out from the centre in parent coordinates and then shifted
        // into buffer coordinates by subtracting the box's corner.
        TextOutW(buffer.dc(), at.x - box_.left, at.y - box_.top, text_.c_str(),
                 static_cast<int>(text_.size()));
    }
    Region clip(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(clip.get(), region_.get(), nullptr, RGN_COPY);
    // Clipping to the shape keeps the buffer's corners outside the shape from being drawn.
    SelectClipRgn(dis.hDC, clip.get());
    buffer.Present(dis.hDC);
    SelectClipRgn(dis.hDC, nullptr);
}

bool CIrrButton::OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case kReflect + WM_DRAWITEM:
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            result = TRUE;
            return true;
        // Draw covers the whole box, so skipping the erase avoids a flash of background.
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_MOUSEMOVE:
            Track({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The press itself posts WM_COMMAND with the button's handle, so the action follows
            // the press, not the release, and a double click counts as a second press.
            if (const HWND target = NotifyTarget(hwnd_)) {
                PostMessageW(target, WM_COMMAND, 0, reinterpret_cast<LPARAM>(hwnd_));
            }
            if (!captured) {
                SetCapture(hwnd_);
                captured = 1;
            }
            return true;
        case WM_LBUTTONUP:
            if (captured) {
                captured = 0;
                ReleaseCapture();
            }
            Track({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return true;
        case WM_CAPTURECHANGED:
            // Another window took the capture, so the flag is cleared and Track takes the capture
            // again later; default handling still runs.
            if (reinterpret_cast<HWND>(lp) != hwnd_)
                captured = 0;
            return false;
        default:
            return false;
    }
}

}  // namespace q350::ui
