// Keyboard use of the skinned windows with real controls: the Tab order over a window whose
// controls are made out of order, what Space, Enter and the arrows do to the focused control, the
// keys a hook takes, the window's own keys, focus announcements, modal dialogs and the focus mark.
#include "skin/win/framework/keyboard.h"

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "skin/looks.h"
#include "skin/win/bitmap_edit.h"
#include "skin/win/framework/messages.h"
#include "skin/win/gdi_bitmap_btn.h"
#include "skin/win/images.h"
#include "skin/win/png_h_slider.h"
#include "test_host.h"

namespace q350::ui {
namespace {

using test::Pump;
using test::TestHost;

// Shift and Ctrl as HandleKeyboard reads them (the thread's key state).
void HoldKeys(bool shift, bool ctrl) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
}

// A key press at the focused window (or at window when nothing has the focus); true when the
// keyboard took it.
bool Press(UINT key, bool shift = false, bool ctrl = false, HWND window = nullptr) {
    HoldKeys(shift, ctrl);
    MSG m{};
    m.hwnd = window ? window : GetFocus();
    m.message = WM_KEYDOWN;
    m.wParam = key;
    m.lParam = 1;
    const bool taken = HandleKeyboard(m);
    HoldKeys(false, false);
    Pump();
    return taken;
}

// A top-level window that hears its own keys and its controls' focus.
class KeyHost : public TestHost {
public:
    int escapes = 0;
    std::vector<bool> ctrlTabs;  // backward or not
    std::vector<HWND> focused;
    bool OnEscapeKey() override {
        ++escapes;
        return true;
    }
    bool OnCtrlTab(bool backward) override {
        ctrlTabs.push_back(backward);
        return true;
    }
    void OnControlFocused(HWND control) override { focused.push_back(control); }
};

class UnavailableButton : public CGDIBitmapBtn {
public:
    long AccessibleState() const override { return STATE_SYSTEM_UNAVAILABLE; }
};

// Rows of a settings page, made in scrambled order: push button, (hidden), check box / slider,
// (disabled), push button / three radio buttons in a panel, (unavailable) / number box.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterWindowClass(L"Q350KeyTestPanel", 0, nullptr,
                            static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ASSERT_TRUE(box.Create(host.hwnd(), RECT{10, 160, 80, 180}, 5));
        ASSERT_TRUE(panel.Create(L"Q350KeyTestPanel", L"", WS_CHILD | WS_VISIBLE, 0,
                                 RECT{10, 110, 310, 140}, host.hwnd(), 0));
        for (int i : {2, 0, 1}) {
            ASSERT_TRUE(radios[i].Create(panel.hwnd(), RECT{i * 100, 0, i * 100 + 60, 20}));
            radios[i].accRole = ROLE_SYSTEM_RADIOBUTTON;
            radios[i].checkMode = 1;
            radios[i].onClick = [this, i] { choice = i; };
        }
        ASSERT_TRUE(unavailable.Create(host.hwnd(), RECT{400, 110, 460, 130}));
        ASSERT_TRUE(second.Create(host.hwnd(), RECT{300, 60, 360, 90}));
        ASSERT_TRUE(disabled.Create(host.hwnd(), RECT{200, 62, 260, 82}));
        EnableWindow(disabled.hwnd(), FALSE);
        ASSERT_TRUE(check.Create(host.hwnd(), RECT{200, 12, 260, 38}));
        check.checkMode = 1;
        check.toggleOnClick = 1;
        check.onClick = [this] { ++checkClicks; };
        ASSERT_TRUE(slider.Init(SkinPath(L"Slider.png"), host.hwnd(), 7, RECT{10, 60, 147, 90}));
        slider.min = slider.thumb().min = 0;
        slider.max = slider.thumb().max = 9;
        slider.travel = RECT{10, 60, 147, 90};
        ASSERT_TRUE(hidden.Create(host.hwnd(), RECT{100, 10, 160, 40}));
        ShowWindow(hidden.hwnd(), SW_HIDE);
        ASSERT_TRUE(first.Create(host.hwnd(), RECT{10, 10, 76, 40}));
        first.SetText(L"First");
        first.onClick = [this] { ++firstClicks; };
        SetForegroundWindow(host.hwnd());
        SetFocus(host.hwnd());
        Pump();
        host.log.clear();
        host.focused.clear();
    }
    void TearDown() override {
        SetKeysTakenByHook(false);
        ShowFocusMarks(false);
        HoldKeys(false, false);
    }

    KeyHost host;
    CBitmapEdit box;
    Window panel;
    CGDIBitmapBtn radios[3];
    UnavailableButton unavailable;
    CGDIBitmapBtn second, disabled, check, hidden, first;
    CPngHSliderBar slider;
    int choice = -1, checkClicks = 0, firstClicks = 0;
};

// Focus events of this process as a screen reader receives them.
std::vector<HWND> gFocusEvents;
void CALLBACK OnFocusEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                           DWORD) {
    if (event == EVENT_OBJECT_FOCUS && object == OBJID_CLIENT && child == CHILDID_SELF) {
        gFocusEvents.push_back(window);
    }
}

