/*
 * Composes a borderless popup's picture off-screen and hands it to the system as a layered window,
 * then turns mouse and key input into lit-item changes and messages to the owner. Render draws the
 * frame on one layer and the subclass's text on a second layer over magenta, clears the magenta,
 * blends the text over the frame, adds the subclass's images and pushes the result with
 * UpdateLayeredWindow. The message handler calls the virtual OnHover, OnPress and OnRelease and
 * re-renders only when they report a change. CMenuEx keeps its items and the lit index hot_, and
 * sends the owner notifyMessage_ with the chosen command as lParam; closing sends it with lParam
 * 0.
 */
#include "skin/win/wnd_popup.h"

#include "skin/win/framework/keyboard.h"

#include <windowsx.h>

#include "skin/looks.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"

namespace q350::ui {

namespace {

constexpr wchar_t kPopupClass[] = L"Q350Popup";

// A 32-bit top-down picture in its own memory context.
struct Layer {
    MemoryDc dc;
    Bitmap bitmap;
    // Points at the section's w * h pixels in top-down rows; stays null when CreateDIBSection
    // fails, which Render checks before writing through it.
    std::uint32_t* bits = nullptr;
    HGDIOBJ old = nullptr;
    Layer(HDC compatible, int w, int h) : dc(compatible) {
        const BITMAPINFO bi = PixelInfo(w, h, 32, RowOrder::TopDown);
        void* p = nullptr;
        bitmap.Reset(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &p, nullptr, 0));
        bits = static_cast<std::uint32_t*>(p);
        if (bitmap)
            old = SelectObject(dc.get(), bitmap.get());
        SetBkMode(dc.get(), TRANSPARENT);
    }
    // Selects the old bitmap back so the section is no longer in the context when the bitmap
    // member, destroyed before dc, deletes it.
    ~Layer() {
        if (old)
            SelectObject(dc.get(), old);
    }
};

}  // namespace

CWndPopup::CWndPopup() {
    // Without smoothing: the text is drawn onto the magenta key colour, and smoothed edges
    // would keep a magenta fringe once the key is cut away.
    font_.Reset(
        MakeFont(12, FW_DONTCARE, L"Arial", 134, DEFAULT_PITCH | FF_SWISS, NONANTIALIASED_QUALITY));
}

// The size is kept for the nine-slice drawing; without a frame Render falls back to a drawn border
// and colour-key transparency.
bool CWndPopup::LoadFrameImage() {
    if (!LoadPngResource(L"PNG", IDR_PNG_POPUP_FRAME, frame_))
        return false;
    frameW_ = static_cast<int>(frame_->GetWidth());
    frameH_ = static_cast<int>(frame_->GetHeight());
    return true;
}

bool CWndPopup::Create(HWND parent, const RECT& rect) {
    RegisterWindowClass(kPopupClass, CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), nullptr);
    // Kept because WM_CREATE moves the window here and shows it only after the first Render.
    showPos_ = {rect.left, rect.top};
    notifyMessage_ = kMsgLanguageChoice;
    return Window::Create(kPopupClass, L"", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, rect,
                          parent, 0);
}

// The base hooks draw nothing and report no change, so a bare popup never re-renders on input.
void CWndPopup::DrawContent(HDC, const RECT&) {}
void CWndPopup::DrawImages(HDC, const RECT&) {}
bool CWndPopup::OnHover(int, int) {
    return false;
}
bool CWndPopup::OnPress(int, int) {
    return false;
}
bool CWndPopup::OnRelease(int, int) {
    return false;
}

