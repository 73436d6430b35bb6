#pragma once
// The window framework: a C++ object per window, bound to its handle when the window is created
// (or when an existing window is subclassed), with one message function per class.
//
// - Our own classes are registered with RegisterWindowClass; system controls are used through
//   superclasses (RegisterSuperclass), so every window binds at WM_NCCREATE through
//   lpCreateParams and keeps the system control's behaviour behind Default().
// - A parent hands WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM and WM_CTLCOLOR* from a child control
//   first to the child's object (as kReflect + message); whatever the child leaves unhandled goes
//   to the parent's own OnMessage.
// - No exception leaves a window procedure: one thrown by a handler ends in Default().
#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace q350::ui {

// Reflected notifications arrive at the child as kReflect + the original message number.
inline constexpr UINT kReflect = 0x2000;

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }
    // The object bound to a window, or null.
    static Window* FromHandle(HWND hwnd);

    // Creates a window of a class registered through this framework; the object is bound before
    // the window's first message is handled.
    bool Create(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                const RECT& rect, HWND parent, UINT_PTR id);
    // Binds the object to an existing window by replacing its window procedure.
    bool Subclass(HWND hwnd);
    // Destroys the window (the object stays).
    void Destroy();

    // Timers of this window.
    bool StartTimer(UINT_PTR id, UINT ms) { return SetTimer(hwnd_, id, ms, nullptr) != 0; }
    void StopTimer(UINT_PTR id) { KillTimer(hwnd_, id); }
    RECT ClientRect() const;
    void Invalidate(bool erase = false) const {
        if (hwnd_)
            InvalidateRect(hwnd_, nullptr, erase ? TRUE : FALSE);
    }

    // The procedure of every window served by the framework.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    // Runs the class's default handling of the message being handled (or any message).
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);

    // What a screen reader hears of the window through Active Accessibility. A window with a role
    // (a ROLE_SYSTEM_* value of oleacc.h) answers WM_GETOBJECT for its client area itself: its
    // name, role, state and value are these; where it lies, its children and the rest come from
    // the system's standard object for the window, unless the window lists items of its own
    // (below). A window without a role is left to the system.
    long accRole = 0;
    std::wstring accName;
    std::wstring accValue;  // a fixed value (a level shown by a picture); none when empty
    void SetAccessibleName(std::u16string_view name) { accName.assign(name.begin(), name.end()); }
    virtual std::wstring AccessibleName() const { return accName; }
    virtual long AccessibleRole() const { return accRole; }
    // STATE_SYSTEM_* bits added to the system's own (focusable, unavailable, invisible...).
    virtual long AccessibleState() const { return 0; }
    // The value of a slider, progress bar or edit box; false when the window has none.
    virtual bool AccessibleValue(std::wstring& value) const {
        value = accValue;
        return !accValue.empty();
    }
    // Items a window draws itself (the rows of a list, the items of a menu), read as its children
    // 1..N: simple elements whose name, role and state the window gives. A count of -1 (the
    // default) means none of its own: its children are the system's.
    struct AccessibleItem {
        std::wstring name;
        long role = 0;
        long state = 0;  // STATE_SYSTEM_* bits; focused and selected ones answer focus and selection
    };
    virtual int AccessibleItemCount() const { return -1; }
    // Item index (0-based); false when there is no such item.
    virtual bool AccessibleItemAt(int index, AccessibleItem& item) const {
        (void)index;
        (void)item;
        return false;
    }
    // Where item index lies, in client coordinates; false when the window cannot tell.
    virtual bool AccessibleItemRect(int index, RECT& rect) const {
        (void)index;
        (void)rect;
        return false;
    }

    // Keyboard use (keyboard.h). Of a top-level window: the stops Tab steps through (its
    // focusable controls in reading order), what Ctrl+Tab (backward with Shift) and Escape do.
    virtual std::vector<HWND> TabStops() const;
    virtual bool OnCtrlTab(bool backward) {
        (void)backward;
        return false;
    }
    virtual bool OnEscapeKey() { return false; }
    // Of a control with the focus: Space or Enter, which does what a click does (buttons of every
    // kind get a click at their middle); an arrow, Home, End, Page Up or Page Down key. False
    // leaves the key to the window.
    virtual bool OnActivateKey();
    virtual bool OnArrowKey(UINT key) {
        (void)key;
        return false;
    }
    // The shape the focus mark follows (client coordinates; the window keeps it), or null for
    // the client rectangle.
    virtual HRGN FocusMarkShape() const { return nullptr; }
    // Of a top-level window: one of its controls got the focus.
    virtual void OnControlFocused(HWND control) { (void)control; }
    // A control whose keys a keyboard hook takes (a key combination box) and that Tab and
    // Shift+Tab still leave.
    bool tabLeavesHook = false;

