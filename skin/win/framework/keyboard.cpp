#include "skin/win/framework/keyboard.h"

#include <oleacc.h>

#include <algorithm>

#include "skin/focus_order.h"
#include "skin/looks.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/framework/window.h"

namespace q350::ui {

namespace {

// The keyboard's state of this thread: the filter of the modal loops while anything uses it.
struct KeyboardState {
    int users = 0;
    HHOOK filter = nullptr;
    KeyDropper dropper = nullptr;
};
thread_local KeyboardState tKeyboard;

// Set from the thread that changes the hook's delivery, read by the UI thread.
bool gKeysTakenByHook = false;
bool gFocusMarksShown = false;

LRESULT CALLBACK ModalKeyFilter(int code, WPARAM wp, LPARAM lp) {
    if (code == MSGF_DIALOGBOX && lp != 0) {
        const MSG& message = *reinterpret_cast<const MSG*>(lp);
        if (HandleKeyboard(message) || (tKeyboard.dropper && tKeyboard.dropper(message))) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

bool IsInteractiveRole(long role) {
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
        case ROLE_SYSTEM_CHECKBUTTON:
        case ROLE_SYSTEM_RADIOBUTTON:
        case ROLE_SYSTEM_PAGETAB:
        case ROLE_SYSTEM_SLIDER:
        case ROLE_SYSTEM_TEXT:
        case ROLE_SYSTEM_LIST:
        case ROLE_SYSTEM_HOTKEYFIELD:
            return true;
        default:
            return false;
    }
}

// A framework window that takes keys as a control (Space and Enter go to it, not to the
// dialog manager).
bool IsEdit(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Edit") == 0;
}

bool KeyIsDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// The stop that holds the focus: the focused window or the stop it is part of (the edit inside
// a list, the thumb of a slider).
int IndexOfFocus(const std::vector<HWND>& stops, HWND focus) {
    for (HWND w = focus; w != nullptr; w = GetParent(w)) {
        const auto it = std::find(stops.begin(), stops.end(), w);
        if (it != stops.end()) {
            return static_cast<int>(it - stops.begin());
        }
        if ((GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return -1;
}

Window* TopLevelOf(HWND window) {
    return window ? Window::FromHandle(GetAncestor(window, GA_ROOT)) : nullptr;
}

void FocusStop(HWND stop) {
    ShowFocusMarks(true);
    SetFocus(stop);
}

// An arrow key on a radio button: the next button of its group (the radio buttons of its parent
// in the window's order) is focused and chosen.
bool MoveInRadioGroup(Window& top, HWND focus, UINT key) {
    const std::vector<HWND> stops = top.TabStops();
    const int current = IndexOfFocus(stops, focus);
    if (current < 0) {
        return false;
    }
    std::vector<int> groups(stops.size(), 0);
    const HWND parent = GetParent(stops[static_cast<std::size_t>(current)]);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Window* w = Window::FromHandle(stops[i]);
        if (w && w->AccessibleRole() == ROLE_SYSTEM_RADIOBUTTON && GetParent(stops[i]) == parent) {
            groups[i] = 1;
        }
    }
    const auto step = key == VK_RIGHT || key == VK_DOWN ? skin::ArrowStep::Next
                                                        : skin::ArrowStep::Previous;
    const int next = skin::NextInGroup(groups, current, step);
    if (next < 0) {
        return true;  // the key is used up: a lone radio button has nowhere to go
    }
    const HWND target = stops[static_cast<std::size_t>(next)];
    FocusStop(target);
    if (Window* w = Window::FromHandle(target)) {
        w->OnActivateKey();
    }
    return true;
}

// What Space, Enter and the arrows act on: the focused stop of the window in front, or the window
// itself when it holds the focus (a menu popup); never an edit box, which keeps its keys.
Window* KeyTarget(Window& top, HWND focus, Window* control) {
    if (focus == top.hwnd()) {
        return &top;
    }
    if (control == nullptr || IsEdit(focus) || !IsFocusStop(focus) ||
        GetAncestor(focus, GA_ROOT) != top.hwnd()) {
        return nullptr;
    }
    return control;
}

bool IsArrowKey(WPARAM key) {
    skin::SliderKey unused{};
    return SliderKeyOf(static_cast<UINT>(key), unused);
}

}  // namespace

KeyboardUse::KeyboardUse() {
    if (tKeyboard.users++ == 0) {
        tKeyboard.filter =
            SetWindowsHookExW(WH_MSGFILTER, ModalKeyFilter, nullptr, GetCurrentThreadId());
    }
}

KeyboardUse::~KeyboardUse() {
    if (--tKeyboard.users == 0 && tKeyboard.filter != nullptr) {
        UnhookWindowsHookEx(tKeyboard.filter);
        tKeyboard.filter = nullptr;
    }
}

bool SliderKeyOf(UINT virtualKey, skin::SliderKey& key) {
    switch (virtualKey) {
        case VK_LEFT:
        case VK_DOWN:
            key = skin::SliderKey::Lower;
            return true;
        case VK_RIGHT:
        case VK_UP:
            key = skin::SliderKey::Raise;
            return true;
        case VK_NEXT:  // Page Down
            key = skin::SliderKey::PageLower;
            return true;
        case VK_PRIOR:
            key = skin::SliderKey::PageRaise;
            return true;
        case VK_HOME:
            key = skin::SliderKey::Lowest;
            return true;
        case VK_END:
            key = skin::SliderKey::Highest;
            return true;
        default:
            return false;
    }
}

void SetKeyDropper(KeyDropper dropper) {
    tKeyboard.dropper = dropper;
}

void SetKeysTakenByHook(bool taken) {
    gKeysTakenByHook = taken;
}

bool KeysTakenByHook() {
    return gKeysTakenByHook;
}

bool FocusMarksShown() {
    return gFocusMarksShown;
}

void ShowFocusMarks(bool shown) {
    if (gFocusMarksShown == shown) {
        return;
    }
    gFocusMarksShown = shown;
    if (const HWND focus = GetFocus()) {
        InvalidateRect(focus, nullptr, FALSE);
    }
}

namespace {
// A stop but for being shown: enabled, bound, of an interactive role and not unavailable.
bool CanBeStop(HWND window) {
    if (window == nullptr || !IsWindowEnabled(window)) {
        return false;
    }
    const Window* w = Window::FromHandle(window);
    return w != nullptr && IsInteractiveRole(w->AccessibleRole()) &&
           (w->AccessibleState() & STATE_SYSTEM_UNAVAILABLE) == 0;
}
}  // namespace

bool IsFocusStop(HWND window) {
    return window != nullptr && IsWindowVisible(window) && CanBeStop(window);
}

std::vector<HWND> FocusStops(HWND root) {
    std::vector<HWND> stops;
    std::vector<skin::Rect> rects;
    // Children are searched on: a stop's own children (a slider's thumb) are part of it. Only
    // the children's own visibility counts: a dialog is not shown yet while it sets its focus.
    struct Walk {
        std::vector<HWND>& stops;
        std::vector<skin::Rect>& rects;
        void Into(HWND parent) {
            for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) == 0) {
                    continue;
                }
                if (CanBeStop(child)) {
                    RECT r{};
                    GetWindowRect(child, &r);
                    stops.push_back(child);
                    rects.push_back({r.left, r.top, r.right, r.bottom});
                } else {
                    Into(child);
                }
            }
        }
    } walk{stops, rects};
    if (root != nullptr) {
        walk.Into(root);
    }
    std::vector<HWND> ordered;
    ordered.reserve(stops.size());
    for (std::size_t i : skin::ReadingOrder(rects)) {
        ordered.push_back(stops[i]);
    }
    return ordered;
}

bool MoveFocus(HWND from, bool backward) {
    Window* top = TopLevelOf(from);
    if (top == nullptr) {
        return false;
    }
    const std::vector<HWND> stops = top->TabStops();
    const int next = skin::NextStop(static_cast<int>(stops.size()), IndexOfFocus(stops, from),
                                    backward);
    if (next < 0) {
        return false;
    }
    FocusStop(stops[static_cast<std::size_t>(next)]);
    return true;
}

bool FocusFirstStop(HWND window) {
    const Window* w = Window::FromHandle(window);
    const std::vector<HWND> stops = w ? w->TabStops() : FocusStops(window);
    if (stops.empty()) {
        return false;
    }
    SetFocus(stops.front());
    return true;
}

bool HandleKeyboard(const MSG& m) {
    if (m.message != WM_KEYDOWN || m.hwnd == nullptr) {
        return false;
    }
    Window* top = TopLevelOf(m.hwnd);
    if (top == nullptr) {
        return false;  // a system dialog (message box, file dialog) keeps its own keyboard
    }
    const HWND focus = GetFocus() ? GetFocus() : m.hwnd;
    Window* control = Window::FromHandle(focus);
    const bool ctrl = KeyIsDown(VK_CONTROL);
    if (KeysTakenByHook()) {
        // The hook takes every key; only a control made for it lets Tab leave.
        if (m.wParam == VK_TAB && !ctrl && control != nullptr && control->tabLeavesHook) {
            return MoveFocus(focus, KeyIsDown(VK_SHIFT));
        }
        return false;
    }
    if (KeyIsDown(VK_MENU)) {
        return false;  // Alt keys are the system's
    }
    switch (m.wParam) {
        case VK_TAB:
            if (ctrl) {
                ShowFocusMarks(true);
                return top->OnCtrlTab(KeyIsDown(VK_SHIFT));
            }
            return MoveFocus(focus, KeyIsDown(VK_SHIFT));
        case VK_ESCAPE:
            return top->OnEscapeKey();
        case VK_SPACE:
        case VK_RETURN:
            if (Window* target = KeyTarget(*top, focus, control)) {
                ShowFocusMarks(true);
                return target->OnActivateKey();
            }
            return false;
        default:
            break;
    }
    if (!IsArrowKey(m.wParam)) {
        return false;
    }
    Window* target = KeyTarget(*top, focus, control);
    if (target == nullptr) {
        return false;
    }
    if (target != top && target->AccessibleRole() == ROLE_SYSTEM_RADIOBUTTON) {
        return MoveInRadioGroup(*top, focus, static_cast<UINT>(m.wParam));
    }
    return target->OnArrowKey(static_cast<UINT>(m.wParam));
}

void DrawFocusMark(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    if (r.right - r.left < 4 || r.bottom - r.top < 4) {
        return;
    }
    WindowDc dc(window);
    Brush accent(CreateSolidBrush(skin::kAccentBlue));
    const Window* w = Window::FromHandle(window);
    if (const HRGN shape = w ? w->FocusMarkShape() : nullptr) {
        // A shaped control: two pixels of accent inside its outline, which its own drawing covers.
        FrameRgn(dc.get(), shape, accent.get(), 2, 2);
        return;
    }
    // An accent ring (two pixels where the control is big enough) with a light one inside: seen
    // on the dark sheets and on a control that is itself filled with the accent (a ticked box, a
    // chosen button). Drawn inside the control, so neighbours' pictures stay untouched.
    Brush light(CreateSolidBrush(skin::kTextHoverDefault));
    const int accentWidth = (r.right - r.left >= 24 && r.bottom - r.top >= 16) ? 2 : 1;
    for (int i = 0; i < accentWidth; ++i) {
        FrameRect(dc.get(), &r, accent.get());
        InflateRect(&r, -1, -1);
    }
    FrameRect(dc.get(), &r, light.get());
}

}  // namespace q350::ui