void CWndPopup::Render() {
    if (!hwnd_)
        return;
    const RECT rc = ClientRect();
    const int w = rc.right;
    const int h = rc.bottom;
    // A zero or negative client size would make empty sections, so nothing is drawn.
    if (w <= 0 || h <= 0)
        return;
    WindowDc windowDc(hwnd_);
    Layer a(windowDc.get(), w, h);
    Layer b(windowDc.get(), w, h);
    if (!a.bits || !b.bits)
        return;
    if (frame_) {
        Gdiplus::Graphics g(a.dc.get());
        DrawNineSlice(g, *frame_, rc, frameW_, frameH_);
    } else {
        Brush border(CreateSolidBrush(RGB(0, 147, 209)));
        FillRect(a.dc.get(), &rc, border.get());
        RECT inner{1, 1, w - 1, h - 1};
        FillRect(a.dc.get(), &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Magenta marks every pixel DrawContent leaves untouched, so the loop below can tell text from
    // background.
    Brush magenta(CreateSolidBrush(RGB(255, 0, 255)));
    FillRect(b.dc.get(), &rc, magenta.get());
    DrawContent(b.dc.get(), rc);
    // Pending GDI drawing must land in the section before its pixels are read directly.
    GdiFlush();
    // Magenta becomes fully transparent and everything else opaque; pure black is nudged to
    // 0x000001, so text pixel 0x000000 becomes 0xFF000001 and is not cut by the black colour key
    // used without a frame.
    for (int i = 0; i < w * h; ++i) {
        std::uint32_t& px = b.bits[i];
        const std::uint32_t rgb = px & 0xFFFFFF;
        if (rgb == 0xFF00FF) {
            px = 0;
        } else {
            if (rgb == 0)
                px |= 1;  // keep black text out of the colour key
            px |= 0xFF000000u;
        }
    }
    // With AC_SRC_ALPHA each text-layer pixel is either alpha 0, leaving the frame, or alpha 255,
    // replacing it.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(a.dc.get(), 0, 0, w, h, b.dc.get(), 0, 0, w, h, blend);
    // Images go on after the blend, onto the composed layer, so they never pass through the
    // magenta test.
    DrawImages(a.dc.get(), rc);
    GdiFlush();
    // Any black that DrawImages or the frame left is nudged off the colour key the same way.
    for (int i = 0; i < w * h; ++i) {
        if ((a.bits[i] & 0xFFFFFF) == 0)
            a.bits[i] |= 1;
    }
    POINT dest{0, 0};
    ClientToScreen(hwnd_, &dest);
    // UpdateLayeredWindow needs WS_EX_LAYERED, and WM_CREATE replaced the extended style, so it is
    // added before every update.
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED);
    SIZE size{w, h};
    POINT src{0, 0};
    UpdateLayeredWindow(hwnd_, windowDc.get(), &dest, &size, a.dc.get(), &src, RGB(0, 0, 0), &blend,
                        frame_ ? ULW_ALPHA : ULW_COLORKEY);
}

// Used when the message carries no usable position; a cursor outside the client gives coordinates
// no item contains, which clears the lit item.
void CWndPopup::HoverAtCursor() {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(hwnd_, &p);
    if (OnHover(p.x, p.y))
        Render();
}

bool CWndPopup::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_CREATE: {
            LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
            // SWP_FRAMECHANGED below makes the system recompute the frame with these bits, and
            // WM_NCCALCSIZE then leaves no frame at all.
            style = (style & ~WS_CAPTION) | 0x060C0000;
            SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
            SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
            SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
            // Items must exist and the picture be composed before the window is shown at showPos_.
            OnInitItems();
            Render();
            SetWindowPos(hwnd_, nullptr, showPos_.x, showPos_.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
            result = 0;
            return true;
        }
        case WM_NCCALCSIZE:
            result = 0;
            return true;  // the client area is the whole window
        case WM_NCHITTEST:
            result = HTCLIENT;
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_MOUSEMOVE:
            // Tracking is asked for once and asked again only after WM_MOUSELEAVE clears the flag.
            if (!hoverRequested_) {
                TRACKMOUSEEVENT t{sizeof(t), TME_HOVER | TME_LEAVE, hwnd_, 50};
                hoverRequested_ = TrackMouseEvent(&t) != 0;
            }
            // While the button is held, hover changes are ignored so the pressed item stays lit.
            if (!leftDown_ && OnHover(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)))
                Render();
            return true;
        case WM_MOUSEHOVER:
            HoverAtCursor();
            return true;
        case WM_MOUSELEAVE:
            hoverRequested_ = false;
            if (!leftDown_)
                HoverAtCursor();
            return true;
        case WM_LBUTTONDOWN:
            leftDown_ = true;
            // Capture makes the button-up arrive even when it happens outside the popup.
            SetCapture(hwnd_);
            captured_ = true;
            if (OnPress(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) {
                Render();
                return true;
            }
            return false;
        case WM_LBUTTONUP: {
            if (captured_) {
                captured_ = false;
                ReleaseCapture();
            }
            leftDown_ = false;
            // OnRelease may lead the owner to destroy the window, and OnFinalMessage deletes this
            // object, so no member is touched unless the saved handle is still a window.
            const HWND self = hwnd_;
            const bool changed = OnRelease(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            if (!IsWindow(self))
                return true;  // the owner destroyed the popup (and this object)
            if (changed)
                Render();
            return false;
        }
        case WM_NCACTIVATE:
            // Losing activation, as when the user clicks elsewhere, closes the popup through
            // WM_CLOSE so the owner is told.
            if (wp == 0)
                PostMessageW(hwnd_, WM_CLOSE, 0, 0);
            result = TRUE;
            return true;
        case WM_CLOSE:
            if (const HWND owner = GetWindow(hwnd_, GW_OWNER)) {
                SendMessageW(owner, notifyMessage_, 0, 0);
            }
            // Returning false lets default handling destroy the window after the owner has heard.
            return false;
        default:
            return false;
    }
}

// ---- CMenuEx ----------------------------------------------------------------------------------

int CMenuEx::AppendItem(const std::wstring& text, int pngId, int command) {
    // A failed or unreadable icon leaves the item without one; the item is still added, and the
    // first append returns 1.
    Item item;
    item.command = command;
    item.text = text;
    if (LoadPngResource(L"PNG", static_cast<WORD>(pngId), item.icon) && item.icon &&
        item.icon->GetLastStatus() == Gdiplus::Ok) {
        item.iconW = static_cast<int>(item.icon->GetWidth());
        item.iconH = static_cast<int>(item.icon->GetHeight());
    } else {
        item.icon.reset();
    }
    items_.push_back(std::move(item));
    // Every rect depends only on its index, and the window height depends on the count, so all are
    // recomputed.
    Layout();
    return static_cast<int>(items_.size());
}

void CMenuEx::Layout() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].rect = skin::MenuItemRect(static_cast<int>(i));
    }
    if (hwnd_) {
        SetWindowPos(hwnd_, nullptr, 0, 0, skin::kMenuWidth,
                     skin::MenuHeight(static_cast<int>(items_.size())),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMenuEx::DrawContent(HDC dc, const RECT&) {
    const HGDIOBJ oldFont = SelectObject(dc, font_.get());
    const COLORREF oldColour = SetTextColor(dc, skin::kMenuText);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const Item& item = items_[i];
        const RECT r{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
        const skin::Rect t = skin::MenuItemTextRect(item.rect);
        RECT tr{t.left, t.top, t.right, t.bottom};
        // The lit item gets the hot fill and colour; the colour is reset after it so later items
        // draw normally.
        if (i == hot_) {
            SetTextColor(dc, skin::kMenuHotText);
            Brush fill(CreateSolidBrush(skin::kMenuHotFill));
            FillRect(dc, &r, fill.get());
        }
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
        if (i == hot_)
            SetTextColor(dc, skin::kMenuText);
    }
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
}

// Icons keep their own transparency because this runs on the composed layer, after the colour-key
// pass.
void CMenuEx::DrawImages(HDC dc, const RECT&) {
    Gdiplus::Graphics g(dc);
    for (const Item& item : items_) {
        if (!item.icon)
            continue;
        const skin::Box b = skin::MenuIconBox(item.rect, item.iconW, item.iconH);
        g.DrawImage(item.icon.get(), b.x, b.y, b.width, b.height);
    }
}

bool CMenuEx::AccessibleItemAt(int index, AccessibleItem& item) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return false;
    }
    item.name = items_[static_cast<std::size_t>(index)].text;
    item.role = ROLE_SYSTEM_MENUITEM;
    item.state = STATE_SYSTEM_FOCUSABLE;
    if (index == hot_) {
        item.state |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
    }
    return true;
}

