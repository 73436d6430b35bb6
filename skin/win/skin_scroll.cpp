/*
 * Replaces the standard scroll bars of a window with bars drawn from a skin bitmap. SkinWndScroll
 * puts a frame window where the target was, moves the target into a clipping child sized so its
 * own bars fall outside, adds two CSkinScrollBar children and subclasses the target. The target
 * still scrolls itself: its scroll state is copied into the skinned bars after messages that may
 * change it, and by a timer every 500 ms. The skinned bars send WM_VSCROLL or WM_HSCROLL to the
 * frame, which forwards them to the target. When the target is destroyed, the subclass puts it
 * back under its old parent and destroys the frame.
 */
#include "skin/win/skin_scroll.h"

#include <windowsx.h>

#include "skin/win/framework/gdi.h"
#include "skin/win/skin_ids.h"

namespace q350::ui {

namespace {

constexpr wchar_t kScrollClass[] = L"Q350SkinScroll";
// Property on the wrapped window that points to its frame; its presence also marks a window as
// already wrapped.
constexpr wchar_t kFrameProp[] = L"Q350.ScrollFrame";
// Timer that copies the scroll state from the wrapped window as a backstop for changes that no
// subclassed message reports.
constexpr UINT_PTR kSyncTimer = 100;

void RegisterScrollClass() {
    RegisterWindowClass(kScrollClass, 0, nullptr, nullptr);
}

skin::ScrollInfo ReadInfo(HWND hwnd, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    skin::ScrollInfo out;
    if (GetScrollInfo(hwnd, bar, &si)) {
        // trackPos -1 marks that no thumb drag is under way; if GetScrollInfo fails, the default
        // ScrollInfo is returned.
        out = {si.nMin, si.nMax, static_cast<int>(si.nPage), si.nPos, -1};
    }
    return out;
}

bool SameInfo(const skin::ScrollInfo& a, const skin::ScrollInfo& b) {
    // trackPos is left out, so a drag in progress never counts as a difference.
    return a.min == b.min && a.max == b.max && a.page == b.page && a.pos == b.pos;
}

}  // namespace

// ---- bar --------------------------------------------------------------------------------------

bool CSkinScrollBar::Create(HWND parent, const RECT& rect, UINT id, bool vertical, HBITMAP skin) {
    RegisterScrollClass();
    vertical_ = vertical;
    skin_ = skin;
    BITMAP bm{};
    if (skin && GetObjectW(skin, sizeof(bm), &bm))
        cell_ = bm.bmWidth / 9;
    return Window::Create(kScrollClass, L"", WS_CHILD, 0, rect, parent, id);
}

skin::ScrollLayout CSkinScrollBar::Layout() const {
    const RECT rc = ClientRect();
    // The length along the axis is the client height for a vertical bar and the client width for a
    // horizontal one.
    return skin::LayoutScrollBar(vertical_ ? rc.bottom : rc.right, cell_, info_);
}

void CSkinScrollBar::SetInfo(const skin::ScrollInfo& info, bool redraw) {
    const int track = info_.trackPos;
    info_ = info;
    // A new state from outside must not overwrite the drag position while the thumb is held;
    // otherwise the drag position is cleared.
    info_.trackPos = pressed_ == skin::ScrollPart::Thumb ? track : -1;
    // Enabled or not as ScrollBarEnabled decides from the new state; a disabled bar ignores clicks
    // and paints row 0 for every part.
    EnableWindow(hwnd_, skin::ScrollBarEnabled(info_));
    if (redraw)
        Invalidate();
}

void CSkinScrollBar::Send(int request, int pos) {
    // As with a standard bar control, its own handle goes in lParam so the parent can tell which
    // bar sent it. The position rides in the high word of wParam, so only 16 bits of it arrive.
    SendMessageW(GetParent(hwnd_), vertical_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(request, pos),
                 reinterpret_cast<LPARAM>(hwnd_));
}

int CSkinScrollBar::Along(LPARAM lp) const {
    return vertical_ ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
}

void CSkinScrollBar::Paint(HDC target) {
    const RECT rc = ClientRect();
    OffscreenBuffer buffer(target, rc.right, rc.bottom);
    const HDC dc = buffer.dc();
    MemoryDc cells(dc);
    SelectGuard sel(cells.get(), skin_);
    const skin::ScrollLayout l = Layout();
    const int s = cell_;
    const int thick = vertical_ ? rc.right : rc.bottom;
    // Columns 0 to 3 of the skin serve vertical bars and columns 4 to 7 horizontal ones, in the
    // order first arrow, second arrow, thumb, track.
    const int base = vertical_ ? 0 : 4;
    const bool enabled = IsWindowEnabled(hwnd_) != 0;
    // Row 0 is normal, row 1 is hot under the pointer and row 2 is pressed; a disabled bar uses
    // row 0 throughout.
    auto row = [&](skin::ScrollPart p) {
        if (!enabled)
            return 0;
        if (pressed_ == p)
            return 2;
        return hot_ == p ? 1 : 0;
    };
    // Copies a cell stretched along the axis into [begin, end).
    auto put = [&](int column, int r, int begin, int end, int srcOff, int srcLen) {
        if (end <= begin)
            return;
        if (vertical_) {
            StretchBlt(dc, 0, begin, thick, end - begin, cells.get(), column * s, r * s + srcOff, s,
                       srcLen, SRCCOPY);
        } else {
            StretchBlt(dc, begin, 0, end - begin, thick, cells.get(), column * s + srcOff, r * s,
                       srcLen, s, SRCCOPY);
        }
    };
    using P = skin::ScrollPart;
    // Each arrow is stretched from a whole cell into its part.
    put(base + 0, row(P::FirstArrow), 0, l.PartEnd(P::FirstArrow), 0, s);
    put(base + 1, row(P::SecondArrow), l.PartBegin(P::SecondArrow), l.length, 0, s);
    for (P track : {P::PageUp, P::PageDown}) {
        // The track is tiled, not stretched, from row 0: with s 18 and a part from 18 to 60 it is
        // drawn as 18..36, 36..54 and a 6-pixel piece at 54..60 copied from the cell's start.
        for (int at = l.PartBegin(track); at < l.PartEnd(track); at += s) {
            put(base + 3, 0, at, std::min(at + s, l.PartEnd(track)), 0,
                std::min(s, l.PartEnd(track) - at));
        }
    }
    if (l.thumb > 0) {
        const int b = l.PartBegin(P::Thumb);
        const int e = l.PartEnd(P::Thumb);
        const int cap = skin::kScrollThumbCap;
        const int r = row(P::Thumb);
        put(base + 2, r, b, b + cap, 0, cap);
        // The thumb keeps both caps at their own size and tiles its middle from the cell between
        // the caps. The last middle piece is shortened so the closing cap starts exactly at e -
        // cap.
        for (int at = b + cap; at < e - cap; at += s - 2 * cap) {
            const int len = std::min(s - 2 * cap, e - cap - at);
            put(base + 2, r, at, at + len, cap, len);
        }
        put(base + 2, r, e - cap, e, s - cap, cap);
    }
    buffer.Present(target);
}

bool CSkinScrollBar::RepeatStep() {
    using P = skin::ScrollPart;
    const skin::ScrollLayout l = Layout();
    // last is the highest position the second arrow steps to; a negative step count is treated as
    // 0.
    const int last = info_.min + std::max(skin::ScrollSteps(info_), 0);
    switch (pressed_) {
        case P::FirstArrow:
            if (info_.pos <= info_.min)
                return false;
            Send(SB_LINEUP);
            return true;
        case P::SecondArrow:
            if (info_.pos >= last)
                return false;
            Send(SB_LINEDOWN);
            return true;
        case P::PageUp:
            // Paging continues only until the thumb reaches the pointer, so holding the track
            // moves the thumb up to the pointer and stops there.
            if (lastAlong_ >= l.PartBegin(P::Thumb))
                return false;  // the thumb reached the pointer
            Send(SB_PAGEUP);
            return true;
        case P::PageDown:
            if (lastAlong_ < l.PartEnd(P::Thumb))
                return false;
            Send(SB_PAGEDOWN);
            return true;
        default:
            return false;
    }
}

bool CSkinScrollBar::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    using P = skin::ScrollPart;
    switch (msg) {
        case WM_PAINT: {
            PaintDc paint(hwnd_);
            Paint(paint.get());
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case SBM_SETSCROLLINFO: {
            // Only the fields named in fMask change and the others keep their values. wp nonzero
            // asks for a redraw, and the new position is returned as a standard bar would return
            // it.
            const auto* si = reinterpret_cast<const SCROLLINFO*>(lp);
            skin::ScrollInfo next = info_;
            if (si->fMask & SIF_RANGE) {
                next.min = si->nMin;
                next.max = si->nMax;
            }
            if (si->fMask & SIF_PAGE)
                next.page = static_cast<int>(si->nPage);
            if (si->fMask & SIF_POS)
                next.pos = si->nPos;
            SetInfo(next, wp != 0);
            result = info_.pos;
            return true;
        }
        case SBM_GETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(lp);
            si->nMin = info_.min;
            si->nMax = info_.max;
            si->nPage = static_cast<UINT>(info_.page);
            si->nPos = info_.pos;
            // During a drag the track position is the dragged one; otherwise it equals pos.
            si->nTrackPos = info_.trackPos >= 0 ? info_.trackPos : info_.pos;
            result = TRUE;
            return true;
        }
        case WM_LBUTTONDOWN: {
            if (!IsWindowEnabled(hwnd_))
                return true;
            const int along = Along(lp);
            const skin::ScrollLayout l = Layout();
            // The part that was hit decides the mode: the thumb starts a drag from the current
            // pos, and any other part steps once at once and repeats after a 500 ms delay.
            pressed_ = skin::HitTestScrollBar(l, along);
            if (pressed_ == P::None)
                return true;
            SetCapture(hwnd_);
            lastAlong_ = along;
            if (pressed_ == P::Thumb) {
                pressAlong_ = along;
                pressPos_ = info_.pos;
                info_.trackPos = info_.pos;
            } else {
                RepeatStep();
                StartTimer(kDelayTimer, 500);
            }
            Invalidate();
            return true;
        }
        case WM_LBUTTONDBLCLK:
            return true;
        case WM_TIMER:
            if (wp == kDelayTimer) {
                // After the first delay the step repeats every 100 ms until release, or until
                // RepeatStep finds nothing left to do.
                StopTimer(kDelayTimer);
                StartTimer(kRepeatTimer, 100);
            } else if (wp == kRepeatTimer) {
                const P under = skin::HitTestScrollBar(Layout(), lastAlong_);
                // An arrow's repeat pauses while the pointer is off it and resumes when the
                // pointer comes back; page parts keep going, since RepeatStep itself stops them at
                // the thumb.
                if (under != pressed_ && !(pressed_ == P::PageUp || pressed_ == P::PageDown)) {
                    return true;  // the pointer left the arrow: pause
                }
                if (!RepeatStep())
                    StopTimer(kRepeatTimer);
            }
            Invalidate();
            return true;
        case WM_MOUSEMOVE: {
            const int along = Along(lp);
            lastAlong_ = along;
            if (pressed_ == P::Thumb) {
                const int pos =
                    skin::ScrollPosFromDrag(Layout(), info_, pressPos_, along - pressAlong_);
                if (pos != info_.trackPos) {
                    info_.trackPos = pos;
                    Invalidate();
                    // Only the track position changes while dragging; info_.pos stays until the
                    // wrapped window's state is read back.
                    Send(SB_THUMBTRACK, pos);
                }
                return true;
            }
            if (pressed_ == P::None) {
                if (!trackingLeave_) {
                    // Leave tracking is requested once per entry so that WM_MOUSELEAVE can clear
                    // the hot part.
                    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, hwnd_, 0};
                    trackingLeave_ = TrackMouseEvent(&t) != 0;
                }
                const P under = skin::HitTestScrollBar(Layout(), along);
                if (under != hot_) {
                    hot_ = under;
                    Invalidate();
                }
            }
            return true;
        }
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            hot_ = P::None;
            Invalidate();
            return true;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED: {
            if (pressed_ == P::None)
                return msg == WM_LBUTTONUP;
            const P was = pressed_;
            pressed_ = P::None;
            StopTimer(kDelayTimer);
            StopTimer(kRepeatTimer);
            if (GetCapture() == hwnd_)
                ReleaseCapture();
            if (was == P::Thumb) {
                // trackPos is cleared before the final SB_THUMBPOSITION, so the state that comes
                // back replaces the drag position.
                const int pos = info_.trackPos >= 0 ? info_.trackPos : info_.pos;
                info_.trackPos = -1;
                Send(SB_THUMBPOSITION, pos);
            }
            Invalidate();
            return true;
        }
        default:
            return false;
    }
}

