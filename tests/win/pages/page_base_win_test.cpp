// The page base under Wine: clicks go to the control's own handler and only unhandled ones to the
// page, hints of the pointer reach the main window in order, and the dialog keys of held windows
// are dropped for the window and its children but not for edit boxes or anyone else.
#include "pages/win/page_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/win/gdi_bitmap_btn.h"
#include "tests/win/pages/page_test_host.h"

namespace q350::pages {
namespace {

using test::Pump;

// Stands in for the main window: keeps the hints it hears.
class HintSink : public ui::Window {
public:
    bool Make() {
        static const bool registered = ui::RegisterWindowClass(L"Q350TestHintSink", 0, nullptr,
                                                               nullptr);
        return registered && Create(L"Q350TestHintSink", L"", WS_POPUP, 0, RECT{0, 0, 10, 10},
                                    nullptr, 0);
    }
    std::vector<int> hints;

protected:
    bool OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT&) override {
        if (msg == kMsgHint) {
            hints.push_back(static_cast<int>(lp));
            return true;
        }
        return false;
    }
};

class HostWithMain : public test::RecordingHost {
public:
    HWND mainWindow() const override { return main; }
    HWND main = nullptr;
};

// A page with a button that carries its handler, one that does not, and an edit box.
class TestPage : public CPageBase {
public:
    using CPageBase::CPageBase;
    ui::CGDIBitmapBtn handled;
    ui::CGDIBitmapBtn plain;
    HWND edit = nullptr;
    int clicks = 0;
    std::vector<HWND> commands;  // WM_COMMAND the page itself heard

protected:
    bool OnInitDialog() override {
        handled.Create(hwnd_, RECT{0, 0, 20, 20});
        plain.Create(hwnd_, RECT{30, 0, 50, 20});
        handled.onClick = [this] { ++clicks; };
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 60, 0, 40, 20, hwnd_,
                               nullptr, nullptr, nullptr);
        return true;
    }
    bool OnPageMessage(UINT msg, WPARAM, LPARAM lp, LRESULT&) override {
        if (msg == WM_COMMAND) {
            commands.push_back(reinterpret_cast<HWND>(lp));
        }
        return false;
    }
    std::vector<int> HintsFor(POINT p) const override {
        if (p.x < 100) {
            return {7, 9};
        }
        return {};
    }
};

class PageBaseWin : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        ASSERT_TRUE(sink_.Make());
        host_.main = sink_.hwnd();
        ASSERT_TRUE(page_.Create(parent_, RECT{0, 0, 200, 100}));
    }
    void TearDown() override {
        page_.Destroy();
        sink_.Destroy();
        DestroyWindow(parent_);
    }
    static void Click(HWND from, HWND to) {
        SendMessageW(to, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(from));
    }

    HWND parent_ = nullptr;
    HintSink sink_;
    HostWithMain host_;
    TestPage page_{host_};
};

TEST_F(PageBaseWin, AClickRunsTheControlsHandlerAndOnlyOneWithoutReachesThePage) {
    Click(page_.handled.hwnd(), page_.hwnd());
    EXPECT_EQ(page_.clicks, 1);
    EXPECT_TRUE(page_.commands.empty());
    Click(page_.plain.hwnd(), page_.hwnd());
    EXPECT_EQ(page_.clicks, 1);
    ASSERT_EQ(page_.commands.size(), 1u);
    EXPECT_EQ(page_.commands[0], page_.plain.hwnd());
    // Other notifications of a control with a handler still reach the page.
    SendMessageW(page_.hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(page_.handled.hwnd()));
    EXPECT_EQ(page_.clicks, 1);
    EXPECT_EQ(page_.commands.size(), 2u);
}

TEST_F(PageBaseWin, HintsUnderThePointerReachTheMainWindowInOrder) {
    SendMessageW(page_.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    SendMessageW(page_.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 10));
    Pump();
    EXPECT_EQ(sink_.hints, (std::vector<int>{7, 9}));
}

TEST_F(PageBaseWin, DialogKeysOfAHeldPageAreDroppedExceptInEditBoxes) {
    auto drops = [](HWND to, UINT message, WPARAM key) {
        MSG m{};
        m.hwnd = to;
        m.message = message;
        m.wParam = key;
        return DialogKeys::Drops(m);
    };
    for (WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE, VK_F1}) {
        EXPECT_TRUE(drops(page_.hwnd(), WM_KEYDOWN, key)) << key;
        EXPECT_TRUE(drops(page_.handled.hwnd(), WM_KEYUP, key)) << key;
        EXPECT_FALSE(drops(page_.edit, WM_KEYDOWN, key)) << key;
        EXPECT_FALSE(drops(parent_, WM_KEYDOWN, key)) << key;  // not held: the page's parent
    }
    EXPECT_FALSE(drops(page_.hwnd(), WM_KEYDOWN, VK_TAB));
    EXPECT_FALSE(drops(page_.hwnd(), WM_CHAR, L' '));

    // A panel of its own holds its keys as long as it lives; the page's hold is not disturbed.
    const HWND panel = CreateWindowExW(0, L"STATIC", L"panel", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    {
        DialogKeys keys;
        keys.Hold(panel);
        EXPECT_TRUE(drops(panel, WM_KEYDOWN, VK_ESCAPE));
    }
    EXPECT_FALSE(drops(panel, WM_KEYDOWN, VK_ESCAPE));
    EXPECT_TRUE(drops(page_.hwnd(), WM_KEYDOWN, VK_ESCAPE));
    DestroyWindow(panel);

    // A destroyed page holds nothing any more.
    const HWND gone = page_.hwnd();
    page_.Destroy();
    EXPECT_FALSE(drops(gone, WM_KEYDOWN, VK_RETURN));
}

}  // namespace
}  // namespace q350::pages
