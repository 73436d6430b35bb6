#pragma once

// Reads a window's controls as a screen reader does: the client object of the window through
// Active Accessibility, its children (windows are entered through their own client objects),
// and of every element its name, role, state and value.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace q350::test {

struct AccessibleElement {
    HWND window = nullptr;  // the window the element belongs to
    std::wstring name;
    long role = 0;
    long state = 0;
    std::wstring value;
    bool hasName = false;
    int depth = 0;
};

namespace walk_detail {

inline std::wstring Take(BSTR text) {
    std::wstring s = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

inline AccessibleElement Read(IAccessible* object, long child, HWND window, int depth) {
    AccessibleElement e;
    e.window = window;
    e.depth = depth;
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    BSTR text = nullptr;
    if (object->get_accName(id, &text) == S_OK && text != nullptr) {
        e.hasName = SysStringLen(text) > 0;
        e.name = Take(text);
    } else {
        SysFreeString(text);
    }
    VARIANT out;
    VariantInit(&out);
    if (SUCCEEDED(object->get_accRole(id, &out)) && out.vt == VT_I4) {
        e.role = out.lVal;
    }
    VariantClear(&out);
    if (SUCCEEDED(object->get_accState(id, &out)) && out.vt == VT_I4) {
        e.state = out.lVal;
    }
    VariantClear(&out);
    text = nullptr;
    if (object->get_accValue(id, &text) == S_OK) {
        e.value = Take(text);
    } else {
        SysFreeString(text);
    }
    return e;
}

inline void Walk(IAccessible* object, HWND window, int depth,
                 std::vector<AccessibleElement>& found);

// Child windows are entered through their client objects, as the screen reader would follow the
// window object to its client area.
inline void Enter(HWND window, int depth, std::vector<AccessibleElement>& found) {
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible), reinterpret_cast<void**>(&client))) ||
        client == nullptr) {
        return;
    }
    found.push_back(Read(client, CHILDID_SELF, window, depth));
    Walk(client, window, depth + 1, found);
    client->Release();
}

inline void Walk(IAccessible* object, HWND window, int depth,
                 std::vector<AccessibleElement>& found) {
    if (depth > 8) {
        return;
    }
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) {
        // The system lists child windows as window objects, each leading to its client. Where
        // its object lists none (or cannot count them), the walk takes the child windows in
        // their order as that list would.
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            Enter(child, depth, found);
        }
        return;
    }
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) {
        return;
    }
    for (long i = 0; i < got; ++i) {
        VARIANT& c = children[static_cast<std::size_t>(i)];
        if (c.vt == VT_DISPATCH && c.pdispVal != nullptr) {
            IAccessible* child = nullptr;
            if (SUCCEEDED(c.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&child)))) {
                HWND childWindow = nullptr;
                WindowFromAccessibleObject(child, &childWindow);
                if (childWindow != nullptr && childWindow != window) {
                    Enter(childWindow, depth, found);
                } else {
                    found.push_back(Read(child, CHILDID_SELF, window, depth));
                    Walk(child, window, depth + 1, found);
                }
                child->Release();
            }
        } else if (c.vt == VT_I4) {
            found.push_back(Read(object, c.lVal, window, depth));
        }
        VariantClear(&c);
    }
}

}  // namespace walk_detail

// Every element under the client area of window (not the window's own object).
inline std::vector<AccessibleElement> AccessibleTree(HWND window) {
    std::vector<AccessibleElement> found;
    IAccessible* client = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&client))) &&
        client != nullptr) {
        walk_detail::Walk(client, window, 0, found);
        client->Release();
    }
    return found;
}

// Roles a person acts on.
inline bool IsInteractiveRole(long role) {
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
        case ROLE_SYSTEM_CHECKBUTTON:
        case ROLE_SYSTEM_RADIOBUTTON:
        case ROLE_SYSTEM_PAGETAB:
        case ROLE_SYSTEM_SLIDER:
        case ROLE_SYSTEM_TEXT:
        case ROLE_SYSTEM_LIST:
        case ROLE_SYSTEM_LISTITEM:
        case ROLE_SYSTEM_MENUITEM:
        case ROLE_SYSTEM_COMBOBOX:
        case ROLE_SYSTEM_HOTKEYFIELD:
            return true;
        default:
            return false;
    }
}

}  // namespace q350::test