bool CMenuEx::AccessibleItemRect(int index, RECT& rect) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return false;
    }
    const skin::Rect& r = items_[static_cast<std::size_t>(index)].rect;
    rect = RECT{r.left, r.top, r.right, r.bottom};
    return true;
}

void CMenuEx::AnnounceHotItem() const {
    if (hot_ >= 0) {
        // Accessible child ids count from 1, so item 0 is child 1.
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, hot_ + 1);
    }
}

// Reports whether the lit item changed: with hot_ 2 and the pointer still on item 2 it returns
// false and nothing is redrawn; moving onto item 3 lights and announces it; leaving all items sets
// hot_ to -1 and returns true.
bool CMenuEx::OnHover(int x, int y) {
    bool changed = false;
    if (hot_ >= 0) {
        if (items_[hot_].rect.Contains(x, y))
            return false;
        hot_ = -1;
        changed = true;
    }
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        if (items_[i].rect.Contains(x, y)) {
            hot_ = i;
            AnnounceHotItem();
            return true;
        }
    }
    return changed;
}

bool CMenuEx::OnRelease(int x, int y) {
    if (hot_ < 0)
        return false;
    // A release off the lit item unlights it and asks for a redraw instead of choosing it.
    if (!items_[hot_].rect.Contains(x, y)) {
        hot_ = -1;
        return true;
    }
    if (const HWND owner = GetWindow(hwnd_, GW_OWNER)) {
        // The owner may destroy the popup while handling this, which is why the caller checks
        // IsWindow afterwards.
        SendMessageW(owner, notifyMessage_, 0, items_[hot_].command);
    }
    return false;
}