// ---- frame ------------------------------------------------------------------------------------

CSkinScrollWnd::~CSkinScrollWnd() = default;

void CSkinScrollWnd::SyncBars() {
    // Copies the wrapped window's state only into bars whose style bit is set, and only when it
    // differs, so an unchanged state causes no repaint.
    if (!wrapped_)
        return;
    const LONG_PTR style = GetWindowLongPtrW(wrapped_, GWL_STYLE);
    if (style & WS_VSCROLL) {
        const skin::ScrollInfo v = ReadInfo(wrapped_, SB_VERT);
        if (!SameInfo(v, vbar_.info()))
            vbar_.SetInfo(v);
    }
    if (style & WS_HSCROLL) {
        const skin::ScrollInfo h = ReadInfo(wrapped_, SB_HORZ);
        if (!SameInfo(h, hbar_.info()))
            hbar_.SetInfo(h);
    }
}

void CSkinScrollWnd::LayOut() {
    const RECT rc = ClientRect();
    const LONG_PTR style = wrapped_ ? GetWindowLongPtrW(wrapped_, GWL_STYLE) : 0;
    const bool v = (style & WS_VSCROLL) != 0;
    const bool h = (style & WS_HSCROLL) != 0;
    // The bars sit on the left when the wrapped window's extended style asks for it.
    const bool left = (GetWindowLongPtrW(wrapped_, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    const int s = cell_;
    // The clipping child gets the client area minus one cell for each shown bar: a 200 by 100
    // client with a cell of 18 and only a vertical bar gives 182 by 100.
    const int limitW = rc.right - (v ? s : 0);
    const int limitH = rc.bottom - (h ? s : 0);
    const int limitX = (v && left) ? s : 0;
    MoveWindow(limit_, limitX, 0, limitW, limitH, TRUE);
    // The wrapped window keeps its own bars, pushed out of the clipping window.
    MoveWindow(wrapped_, 0, 0, limitW + (v ? GetSystemMetrics(SM_CXVSCROLL) : 0),
               limitH + (h ? GetSystemMetrics(SM_CYHSCROLL) : 0), TRUE);
    // Each bar fills the strip that is left over; the vertical bar stops above the horizontal one,
    // leaving the corner square to the frame's WM_PAINT.
    MoveWindow(vbar_.hwnd(), left ? 0 : rc.right - s, 0, s, limitH, TRUE);
    MoveWindow(hbar_.hwnd(), limitX, rc.bottom - s, limitW, s, TRUE);
    ShowWindow(vbar_.hwnd(), v ? SW_SHOW : SW_HIDE);
    ShowWindow(hbar_.hwnd(), h ? SW_SHOW : SW_HIDE);
    Invalidate();
}

void CSkinScrollWnd::Detach() {
    if (!wrapped_)
        return;
    const HWND w = std::exchange(wrapped_, nullptr);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wrappedProc_));
    RemovePropW(w, kFrameProp);
}

