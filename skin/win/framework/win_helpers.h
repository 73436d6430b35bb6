#pragma once

// The small things every window of the program needs, written once: rectangles between the skin's
// geometry and GDI, texts between the program's UTF-16 strings and the system's, a window's place
// in another window, visibility and the pointer position a mouse message carries.
#include <windows.h>
#include <windowsx.h>

#include <string>
#include <string_view>

#include "skin/geometry.h"

namespace q350::ui {

// R: any rectangle of the program's geometry (left, top, right, bottom).
template <class R>
RECT ToRect(const R& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}
template <class R = skin::Rect>
R FromRect(const RECT& r) {
    return R{r.left, r.top, r.right, r.bottom};
}
inline skin::Rect ToSkinRect(const RECT& r) {
    return FromRect(r);
}

// wchar_t and char16_t are the same UTF-16 units on Windows.
inline std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}
inline std::u16string Utf16(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

inline std::u16string WindowText(HWND window) {
    const int n = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return Utf16(text);
}
inline void SetText(HWND window, std::u16string_view text) {
    SetWindowTextW(window, Wide(text).c_str());
}

inline void SetVisible(HWND window, bool visible) {
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

// A window's rectangle in the client coordinates of reference (the screen's when null).
template <class R = skin::Rect>
R RectIn(HWND window, HWND reference) {
    RECT r{};
    GetWindowRect(window, &r);
    if (reference != nullptr) {
        MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
    }
    return FromRect<R>(r);
}

// The pointer position of a mouse message; signed, as screens left of or above the main one give
// negative coordinates.
inline POINT PointFromLParam(LPARAM lp) {
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

}  // namespace q350::ui
