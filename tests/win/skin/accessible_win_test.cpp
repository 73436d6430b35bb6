// What the framework's controls tell a screen reader through their client objects: names, roles
// and states that follow the controls, values of sliders, what is left to the system, and an
// object that outlives its window.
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
#include "skin/win/png_h_slider.h"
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

    long Role() const { return Number(&IAccessible::get_accRole); }
    long State() const { return Number(&IAccessible::get_accState); }
    std::wstring Name() const { return Text(&IAccessible::get_accName); }
    std::wstring Value() const { return Text(&IAccessible::get_accValue); }

private:
    static VARIANT Self() {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        return self;
    }
    long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, VARIANT*)) const {
        VARIANT out;
        VariantInit(&out);
        if (object_ == nullptr || FAILED((object_->*question)(Self(), &out)) || out.vt != VT_I4) {
            return -1;
        }
        return out.lVal;
    }
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*question)(VARIANT, BSTR*)) const {
        BSTR text = nullptr;
        if (object_ == nullptr || (object_->*question)(Self(), &text) != S_OK || text == nullptr) {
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

}  // namespace
}  // namespace q350::ui
