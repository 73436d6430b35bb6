/*
 * Paints a flat colour swatch: Create makes an owner-drawn button of the shared skinned class, and
 * the reflected draw-item message paints the colour and an optional frame into an offscreen
 * buffer, then copies it to the button's place on the target DC. The shared hover handler sees
 * every message first, so pointer moves keep hover current for the next drawing.
 */
#include "skin/win/color_btn.h"

#include "skin/looks.h"
#include "skin/win/buttons_common.h"
#include "skin/win/framework/gdi.h"

namespace q350::ui {

bool CColorBtn::Create(HWND parent, const RECT& rect, UINT id) {
    if (!Window::Create(ButtonClass(), L"", kOwnerDrawButtonStyle, 0, rect, parent, id)) {
        return false;
    }
    // The tab-stop bit is cleared after creation, so keyboard focus never stops on a swatch.
    SetWindowLongPtrW(hwnd_, GWL_STYLE, GetWindowLongPtrW(hwnd_, GWL_STYLE) & ~WS_TABSTOP);
    return true;
}

bool CColorBtn::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (HandleHoverMessage(*this, hover, msg, wp, lp, result)) {
        return true;
    }
    switch (msg) {
        case kReflect + WM_DRAWITEM: {
            const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            const RECT rc = dis.rcItem;
            const int w = rc.right - rc.left;
            const int h = rc.bottom - rc.top;
            OffscreenBuffer buffer(dis.hDC, w, h);
            const RECT local{0, 0, w, h};
            // Only the low 24 bits of colour are used, so a high byte set in colour never reaches
            // the brush.
            Brush fill(CreateSolidBrush(colour & 0xFFFFFF));
            FillRect(buffer.dc(), &local, fill.get());
            // The frame colour depends on three things: selectedLook being 1, the button being
            // pressed, and hover being 1.
            if (frameOn == 1) {
                const COLORREF frame = skin::ColorBtnFrame(
                    selectedLook == 1, (dis.itemState & ODS_SELECTED) != 0, hover == 1);
                Pen pen(CreatePen(PS_SOLID, 1, frame));
                SelectGuard sel(buffer.dc(), pen.get());
                const POINT edge[5] = {{0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}, {0, 0}};
                Polyline(buffer.dc(), edge, 5);
            }
            buffer.Present(dis.hDC, rc.left, rc.top);
            result = TRUE;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace q350::ui