LRESULT CALLBACK CSkinScrollWnd::WrappedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Windows without the property go to the default procedure.
    auto* frame = static_cast<CSkinScrollWnd*>(GetPropW(hwnd, kFrameProp));
    if (frame == nullptr)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // The original procedure is copied out first, because the frame's window is destroyed before
    // the final call below.
    const WNDPROC proc = frame->wrappedProc_;
    if (msg == WM_NCDESTROY) {
        // Back to its own procedure and its old parent; the frame goes.
        RECT r{};
        GetWindowRect(frame->hwnd(), &r);
        // The frame's rectangle, in the old parent's coordinates, becomes the window's place
        // again, so the window ends up where the frame was.
        MapWindowPoints(nullptr, frame->oldParent_, reinterpret_cast<POINT*>(&r), 2);
        frame->Detach();
        SetParent(hwnd, frame->oldParent_);
        MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        frame->Destroy();
        return CallWindowProcW(proc, hwnd, msg, wp, lp);
    }
    // The wrapped window handles each message itself first; only then are the bars brought up to
    // date.
    const LRESULT result = CallWindowProcW(proc, hwnd, msg, wp, lp);
    switch (msg) {
        case WM_ERASEBKGND:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
        case LB_SETTOPINDEX:
        case LB_SETCURSEL:
        case WM_SIZE:
            // While the frame is forwarding a scroll message, the sync is left to the frame, which
            // does it once after the call.
            if (!frame->forwarding_)
                frame->SyncBars();
            break;
        case WM_STYLECHANGED:
            // A style change can add or remove WS_VSCROLL or WS_HSCROLL or move the bars to the
            // other side, so the layout is redone.
            frame->LayOut();
            break;
        default:
            break;
    }
    return result;
}

