// What the framework's controls tell a screen reader through their client objects: names, roles
// and states that follow the controls, values of sliders, what is left to the system, an object
// that outlives its window, and the rows of lists and items of menus read as their children.
#include "skin/win/framework/accessible.h"

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/win/gdi_bitmap_btn.h"
#include "skin/win/images.h"
#include "skin/win/irr_button.h"
#include "skin/win/list_box_ex.h"
#include "skin/win/png_h_slider.h"
#include "skin/win/wnd_popup.h"
#include "tests/win/skin/accessible_walk.h"
#include "tests/win/skin/test_host.h"

namespace q350::ui {
namespace {

using q350::test::AccessibleElement;
using q350::test::AccessibleTree;
using test::Pump;
using test::TestHost;

// The client object of one window, as AccessibleObjectFromWindow hands it out.
class ClientObject {
public:
    explicit ClientObject(HWND window) {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object_));
    }
    ~ClientObject() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;
    IAccessible* get() const { return object_; }

    // Of the object itself, or of its child with that id.
    long Role(long child = CHILDID_SELF) const { return Number(&IAccessible::get_accRole, child); }
    long State(long child = CHILDID_SELF) const {
        return Number(&IAccessible::get_accState, child);
    }
    std::wstring Name(long child = CHILDID_SELF) const {
        return Text(&IAccessible::get_accName, child);
    }
    std::wstring Value() const { return Text(&IAccessible::get_accValue, CHILDID_SELF); }
    long ChildCount() const {
        long count = -1;
        return object_ != nullptr && SUCCEEDED(object_->get_accChildCount(&count)) ? count : -1;
    }
    // The child id get_accFocus or get_accSelection names (0 for the object itself, -1 for none).
    long Focus() const { return Id(&IAccessible::get_accFocus); }
    long Selection() const { return Id(&IAccessible::get_accSelection); }

    static VARIANT Child(long id) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = id;
        return child;
    }

private:
    long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, VARIANT*),
                long child) const {
        VARIANT out;
        VariantInit(&out);
        if (object_ == nullptr || FAILED((object_->*question)(Child(child), &out)) ||
            out.vt != VT_I4) {
            return -1;
        }
        return out.lVal;
    }
    long Id(HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT*)) const {
        VARIANT out;
        VariantInit(&out);
        if (object_ == nullptr || (object_->*question)(&out) != S_OK || out.vt != VT_I4) {
            VariantClear(&out);
            return -1;
        }
        return out.lVal;
    }
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, BSTR*),
                      long child) const {
        BSTR text = nullptr;
        if (object_ == nullptr || (object_->*question)(Child(child), &text) != S_OK ||
            text == nullptr) {
            return {};
        }
        std::wstring s(text, SysStringLen(text));
        SysFreeString(text);
        return s;
    }

    IAccessible* object_ = nullptr;
};

