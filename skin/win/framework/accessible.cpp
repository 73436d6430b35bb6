#include "skin/win/framework/accessible.h"

#include <oleacc.h>

#include <algorithm>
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
    // IEnumVARIANT) are the standard object's. A window that lists items of its own has no
    // enumerator: its children are numbered 1..N, which is how AccessibleChildren reads them then.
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
        if (iid == __uuidof(IEnumVARIANT) && Listing() != nullptr) {
            *out = nullptr;
            return E_NOINTERFACE;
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

    // IAccessible: what the window's object says of itself and of its own items.
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        Window::AccessibleItem item;
        if (const HRESULT hr = Item(child, item); hr != S_FALSE) {
            if (name == nullptr) {
                return E_POINTER;
            }
            *name = nullptr;
            return SUCCEEDED(hr) ? Text(item.name, name) : hr;
        }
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
        Window::AccessibleItem item;
        if (const HRESULT hr = Item(child, item); hr != S_FALSE) {
            return Number(hr, item.role, role);
        }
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
        Window::AccessibleItem item;
        if (const HRESULT hr = Item(child, item); hr != S_FALSE) {
            return Number(hr, item.state, state);
        }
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
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return NoText(hr, value);  // items have no value
        }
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

    // IAccessible: the children, when they are the window's own items; the rest is the standard
    // object's.
    STDMETHODIMP get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    STDMETHODIMP get_accChildCount(long* count) override {
        const Window* w = Listing();
        if (w == nullptr) {
            return standard_->get_accChildCount(count);
        }
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = w->AccessibleItemCount();
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            if (object == nullptr) {
                return E_POINTER;
            }
            *object = nullptr;
            // An item is a simple element: its parent answers for it.
            return hr == DISP_E_MEMBERNOTFOUND ? S_FALSE : hr;
        }
        return standard_->get_accChild(child, object);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return NoText(hr, text);
        }
        return standard_->get_accDescription(child, text);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* text) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return NoText(hr, text);
        }
        return standard_->get_accHelp(child, text);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            if (topic != nullptr) {
                *topic = 0;
            }
            return NoText(hr, file);
        }
        return standard_->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return NoText(hr, text);
        }
        return standard_->get_accKeyboardShortcut(child, text);
    }
    // The focused item (a list's current row while the list has the focus, a menu's lit item).
    STDMETHODIMP get_accFocus(VARIANT* child) override {
        const Window* w = Listing();
        const LONG id = w != nullptr && child != nullptr ? AccessibleFocusChild(*w) : CHILDID_SELF;
        if (id == CHILDID_SELF) {
            return standard_->get_accFocus(child);
        }
        VariantInit(child);
        child->vt = VT_I4;
        child->lVal = id;
        return S_OK;
    }
    // The selected item; nothing when none is (the lists here choose one row at most).
    STDMETHODIMP get_accSelection(VARIANT* children) override {
        const Window* w = Listing();
        if (w == nullptr) {
            return standard_->get_accSelection(children);
        }
        if (children == nullptr) {
            return E_POINTER;
        }
        VariantInit(children);
        const int index = Find(*w, STATE_SYSTEM_SELECTED);
        if (index < 0) {
            return S_FALSE;
        }
        children->vt = VT_I4;
        children->lVal = index + 1;
        return S_OK;
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* text) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return NoText(hr, text);
        }
        return standard_->get_accDefaultAction(child, text);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return hr;
        }
        return standard_->accSelect(flags, child);
    }
    STDMETHODIMP accLocation(long* x, long* y, long* width, long* height,
                             VARIANT child) override {
        const HRESULT hr = ItemRefusal(child);
        if (hr == S_OK) {
            return standard_->accLocation(x, y, width, height, child);
        }
        if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) {
            return E_POINTER;
        }
        *x = *y = *width = *height = 0;
        if (hr != DISP_E_MEMBERNOTFOUND) {
            return hr;
        }
        const Window* w = Window::FromHandle(hwnd_);
        RECT r{};
        if (w == nullptr || !w->AccessibleItemRect(child.lVal - 1, r)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        POINT origin{r.left, r.top};
        ClientToScreen(hwnd_, &origin);
        *x = origin.x;
        *y = origin.y;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    // Between items: next and previous (down and up), and from the window its first and last.
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
        const Window* w = Listing();
        const bool fromSelf = IsSelf(start);
        if (w == nullptr ||
            (fromSelf && direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)) {
            return standard_->accNavigate(direction, start, end);
        }
        if (end == nullptr) {
            return E_POINTER;
        }
        VariantInit(end);
        const long count = w->AccessibleItemCount();
        long to = 0;  // no element there
        if (fromSelf) {
            to = direction == NAVDIR_FIRSTCHILD ? std::min(1L, count) : count;
        } else if (start.vt != VT_I4 || start.lVal < 1 || start.lVal > count) {
            return E_INVALIDARG;
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) {
            to = start.lVal < count ? start.lVal + 1 : 0;
        } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) {
            to = start.lVal - 1;
        }
        if (to <= 0) {
            return S_FALSE;
        }
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
    }
    // A point over one of the window's items is that item.
    STDMETHODIMP accHitTest(long x, long y, VARIANT* child) override {
        const HRESULT hr = standard_->accHitTest(x, y, child);
        const Window* w = Listing();
        if (w == nullptr || hr != S_OK || child == nullptr || !IsSelf(*child)) {
            return hr;
        }
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        const int count = w->AccessibleItemCount();
        for (int i = 0; i < count; ++i) {
            RECT r{};
            if (w->AccessibleItemRect(i, r) && PtInRect(&r, p)) {
                child->lVal = i + 1;
                break;
            }
        }
        return hr;
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return hr;
        }
        return standard_->accDoDefaultAction(child);
    }
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return hr;
        }
        return standard_->put_accName(child, name);
    }
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
        if (const HRESULT hr = ItemRefusal(child); hr != S_OK) {
            return hr;
        }
        return standard_->put_accValue(child, value);
    }