bool CSkinScrollWnd::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_TIMER:
            if (wp == kSyncTimer)
                SyncBars();
            return true;
        case WM_VSCROLL:
        case WM_HSCROLL: {
            if (!wrapped_)
                return true;
            forwarding_ = true;
            // lParam is 0, so the wrapped window treats the message as coming from its own
            // standard bar.
            SendMessageW(wrapped_, msg, wp, 0);
            forwarding_ = false;
            // During a thumb drag the bar keeps showing its own track position; the state is read
            // back after every other request, including the final SB_THUMBPOSITION.
            if (LOWORD(wp) != SB_THUMBTRACK)
                SyncBars();
            return true;
        }
        case kMsgScrollLayout:
            LayOut();
            return true;
        case WM_PAINT: {
            PaintDc paint(hwnd_);
            // The corner square is uncovered only when both bars are shown; it is cut from column
            // 8, row 1 when the bars are on the left and row 0 otherwise.
            if (IsWindowVisible(vbar_.hwnd()) && IsWindowVisible(hbar_.hwnd()) && skin_) {
                const RECT rc = ClientRect();
                const bool left =
                    wrapped_ && (GetWindowLongPtrW(wrapped_, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR);
                MemoryDc cells(paint.get());
                SelectGuard sel(cells.get(), skin_);
                BitBlt(paint.get(), left ? 0 : rc.right - cell_, rc.bottom - cell_, cell_, cell_,
                       cells.get(), 8 * cell_, left ? cell_ : 0, SRCCOPY);
            }
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        default:
            (void)lp;
            return false;
    }
}

