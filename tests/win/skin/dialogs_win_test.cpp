// The message box's results and countdown, the progress dialog and the DPI indicator.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/language_table.h"
#include "skin/win/dpi_progress_dlg.h"
#include "skin/win/info_dlg.h"
#include "skin/win/progress_dlg.h"
#include "skin/win/skin_ids.h"
#include "test_host.h"

namespace q350::ui {
namespace {

// A message box that clicks one of its own buttons (or closes) as soon as it is up, and records
// the OK captions it shows.
class ScriptedInfo : public CInfoDlg {
public:
    enum class Action { None, Ok, Cancel, Cross, Close };
    ScriptedInfo(Action a, Clock* clock) : CInfoDlg(clock), action_(a) {}
    std::vector<std::wstring> captions;
    POINT place{};

protected:
    // The base dialog is set up first, so the buttons exist and the box has been placed before its
    // caption and position are read. The click is posted rather than sent, so it runs inside
    // DoModal's loop once initialisation has returned.
    bool OnInitDialog() override {
        const bool r = CInfoDlg::OnInitDialog();
        // This first caption is taken before any timer has fired, so it is the one the box starts
        // with.
        captions.push_back(okButton.text());
        RECT wr{};
        GetWindowRect(hwnd(), &wr);
        place = {wr.left, wr.top};
        HWND target = nullptr;
        switch (action_) {
            case Action::Ok:
                target = okButton.hwnd();
                break;
            case Action::Cancel:
                target = cancelButton.hwnd();
                break;
            case Action::Cross:
                target = closeButton.hwnd();
                break;
            case Action::Close:
                // Closing is posted like the clicks, so the box handles WM_CLOSE only after
                // OnInitDialog returns.
                PostMessageW(hwnd(), WM_CLOSE, 0, 0);
                break;
            case Action::None:
                break;
        }
        // BN_CLICKED is 0, so wParam gives neither an id nor a code to tell the buttons apart.
        // Only the button handle in lParam does.
        if (target)
            PostMessageW(hwnd(), WM_COMMAND, BN_CLICKED, reinterpret_cast<LPARAM>(target));
        return r;
    }
    // The caption is read after the base has handled the timer, so each entry is the text that
    // tick has just set.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        const bool handled = CInfoDlg::OnMessage(msg, wp, lp, result);
        if (msg == WM_TIMER)
            captions.push_back(okButton.text());
        return handled;
    }

private:
    Action action_;
};

// A fresh FakeClock for each run keeps one run's recorded sleeps out of the next.
INT_PTR RunBox(ScriptedInfo::Action a, int question) {
    FakeClock clock;
    ScriptedInfo box(a, &clock);
    box.message = L"Message";
    box.questionForm = question;
    return box.DoModal(nullptr);
}

// Only the OK button gives 1. Cancel, the close button and WM_CLOSE all give 2, whether
// questionForm is 1 or 0.
TEST(InfoDlgWin, OnlyOkGivesOne) {
    using A = ScriptedInfo::Action;
    EXPECT_EQ(RunBox(A::Ok, 1), 1);
    EXPECT_EQ(RunBox(A::Cancel, 1), 2);
    EXPECT_EQ(RunBox(A::Cross, 1), 2);
    EXPECT_EQ(RunBox(A::Close, 1), 2);
    EXPECT_EQ(RunBox(A::Ok, 0), 1);
    EXPECT_EQ(RunBox(A::Cross, 0), 2);
}

TEST(InfoDlgWin, ButtonsSpeakTheLanguageThatTheProgramChose) {
    // The language choice sets only the program's own flag; the box reads that one.
    for (const int chinese : {1, 0}) {
        // chineseFlag is shared program state. The loop ends on 0, which leaves the English
        // captions for the tests that follow.
        lang::TheLanguage().chineseFlag = chinese;
        FakeClock clock;
        ScriptedInfo box(ScriptedInfo::Action::Ok, &clock);
        box.message = L"Message";
        box.questionForm = 1;
        EXPECT_EQ(box.DoModal(nullptr), 1);
        ASSERT_FALSE(box.captions.empty());
        EXPECT_EQ(box.captions.front(), chinese ? L"\x786E\x5B9A" : L"OK");
        EXPECT_EQ(box.cancelButton.text(), chinese ? L"\x53D6\x6D88" : L"Cancel");
    }
}

TEST(InfoDlgWin, AutoCloseCountsDownAtTheBottomRightAndEndsWithTwo) {
    FakeClock clock;
    ScriptedInfo box(ScriptedInfo::Action::None, &clock);
    box.message = L"The mouse cannot be found";
    box.autoClose = 1;
    EXPECT_EQ(box.DoModal(nullptr), 2);
    // There are six captions: the starting one, with its "s", and then one for each tick from 4
    // down to 0.
    const std::vector<std::wstring> expected = {L"OK (5s)", L"OK (4)", L"OK (3)",
                                                L"OK (2)",  L"OK (1)", L"OK (0)"};
    EXPECT_EQ(box.captions, expected);
    // The box is placed from the full-screen client size. For example, a width of 1920 puts its
    // left edge at 1920 - 330 - 10 = 1580.
    EXPECT_EQ(box.place.x, GetSystemMetrics(SM_CXFULLSCREEN) - 330 - 10);
    EXPECT_EQ(box.place.y, GetSystemMetrics(SM_CYFULLSCREEN) - 160);
    // Every tick pauses 500 ms; the closing tick 100 ms more.
    EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>{500, 500, 500, 500, 500, 100}));
}

