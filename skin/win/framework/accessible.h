#pragma once
// Active Accessibility for the framework's windows: the client-area object a window with a role
// hands to screen readers. It answers name, role, state and value from the window's object and
// leaves everything else (place, parent, children, focus, hit tests) to the system's standard
// object for the window, except for a window that lists items of its own (list rows, menu
// items): those are its children, simple elements it answers for.
#include <windows.h>

#include <string>

#include "skin/win/framework/window.h"

namespace q350::ui {

// Answers WM_GETOBJECT for the client area of a window with a role, and for the window object of a
// popup with a role and a name (its name only); false for any other message, object or window (the
// default handling answers those).
bool AnswerAccessibleObject(Window& window, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// The child id a focus event of the window names: its focused item (1..N), or CHILDID_SELF.
LONG AccessibleFocusChild(const Window& window);

// A system edit box made by a page, bound to the framework (subclassed, its behaviour untouched)
// so that screen readers hear its name; its value is the text it holds.
class AccessibleEdit : public Window {
public:
    AccessibleEdit() { accRole = ROLE_SYSTEM_TEXT; }
    bool AccessibleValue(std::wstring& value) const override;
};

}  // namespace q350::ui