protected:
    // Handles one message; returns false to leave it to the default handling. For reflected
    // messages (kReflect + n) false lets the parent handle the original.
    virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // The window's handle is gone (after WM_NCDESTROY). An object that owns itself deletes
    // itself here.
    virtual void OnFinalMessage() {}
    // A window that draws all of itself: the framework answers WM_PAINT with OnPaint and never
    // erases its background.
    virtual bool DrawsItself() const { return false; }
    virtual void OnPaint() {}

    // Dispatch used by the window procedures of the framework.
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    // The messages the framework handles for every window of a kind before its OnMessage.
    bool HandleCommon(UINT msg, LRESULT& result);
    void Bind(HWND hwnd);
    void Unbind();

    friend class Dialog;

    HWND hwnd_ = nullptr;
    WNDPROC baseProc_ = nullptr;  // the class's own procedure, or the replaced one
    bool subclassed_ = false;
    // Messages of this object being handled right now (nested through modal loops and sends).
    // An object destroyed while it is above zero has code still running on the stack.
    int dispatching_ = 0;
};

// A control that carries its own click handler: a click (WM_COMMAND from the control) runs onClick
// instead of reaching the parent's message function. Without a handler the parent hears it.
class Control : public Window {
public:
    std::function<void()> onClick;
    // Arrow keys (and Home, End, Page Up, Page Down) while the control has the focus; true when
    // the handler used the key.
    std::function<bool(UINT key)> onArrowKey;
    bool OnArrowKey(UINT key) override { return onArrowKey ? onArrowKey(key) : false; }
};

// Marks a modal loop of the program for as long as it runs: a modal dialog of the framework (done
// by Dialog::DoModal itself), a system message box, file or folder dialog or a popup menu (a guard
// around the call). A close of the program that arrives while such a loop runs must not destroy
// windows whose code is still on the stack below the loop: DeferClose remembers it, ends the open
// loops as their Cancel would, and the end of the outermost loop posts WM_CLOSE to the window
// again, to be carried out from the main message loop.
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // True while any modal loop of this thread runs.
    static bool Running();
    // True from a deferred close until its window is destroyed; modal dialogs opened meanwhile
    // end at once.
    static bool Closing();
    // When a modal loop runs: remembers that window is to close, ends the loops and returns true.
    // Otherwise returns false and the caller closes now.
    static bool DeferClose(HWND window);
};

// Registers a class whose windows are served by the framework.
bool RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background);
// Registers `name` as a copy of the system class `base` served by the framework.
bool RegisterSuperclass(const wchar_t* name, const wchar_t* base);

// Offers a notification from child window `from` to its object; true when the child handled it.
bool ReflectToChild(HWND from, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// A dialog made from an empty in-memory template (no controls: every control is created in code).
class Dialog : public Window {
public:
    struct Template {
        DWORD style = WS_POPUP | DS_SETFONT;
        DWORD exStyle = 0;
        int width = 10;  // dialog units; the dialogs here size themselves anyway
        int height = 10;
        const wchar_t* title = L"";
        const wchar_t* font = L"MS Shell Dlg";
        WORD fontSize = 8;
    };
    explicit Dialog(Template t) : template_(t) {}

    // Runs the dialog modally; returns its end code, or -1 when it could not be created.
    INT_PTR DoModal(HWND parent);
    // Creates the dialog modeless.
    bool CreateModeless(HWND parent);
    void End(INT_PTR result);

protected:
    // Called at WM_INITDIALOG; return false to keep the focus where it was set.
    virtual bool OnInitDialog() { return true; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    std::wstring BuildTemplate() const;

    Template template_;
    bool modal_ = false;
};

}  // namespace q350::ui