CSkinScrollWnd* SkinWndScroll(HWND window, HBITMAP skin) {
    // No window, or one that already has a frame, gives nullptr.
    if (!window || GetPropW(window, kFrameProp))
        return nullptr;
    RegisterScrollClass();
    BITMAP bm{};
    // Cell size as in CSkinScrollBar::Create, and 18 when there is no usable bitmap.
    const int s = (skin && GetObjectW(skin, sizeof(bm), &bm)) ? bm.bmWidth / 9 : 18;
    const HWND parent = GetParent(window);
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    auto* frame = new CSkinScrollWnd();
    frame->cell_ = s;
    frame->skin_ = skin;
    // The frame takes over the window's visibility, border and client edge, which are then removed
    // from the window, so the border surrounds the skinned bars too.
    const DWORD frameStyle = WS_CHILD | WS_CLIPCHILDREN | (style & (WS_VISIBLE | WS_BORDER));
    if (!frame->Create(kScrollClass, L"", frameStyle, static_cast<DWORD>(ex & WS_EX_CLIENTEDGE), r,
                       parent, static_cast<UINT_PTR>(GetDlgCtrlID(window)))) {
        delete frame;
        return nullptr;
    }
    SetWindowLongPtrW(window, GWL_STYLE, style & ~WS_BORDER);
    SetWindowLongPtrW(window, GWL_EXSTYLE, ex & ~WS_EX_CLIENTEDGE);
    // A static child clips the wrapped window, whose oversized rectangle leaves its own bars
    // outside it.
    frame->limit_ = CreateWindowExW(0, L"STATIC", L"LIMIT", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                    0, 0, 1, 1, frame->hwnd(), reinterpret_cast<HMENU>(200),
                                    GetModuleHandleW(nullptr), nullptr);
    frame->limitObject_.accRole = ROLE_SYSTEM_PANE;
    frame->limitObject_.Subclass(frame->limit_);
    frame->hbar_.Create(frame->hwnd(), RECT{0, 0, 1, s}, 100, false, skin);
    frame->vbar_.Create(frame->hwnd(), RECT{0, 0, s, 1}, 101, true, skin);
    frame->wrapped_ = window;
    frame->oldParent_ = parent;
    SetParent(window, frame->limit_);
    // The property must be in place before the procedure is swapped, because WrappedProc looks the
    // frame up by it on every message.
    SetPropW(window, kFrameProp, frame);
    frame->wrappedProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CSkinScrollWnd::WrappedProc)));
    // SWP_FRAMECHANGED makes the removed border and client edge take effect.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    frame->StartTimer(kSyncTimer, 500);
    // The handler ignores wp and lp; LayOut reads the styles itself.
    SendMessageW(frame->hwnd(), kMsgScrollLayout, (style & WS_VSCROLL) != 0,
                 (ex & WS_EX_LEFTSCROLLBAR) != 0);
    // The bars start with the window's current state instead of waiting for the timer.
    frame->SyncBars();
    return frame;
}

}  // namespace q350::ui