bool CMenuEx::OnArrowKey(UINT virtualKey) {
    skin::SliderKey key{};
    const int count = static_cast<int>(items_.size());
    if (count == 0 || !SliderKeyOf(virtualKey, key)) {
        return false;
    }
    // Down and Right go on (the items run downwards), Up and Left back, wrapping.
    const bool down = virtualKey == VK_DOWN || virtualKey == VK_RIGHT;
    const bool up = virtualKey == VK_UP || virtualKey == VK_LEFT;
    if (down) {
        hot_ = skin::NextStop(count, hot_, false);
    } else if (up) {
        hot_ = skin::NextStop(count, hot_, true);
    } else {
        // Any other key SliderKeyOf accepts moves the lit item within 0 to count - 1.
        hot_ = skin::SliderPosAfterKey(hot_, 0, count - 1, key);
    }
    ShowFocusMarks(true);
    Render();
    AnnounceHotItem();
    return true;
}

bool CMenuEx::OnActivateKey() {
    if (hot_ < 0 || hot_ >= static_cast<int>(items_.size())) {
        // Returning true consumes the key either way.
        return true;  // nothing lit: the key does nothing
    }
    if (const HWND owner = GetWindow(hwnd_, GW_OWNER)) {
        SendMessageW(owner, notifyMessage_, 0, items_[static_cast<std::size_t>(hot_)].command);
    }
    return true;
}

bool CMenuEx::OnEscapeKey() {
    // Posted so the close happens after key handling ends, and through WM_CLOSE so the owner is
    // told.
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    return true;
}

void CMenuExA::OnInitItems() {
    for (const skin::LanguageMenuEntry& e : skin::kLanguageMenu) {
        // The text is copied code unit by code unit from char16_t into the wide string.
        AppendItem(std::wstring(e.text, e.text + std::char_traits<char16_t>::length(e.text)),
                   e.iconResource, e.index);
    }
}

}  // namespace q350::ui