TEST(AccessibleControls, ButtonsAreNamedByCaptionOrNameAndTheirRoleFollowsTheirKind) {
    TestHost host;
    CGDIBitmapBtn plain, twoState, radio;
    ASSERT_TRUE(plain.Create(host.hwnd(), RECT{0, 0, 60, 20}));
    ASSERT_TRUE(twoState.Create(host.hwnd(), RECT{0, 30, 60, 50}));
    ASSERT_TRUE(radio.Create(host.hwnd(), RECT{0, 60, 60, 80}));
    plain.SetText(L"Restore");
    twoState.checkMode = 1;
    twoState.SetAccessibleName(u"Enhance pointer precision");
    radio.checkMode = 1;
    radio.accRole = ROLE_SYSTEM_RADIOBUTTON;
    radio.SetAccessibleName(u"Mode 2");
    Pump();

    ClientObject p(plain.hwnd()), t(twoState.hwnd()), r(radio.hwnd());
    EXPECT_EQ(p.Role(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(p.Name(), L"Restore");  // the caption when no name is given
    EXPECT_EQ(t.Role(), ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(t.Name(), L"Enhance pointer precision");
    EXPECT_EQ(r.Role(), ROLE_SYSTEM_RADIOBUTTON);

    // States are read at every question: checking and disabling show at once.
    EXPECT_EQ(t.State() & STATE_SYSTEM_CHECKED, 0);
    twoState.SetCheck(1);
    EXPECT_NE(t.State() & STATE_SYSTEM_CHECKED, 0);
    EnableWindow(plain.hwnd(), FALSE);
    EXPECT_NE(p.State() & STATE_SYSTEM_UNAVAILABLE, 0);
    // A name given later replaces the caption.
    plain.SetAccessibleName(u"Restore the default settings");
    EXPECT_EQ(p.Name(), L"Restore the default settings");
}

TEST(AccessibleControls, TabsAreSelectedProfileTabsChecked) {
    TestHost host;
    CIrrButton pageTab, profileTab;
    ASSERT_TRUE(pageTab.CreateFromPolygon({{0, 0}, {100, 0}, {80, 30}, {0, 30}}, host.hwnd()));
    ASSERT_TRUE(profileTab.CreateFromPolygon({{0, 40}, {100, 40}, {80, 70}, {0, 70}}, host.hwnd()));
    pageTab.accRole = ROLE_SYSTEM_PAGETAB;
    pageTab.SetAccessibleName(u"Usage statistics");
    profileTab.accRole = ROLE_SYSTEM_RADIOBUTTON;
    profileTab.SetText(L"Profile 2");
    ClientObject page(pageTab.hwnd()), profile(profileTab.hwnd());
    EXPECT_EQ(page.Role(), ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(profile.Name(), L"Profile 2");
    EXPECT_EQ(page.State() & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_CHECKED), 0);
    pageTab.SetSelected(true);
    profileTab.SetSelected(true);
    EXPECT_NE(page.State() & STATE_SYSTEM_SELECTED, 0);
    EXPECT_EQ(page.State() & STATE_SYSTEM_CHECKED, 0);
    EXPECT_NE(profile.State() & STATE_SYSTEM_CHECKED, 0);
    pageTab.SetSelected(false);
    EXPECT_EQ(page.State() & STATE_SYSTEM_SELECTED, 0);
}

TEST(AccessibleControls, SlidersSayTheirValueAndTheThumbIsReadAsPartOfItsSlider) {
    TestHost host;
    CPngHSliderBar bar;
    ASSERT_TRUE(bar.Init(SkinPath(L"Slider.png"), host.hwnd(), 7, RECT{10, 10, 147, 40}));
    bar.min = bar.thumb().min = 0;
    bar.max = bar.thumb().max = 30;
    bar.SetAccessibleName(u"Lift-off distance");
    bar.thumb().SetPos(12);
    Pump();
    ClientObject slider(bar.hwnd()), thumb(bar.thumb().hwnd());
    EXPECT_EQ(slider.Role(), ROLE_SYSTEM_SLIDER);
    EXPECT_EQ(slider.Value(), L"12");
    bar.thumb().SetPos(3);
    EXPECT_EQ(slider.Value(), L"3");
    EXPECT_EQ(thumb.Role(), ROLE_SYSTEM_INDICATOR);
    EXPECT_EQ(thumb.Name(), L"Lift-off distance");
    EXPECT_EQ(thumb.Value(), L"3");
    EXPECT_EQ(slider.State() & STATE_SYSTEM_UNAVAILABLE, 0);
    bar.SetEnabled(0);
    EXPECT_NE(slider.State() & STATE_SYSTEM_UNAVAILABLE, 0);
}

TEST(AccessibleControls, WindowsWithoutRoleAndSystemEditsAndTheWalkOverThem) {
    TestHost host;
    CGDIBitmapBtn named, unnamed;
    ASSERT_TRUE(named.Create(host.hwnd(), RECT{0, 0, 60, 20}));
    ASSERT_TRUE(unnamed.Create(host.hwnd(), RECT{0, 30, 60, 50}));
    named.SetAccessibleName(u"Apply");
    // A system edit box bound only to be named keeps its text as its value.
    const HWND edit = CreateWindowExW(0, L"EDIT", L"25", WS_CHILD | WS_VISIBLE, 0, 60, 60, 20,
                                      host.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    AccessibleEdit box;
    ASSERT_TRUE(box.Subclass(edit));
    box.SetAccessibleName(u"Repeat");
    SetWindowTextW(edit, L"40");
    // A framework window without a role (the host itself) is left to the system's object.
    EXPECT_EQ(ClientObject(host.hwnd()).Role(), ROLE_SYSTEM_CLIENT);

    const std::vector<AccessibleElement> tree = AccessibleTree(host.hwnd());
    ASSERT_EQ(tree.size(), 3u);
    int unnamedButtons = 0;
    for (const AccessibleElement& e : tree) {
        if (e.window == edit) {
            EXPECT_EQ(e.role, ROLE_SYSTEM_TEXT);
            EXPECT_EQ(e.name, L"Repeat");
            EXPECT_EQ(e.value, L"40");
        }
        unnamedButtons += e.role == ROLE_SYSTEM_PUSHBUTTON && !e.hasName;
    }
    EXPECT_EQ(unnamedButtons, 1) << "the walk reports a button without a name as such";
}

TEST(AccessibleControls, AnObjectKeptAfterItsWindowIsGoneAnswersWithoutItsControl) {
    TestHost host;
    auto button = std::make_unique<CGDIBitmapBtn>();
    ASSERT_TRUE(button->Create(host.hwnd(), RECT{0, 0, 60, 20}));
    button->SetAccessibleName(u"Apply");
    ClientObject kept(button->hwnd());
    ASSERT_NE(kept.get(), nullptr);
    EXPECT_EQ(kept.Name(), L"Apply");
    button.reset();  // the window and its object are gone; the screen reader still holds this
    EXPECT_NE(kept.Name(), L"Apply");
    EXPECT_NE(kept.Role(), ROLE_SYSTEM_PUSHBUTTON);
}

// Focus and selection events of this process, as a screen reader in another process hears them.
struct HeardEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<HeardEvent> gHeard;
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                         DWORD) {
    gHeard.push_back({event, window, object, child});
}
class EventListener {
public:
    EventListener() {
        gHeard.clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, OnWinEvent,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventListener() { UnhookWinEvent(hook_); }
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;
    bool Heard(DWORD event, HWND window, LONG child) {
        Pump();
        for (const HeardEvent& e : gHeard) {
            if (e.event == event && e.window == window && e.object == OBJID_CLIENT &&
                e.child == child) {
                return true;
            }
        }
        return false;
    }
    void Forget() {
        Pump();
        gHeard.clear();
    }

private:
    HWINEVENTHOOK hook_ = nullptr;
};

TEST(AccessibleItems, ListRowsAreNamedItemsTheCurrentOneSelectedAndHeardAsItChanges) {
    TestHost host;
    CListBoxEx list;
    // Rows of 20 pixels in a list 50 high: the third row shows in part, a fourth would not.
    ASSERT_TRUE(list.Create(host.hwnd(), RECT{0, 0, 150, 50}, 30));
    list.SetAccessibleName(u"Macro list");
    for (const wchar_t* name : {L"Macro1", L"Copy paste", L"Burst"}) {
        list.AddItem(name, 0, 0, false);
    }
    SendMessageW(list.hwnd(), LB_SETCURSEL, 1, 0);
    Pump();

    // The walk a screen reader makes reaches the rows as simple elements of the list.
    std::vector<std::wstring> rows;
    for (const AccessibleElement& e : AccessibleTree(host.hwnd())) {
        if (e.role == ROLE_SYSTEM_LISTITEM) {
            EXPECT_EQ(e.window, list.hwnd());
            rows.push_back(e.name);
        }
    }
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Macro1", L"Copy paste", L"Burst"}));

    ClientObject reader(list.hwnd());
    IAccessible* object = reader.get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_LIST);
    EXPECT_EQ(reader.Name(), L"Macro list");
    EXPECT_EQ(reader.ChildCount(), 3);
    // Only the current row is selected, and it is focused only while the list has the focus.
    EXPECT_EQ(reader.Selection(), 2);
    EXPECT_NE(reader.State(2) & STATE_SYSTEM_SELECTED, 0);
    EXPECT_EQ(reader.State(1) & STATE_SYSTEM_SELECTED, 0);
    EXPECT_NE(reader.State(1) & STATE_SYSTEM_SELECTABLE, 0);
    EXPECT_EQ(reader.State(2) & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(reader.State(3) & STATE_SYSTEM_OFFSCREEN, 0);
    EventListener listener;
    SetFocus(list.hwnd());
    EXPECT_NE(reader.State(2) & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(reader.Focus(), 2);
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_FOCUS, list.hwnd(), 2))
        << "the list taking the focus is heard as its current row";

    // Ids that name no row are refused; a row is a simple element its list answers for.
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(ClientObject::Child(4), &text), E_INVALIDARG);
    EXPECT_EQ(object->get_accName(ClientObject::Child(-1), &text), E_INVALIDARG);
    EXPECT_EQ(reader.Role(4), -1);
    IDispatch* child = nullptr;
    EXPECT_EQ(object->get_accChild(ClientObject::Child(3), &child), S_FALSE);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(object->get_accChild(ClientObject::Child(4), &child), E_INVALIDARG);

    // A row lies where the list draws it, and a point over it is that row.
    long x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(object->accLocation(&x, &y, &width, &height, ClientObject::Child(2)), S_OK);
    RECT drawn{};
    SendMessageW(list.hwnd(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&drawn));
    MapWindowPoints(list.hwnd(), nullptr, reinterpret_cast<POINT*>(&drawn), 2);
    EXPECT_EQ(x, drawn.left);
    EXPECT_EQ(y, drawn.top);
    EXPECT_EQ(x + width, drawn.right);
    EXPECT_EQ(y + height, drawn.bottom);
    VARIANT hit;
    VariantInit(&hit);
    EXPECT_EQ(object->accHitTest(x + 5, y - height / 2, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 1);
    VariantClear(&hit);

    // Rows chosen by keys and by the program are heard as the focus and the selection.
    listener.Forget();
    SendMessageW(list.hwnd(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(SendMessageW(list.hwnd(), LB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_FOCUS, list.hwnd(), 1));
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_SELECTION, list.hwnd(), 1));
    // A row added later is counted, named and (being chosen) heard; scrolled back to the top,
    // it lies out of view.
    listener.Forget();
    list.AddItem(L"Rapid fire", 0, 0, false);
    EXPECT_EQ(reader.ChildCount(), 4);
    EXPECT_EQ(reader.Name(4), L"Rapid fire");
    EXPECT_EQ(reader.Selection(), 4);
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_SELECTION, list.hwnd(), 4));
    SendMessageW(list.hwnd(), LB_SETTOPINDEX, 0, 0);
    EXPECT_NE(reader.State(4) & STATE_SYSTEM_OFFSCREEN, 0);
    // Out of focus, a row chosen is selected but neither focused nor heard as the focus.
    SetFocus(host.hwnd());
    listener.Forget();
    SendMessageW(list.hwnd(), LB_SETCURSEL, 2, 0);
    EXPECT_EQ(reader.State(3) & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_SELECTED);
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_SELECTION, list.hwnd(), 3));
    EXPECT_FALSE(listener.Heard(EVENT_OBJECT_FOCUS, list.hwnd(), 3));
    // A hidden list's rows are out of sight too.
    ShowWindow(list.hwnd(), SW_HIDE);
    EXPECT_NE(reader.State(1) & STATE_SYSTEM_INVISIBLE, 0);
}