private:
    ~WindowAccessible() { standard_->Release(); }

    // The window's object when the question is about the window itself and it is still there.
    const Window* Self(const VARIANT& child) const {
        return IsSelf(child) ? Window::FromHandle(hwnd_) : nullptr;
    }
    // The window's object when it lists items of its own (and this is its client object).
    const Window* Listing() const {
        const Window* w = clientArea_ ? Window::FromHandle(hwnd_) : nullptr;
        return w != nullptr && w->AccessibleItemCount() >= 0 ? w : nullptr;
    }
    // S_OK when child is a question for the system's object (the window itself, or a window whose
    // children are the system's); for one of the window's own items DISP_E_MEMBERNOTFOUND (what
    // an item does not answer), and E_INVALIDARG for an id that names nothing.
    HRESULT ItemRefusal(const VARIANT& child) const {
        const Window* w = IsSelf(child) ? nullptr : Listing();
        if (w == nullptr) {
            return S_OK;
        }
        const long count = w->AccessibleItemCount();
        return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= count ? DISP_E_MEMBERNOTFOUND
                                                                           : E_INVALIDARG;
    }
    // S_OK with item read when child is one of the window's own items (with the states the
    // window itself gives all of its items: hidden, unavailable), S_FALSE when the question is
    // the system's or the window's own, E_INVALIDARG for an id that names nothing.
    HRESULT Item(const VARIANT& child, Window::AccessibleItem& item) const {
        const HRESULT refusal = ItemRefusal(child);
        if (refusal == S_OK) {
            return S_FALSE;
        }
        if (refusal != DISP_E_MEMBERNOTFOUND ||
            !Window::FromHandle(hwnd_)->AccessibleItemAt(child.lVal - 1, item)) {
            return E_INVALIDARG;
        }
        if (!IsWindowVisible(hwnd_)) {
            item.state |= STATE_SYSTEM_INVISIBLE;
        }
        if (!IsWindowEnabled(hwnd_)) {
            item.state |= STATE_SYSTEM_UNAVAILABLE;
        }
        return S_OK;
    }
    // The first item of the window in all the states given, or -1.
    static int Find(const Window& w, long states) {
        const int count = w.AccessibleItemCount();
        for (int i = 0; i < count; ++i) {
            Window::AccessibleItem item;
            if (w.AccessibleItemAt(i, item) && (item.state & states) == states) {
                return i;
            }
        }
        return -1;
    }
    static HRESULT Number(HRESULT hr, long number, VARIANT* out) {
        if (out == nullptr) {
            return E_POINTER;
        }
        VariantInit(out);
        if (FAILED(hr)) {
            return hr;
        }
        out->vt = VT_I4;
        out->lVal = number;
        return S_OK;
    }
    // A refused text question: no text, and the refusal (an item's missing text is S_FALSE).
    static HRESULT NoText(HRESULT hr, BSTR* out) {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        return hr == DISP_E_MEMBERNOTFOUND ? S_FALSE : hr;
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

LONG AccessibleFocusChild(const Window& window) {
    const int count = window.AccessibleItemCount();
    for (int i = 0; i < count; ++i) {
        Window::AccessibleItem item;
        if (window.AccessibleItemAt(i, item) && (item.state & STATE_SYSTEM_FOCUSED) != 0) {
            return i + 1;
        }
    }
    return CHILDID_SELF;
}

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