// The three positions and the WM_CLOSE are all posted, so they are handled in that order and the
// dialog closes only after the last position.
class ScriptedProgress : public CProgressDlg {
public:
    std::vector<int> positions;

protected:
    bool OnInitDialog() override {
        const bool r = CProgressDlg::OnInitDialog();
        // 101 is one step past the top of the bar's range.
        for (WPARAM p : {40u, 100u, 101u})
            PostMessageW(hwnd(), kMsgProgress, p, 0);
        PostMessageW(hwnd(), WM_CLOSE, 0, 0);
        return r;
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        const bool handled = CProgressDlg::OnMessage(msg, wp, lp, result);
        if (msg == kMsgProgress)
            positions.push_back(bar().pos);
        return handled;
    }
};

TEST(ProgressDlgWin, PositionAbove100ResetsTheBar) {
    ScriptedProgress dlg;
    dlg.DoModal(nullptr);
    // 40 and 100 are shown as they are, while 101 puts the bar back to 0. lastPosition still keeps
    // the 101 that was asked for.
    EXPECT_EQ(dlg.positions, (std::vector<int>{40, 100, 0}));
    EXPECT_EQ(dlg.lastPosition(), 101);
}

TEST(DpiIndicatorWin, OutOfRangeValuesShowTheMinimum) {
    test::TestHost host;
    CUpLayeredDlg layered;
    ASSERT_TRUE(layered.Create(host.hwnd()));
    EXPECT_EQ(layered.anchor.x, GetSystemMetrics(SM_CXFULLSCREEN) - 360);
    CDpiProgressDlg dpi;
    ASSERT_TRUE(dpi.Create(layered.hwnd()));
    dpi.minimum = 1;
    dpi.maximum = 82;
    // With the bar running from x = 4 to x = 324, the fill edge is 324 at the maximum (82) and 4
    // at the minimum (1).
    const int bar[4] = {4, 36, 324, 85};
    std::copy(bar, bar + 4, dpi.barRect);
    // 82 equals the maximum, so it is in range and the handler returns 1.
    EXPECT_EQ(SendMessageW(dpi.hwnd(), kMsgProgress, 82, 0), 1);
    EXPECT_EQ(dpi.FillEdge(), 324);
    // 83 is above the maximum, so the value drops to the minimum of 1. The 0 sent below is under
    // the minimum and gives 1 as well.
    SendMessageW(dpi.hwnd(), kMsgProgress, 83, 0);
    EXPECT_EQ(dpi.value, 1);
    EXPECT_EQ(dpi.FillEdge(), 4);
    SendMessageW(dpi.hwnd(), kMsgProgress, 0, 0);
    EXPECT_EQ(dpi.value, 1);
    EXPECT_TRUE(GetWindowLongPtrW(dpi.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    wchar_t title[32] = {};
    GetWindowTextW(dpi.hwnd(), title, 32);
    EXPECT_STREQ(title, L"ProgressDlg.");
    // The indicator was created with the layered window as its parent, so it is destroyed first.
    dpi.Destroy();
    layered.Destroy();
}

}  // namespace
}  // namespace q350::ui