TEST(AccessibleItems, TheLanguageMenuStaysAMenuWhoseLitItemHasTheFocus) {
    TestHost host;
    auto* menu = new CMenuExA();
    if (!menu->Create(host.hwnd(), RECT{100, 100, 216, 387})) {
        delete menu;
        FAIL() << "menu not created";
    }
    menu->accName = L"Language";
    const HWND popup = menu->hwnd();
    ClientObject reader(popup);
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_MENUPOPUP);
    EXPECT_EQ(reader.Name(), L"Language");

    const std::vector<AccessibleElement> items = AccessibleTree(popup);
    ASSERT_EQ(items.size(), 12u);
    for (const AccessibleElement& e : items) {
        EXPECT_EQ(e.role, ROLE_SYSTEM_MENUITEM);
        EXPECT_TRUE(e.hasName);
        EXPECT_EQ(e.state & STATE_SYSTEM_FOCUSED, 0) << "nothing is lit yet";
    }
    EXPECT_EQ(items[1].name, L"English");

    // Two presses of Down light the second item: it has the focus and is heard as it lights,
    // while the popup itself is still read as the menu.
    EventListener listener;
    EXPECT_TRUE(menu->OnArrowKey(VK_DOWN));
    EXPECT_TRUE(menu->OnArrowKey(VK_DOWN));
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_FOCUS, popup, 2));
    EXPECT_NE(reader.State(2) & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(reader.State(1) & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(reader.Focus(), 2);
    EXPECT_EQ(reader.Name(2), L"English");
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_MENUPOPUP);
    EXPECT_EQ(reader.Name(), L"Language");
    // Up from the first wraps to the last.
    EXPECT_TRUE(menu->OnArrowKey(VK_UP));
    EXPECT_TRUE(menu->OnArrowKey(VK_UP));
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_FOCUS, popup, 12));
    EXPECT_EQ(reader.Focus(), 12);

    // The last item lies at the bottom of the popup; a thirteenth is refused.
    long x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(reader.get()->accLocation(&x, &y, &width, &height, ClientObject::Child(12)), S_OK);
    RECT window{};
    GetWindowRect(popup, &window);
    EXPECT_GT(height, 0);
    EXPECT_GE(x, window.left);
    EXPECT_LE(y + height, window.bottom);
    EXPECT_GT(y + height, window.bottom - height);
    BSTR text = nullptr;
    EXPECT_EQ(reader.get()->get_accName(ClientObject::Child(13), &text), E_INVALIDARG);
    EXPECT_EQ(reader.Role(13), -1);
    DestroyWindow(popup);
}

}  // namespace
}  // namespace q350::ui