TEST_F(KeyboardTest, TabVisitsTheUsableControlsInReadingOrderAndWrapsBothWays) {
    const std::vector<HWND> expected{first.hwnd(),     check.hwnd(),     slider.hwnd(),
                                     second.hwnd(),    radios[0].hwnd(), radios[1].hwnd(),
                                     radios[2].hwnd(), box.hwnd(),       first.hwnd()};
    gFocusEvents.clear();
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocusEvent,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    std::vector<HWND> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(Press(VK_TAB));
        visited.push_back(GetFocus());
    }
    Pump();
    UnhookWinEvent(hook);
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(FocusMarksShown());
    // Each step told the window which control it reached, and a screen reader heard of it.
    EXPECT_EQ(host.focused, expected);
    for (HWND reached : expected) {
        EXPECT_NE(std::find(gFocusEvents.begin(), gFocusEvents.end(), reached), gFocusEvents.end());
    }
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), box.hwnd());
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), radios[2].hwnd());
    // A stop that becomes hidden drops out of the order.
    ShowWindow(radios[1].hwnd(), SW_HIDE);
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), radios[0].hwnd());
}

TEST_F(KeyboardTest, SpaceAndEnterClickButtonsOnceButLeaveNumberBoxesAndSlidersAlone) {
    SetFocus(first.hwnd());
    EXPECT_TRUE(Press(VK_SPACE));
    EXPECT_EQ(firstClicks, 1);
    EXPECT_TRUE(Press(VK_RETURN));
    EXPECT_EQ(firstClicks, 2);
    SetFocus(check.hwnd());
    EXPECT_TRUE(Press(VK_SPACE));
    EXPECT_EQ(check.checkState, 1);
    EXPECT_TRUE(Press(VK_RETURN));
    EXPECT_EQ(check.checkState, 0);
    EXPECT_EQ(checkClicks, 2);
    EXPECT_EQ(GetCapture(), nullptr);  // the press a click makes leaves no capture behind
    // The number box types its keys itself.
    SetFocus(box.hwnd());
    EXPECT_FALSE(Press(VK_SPACE));
    EXPECT_FALSE(Press(VK_RETURN));
    EXPECT_FALSE(Press(VK_LEFT));
    SetFocus(slider.hwnd());
    EXPECT_FALSE(Press(VK_SPACE));
    EXPECT_EQ(firstClicks, 2);
    EXPECT_EQ(checkClicks, 2);
}

TEST_F(KeyboardTest, ArrowsMoveTheSliderAndReportEachNewValue) {
    slider.thumb().SetPos(4);
    SetFocus(slider.hwnd());
    EXPECT_TRUE(Press(VK_RIGHT));
    EXPECT_TRUE(Press(VK_DOWN));
    EXPECT_TRUE(Press(VK_DOWN));
    EXPECT_TRUE(Press(VK_END));
    EXPECT_TRUE(Press(VK_END));  // already there: nothing to report
    EXPECT_TRUE(Press(VK_HOME));
    const auto reports = host.Of(kMsgSliderPos);
    std::vector<WPARAM> values;
    for (const auto& r : reports) {
        values.push_back(r.wp);
        EXPECT_EQ(r.lp, 7);
    }
    EXPECT_EQ(values, (std::vector<WPARAM>{5, 4, 3, 9, 0}));
    EXPECT_EQ(slider.thumb().pos(), 0);
    // A slider that takes no input is no stop and its keys stay with the window.
    slider.disabledInput = 1;
    EXPECT_FALSE(Press(VK_RIGHT));
    EXPECT_EQ(slider.thumb().pos(), 0);
}

TEST_F(KeyboardTest, ArrowsMoveFocusAndChoiceInsideTheRadioGroupOnly) {
    SetFocus(radios[0].hwnd());
    std::vector<int> choices;
    for (UINT key : {VK_RIGHT, VK_DOWN, VK_RIGHT, VK_LEFT}) {
        EXPECT_TRUE(Press(key));
        choices.push_back(choice);
        EXPECT_EQ(GetFocus(), radios[choice].hwnd());
    }
    EXPECT_EQ(choices, (std::vector<int>{1, 2, 0, 2}));
    // A push button's arrows are not a radio group's.
    SetFocus(second.hwnd());
    EXPECT_FALSE(Press(VK_RIGHT));
    EXPECT_EQ(GetFocus(), second.hwnd());
}

