#include "skin/win/framework/accessible.h"

#include <oleacc.h>

#include <atomic>
#include <new>

#include "skin/win/framework/win_helpers.h"
#include "skin/win/framework/window.h"

namespace q350::ui {

namespace {

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// COM objects end through Release, never through a pointer to their interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The client-area object of one window, or the window object of a named popup (which answers
// only its name: the rest of a window object is the system's). It holds the window's handle, not
// its object, and finds the object again at every question: a screen reader may keep it after the
// window is gone, and then the standard object answers (with its own errors).
class WindowAccessible final : public IAccessible {
public:
    WindowAccessible(HWND hwnd, IAccessible* standard, bool clientArea)
        : hwnd_(hwnd), standard_(standard), clientArea_(clientArea) {}
    WindowAccessible(const WindowAccessible&) = delete;
    WindowAccessible& operator=(const WindowAccessible&) = delete;

    // IUnknown. Interfaces other than these (the window's IOleWindow, the children's
    // IEnumVARIANT) are the standard object's.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(iid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                               DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
        return standard_->Invoke(id, iid, locale, flags, params, result, exception, argError);
    }

    // IAccessible: what the window's object says of itself.
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        const Window* w = Self(child);
        if (w == nullptr) {
            return standard_->get_accName(child, name);
        }
        if (name == nullptr) {
            return E_POINTER;
        }
        return Text(w->AccessibleName(), name);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        const Window* w = clientArea_ ? Self(child) : nullptr;
        if (w == nullptr) {
            return standard_->get_accRole(child, role);
        }
        if (role == nullptr) {
            return E_POINTER;
        }
        role->vt = VT_I4;
        role->lVal = w->AccessibleRole();
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT hr = standard_->get_accState(child, state);
        const Window* w = clientArea_ ? Self(child) : nullptr;
        if (w == nullptr || state == nullptr) {
            return hr;
        }
        long own = SUCCEEDED(hr) && state->vt == VT_I4 ? state->lVal : 0;
        // A control on a hidden page is out of sight even while its own style says visible.
        if (!IsWindowVisible(hwnd_)) {
            own |= STATE_SYSTEM_INVISIBLE;
        }
        state->vt = VT_I4;
        state->lVal = own | w->AccessibleState();
        return S_OK;
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        const Window* w = clientArea_ ? Self(child) : nullptr;
        std::wstring text;
        if (w == nullptr || !w->AccessibleValue(text)) {
            return standard_->get_accValue(child, value);
        }
        if (value == nullptr) {
            return E_POINTER;
        }
        return Text(text, value);
    }

    // IAccessible: the rest is the standard object's.
    STDMETHODIMP get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    STDMETHODIMP get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* text) override {
        return standard_->get_accHelp(child, text);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return standard_->get_accKeyboardShortcut(child, text);
    }
    STDMETHODIMP get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    STDMETHODIMP get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* text) override {
        return standard_->get_accDefaultAction(child, text);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    STDMETHODIMP accLocation(long* x, long* y, long* width, long* height,
                             VARIANT child) override {
        return standard_->accLocation(x, y, width, height, child);
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~WindowAccessible() { standard_->Release(); }

    // The window's object when the question is about the window itself and it is still there.
    const Window* Self(const VARIANT& child) const {
        return IsSelf(child) ? Window::FromHandle(hwnd_) : nullptr;
    }
    static HRESULT Text(const std::wstring& text, BSTR* out) {
        if (text.empty()) {
            *out = nullptr;
            return S_FALSE;  // no name (or value) at all
        }
        *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HWND hwnd_;
    IAccessible* standard_;  // owned
    bool clientArea_;
    std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

}  // namespace

bool AccessibleEdit::AccessibleValue(std::wstring& value) const {
    const std::u16string text = WindowText(hwnd_);
    value.assign(text.begin(), text.end());
    return true;
}

bool AnswerAccessibleObject(Window& window, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg != WM_GETOBJECT || window.AccessibleRole() == 0) {
        return false;
    }
    const LONG objectId = static_cast<LONG>(lp);
    // A popup is announced by its window object's name as it comes up: a popup of the program
    // carries its own there (its window text is a fixed class-like title).
    const bool namedPopup =
        objectId == OBJID_WINDOW &&
        (GetWindowLongPtrW(window.hwnd(), GWL_STYLE) & WS_CHILD) == 0 &&
        !window.AccessibleName().empty();
    if (objectId != OBJID_CLIENT && !namedPopup) {
        return false;
    }
    // The system's object for the window's class (for a superclass, the class it copies). The
    // interface id comes from the header's declaration: the import library's copy of it is no
    // interface id at all.
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window.hwnd(), objectId, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))) ||
        standard == nullptr) {
        return false;
    }
    auto* object =
        new (std::nothrow) WindowAccessible(window.hwnd(), standard, objectId == OBJID_CLIENT);
    if (object == nullptr) {
        standard->Release();
        return false;
    }
    result = LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(object));
    object->Release();
    return true;
}

}  // namespace q350::ui