TEST_F(KeyboardTest, EscapeAndCtrlTabAreTheWindowsUnlessAHookTakesTheKeys) {
    SetFocus(check.hwnd());
    EXPECT_TRUE(Press(VK_ESCAPE));
    EXPECT_TRUE(Press(VK_TAB, false, true));
    EXPECT_TRUE(Press(VK_TAB, true, true));
    EXPECT_EQ(host.escapes, 1);
    EXPECT_EQ(host.ctrlTabs, (std::vector<bool>{false, true}));
    EXPECT_EQ(GetFocus(), check.hwnd());
    EXPECT_EQ(check.checkState, 0);
    // While the hook takes the keys, only a control made for it is left by Tab.
    SetKeysTakenByHook(true);
    SetFocus(first.hwnd());
    EXPECT_FALSE(Press(VK_TAB));
    EXPECT_FALSE(Press(VK_SPACE));
    EXPECT_FALSE(Press(VK_ESCAPE));
    EXPECT_EQ(GetFocus(), first.hwnd());
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(host.escapes, 1);
    second.tabLeavesHook = true;
    SetFocus(second.hwnd());
    EXPECT_FALSE(Press(VK_TAB, false, true));  // Ctrl+Tab still the hook's
    EXPECT_EQ(host.ctrlTabs.size(), 2u);
    EXPECT_TRUE(Press(VK_TAB));
    EXPECT_EQ(GetFocus(), radios[0].hwnd());
    SetFocus(second.hwnd());
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), slider.hwnd());
    // Once the hook stops, every key is the keyboard's again.
    SetKeysTakenByHook(false);
    SetFocus(first.hwnd());
    EXPECT_TRUE(Press(VK_TAB));
    EXPECT_EQ(GetFocus(), check.hwnd());
}

// A modal popup of three buttons made right to left that takes two steps once it is up.
class Popup : public Dialog {
public:
    Popup() : Dialog(Template{}) {}
    CGDIBitmapBtn buttons[3];
    HWND made[3] = {};  // the buttons' windows, gone with the popup
    HWND focusAtStart = nullptr, focusAfterTab = nullptr;
    bool OnEscapeKey() override {
        End(42);
        return true;
    }

protected:
    bool OnInitDialog() override {
        SetWindowPos(hwnd_, nullptr, 100, 100, 300, 100, SWP_NOZORDER);
        for (int i : {2, 1, 0}) {
            buttons[i].Create(hwnd_, RECT{10 + i * 90, 20, 80 + i * 90, 50});
            made[i] = buttons[i].hwnd();
        }
        StartTimer(1, 30);
        return true;
    }
    bool OnMessage(UINT msg, WPARAM, LPARAM, LRESULT&) override {
        if (msg != WM_TIMER) {
            return false;
        }
        // The keys come through the dialog's own message loop.
        switch (++ticks_) {
            case 1:
                focusAtStart = GetFocus();
                PostMessageW(GetFocus() ? GetFocus() : hwnd_, WM_KEYDOWN, VK_TAB, 1);
                break;
            case 2:
                focusAfterTab = GetFocus();
                PostMessageW(GetFocus() ? GetFocus() : hwnd_, WM_KEYDOWN, VK_ESCAPE, 1);
                break;
            case 20:
                End(-7);  // the keys went nowhere
                break;
            default:
                break;
        }
        return true;
    }

private:
    int ticks_ = 0;
};

TEST_F(KeyboardTest, APopupStartsAtItsFirstControlAndGivesTheFocusBack) {
    SetFocus(second.hwnd());
    Popup popup;
    EXPECT_EQ(popup.DoModal(host.hwnd()), 42);  // Escape reached the popup through its loop
    EXPECT_EQ(popup.focusAtStart, popup.made[0]);
    EXPECT_EQ(popup.focusAfterTab, popup.made[1]);
    Pump();
    EXPECT_EQ(GetFocus(), second.hwnd());
}

// How many pixels of the outermost ring of window's client area have the colour.
int RingPixels(HWND window, skin::Colour colour) {
    RECT r{};
    GetClientRect(window, &r);
    WindowDc dc(window);
    int n = 0;
    auto at = [&](int x, int y) { n += GetPixel(dc.get(), x, y) == colour ? 1 : 0; };
    for (int x = 0; x < r.right; ++x) {
        at(x, 0);
        at(x, r.bottom - 1);
    }
    for (int y = 1; y < r.bottom - 1; ++y) {
        at(0, y);
        at(r.right - 1, y);
    }
    return n;
}

TEST_F(KeyboardTest, TheFocusMarkFollowsTheFocusOnceTheKeyboardIsUsed) {
    const int ring = 2 * (66 + 30) - 4;  // the first button is 66 by 30
    SetFocus(first.hwnd());
    RedrawWindow(first.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(RingPixels(first.hwnd(), skin::kAccentBlue), 0);  // a pointer user sees none
    ShowFocusMarks(true);
    Pump();
    UpdateWindow(first.hwnd());
    EXPECT_EQ(RingPixels(first.hwnd(), skin::kAccentBlue), ring);
    EXPECT_TRUE(Press(VK_TAB));
    UpdateWindow(first.hwnd());
    UpdateWindow(check.hwnd());
    EXPECT_EQ(RingPixels(first.hwnd(), skin::kAccentBlue), 0);
    RECT c{};
    GetClientRect(check.hwnd(), &c);
    EXPECT_EQ(RingPixels(check.hwnd(), skin::kAccentBlue), 2 * (c.right + c.bottom) - 4);
}

}  // namespace
}  // namespace q350::ui
