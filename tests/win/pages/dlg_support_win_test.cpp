// The support page as a window: its restore and its firmware check ask the main window through
// the host, the restore only once the question was answered with OK, and the page posts nothing
// to the main window itself.
#include "pages/win/dlg_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "base/notifier.h"
#include "base/settings_store.h"
#include "page_test_host.h"

namespace q350::pages {
namespace {

constexpr wchar_t kInfoTitle[] = L"QuorvQ300InfoDlg";
constexpr POINT kInfoOk{211, 143};
constexpr POINT kInfoCancel{278, 143};

// The private messages that reach the main window; hover hints are the page's to send.
std::vector<UINT> gToMain;
LRESULT CALLBACK MainProbe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= WM_USER && msg != kMsgHint) {
        gToMain.push_back(msg);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The recording host, with a main window that notes what reaches it.
class SupportHost final : public test::RecordingHost {
public:
    SupportHost() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MainProbe;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SupportMainProbe";
        RegisterClassW(&wc);
        main_ = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    }
    ~SupportHost() override { DestroyWindow(main_); }
    HWND mainWindow() const override { return main_; }

private:
    HWND main_ = nullptr;
};

void PumpFor(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        test::Pump();
        Sleep(20);
    }
}

// Clicks the skinned button of a window at a point as the button reports a click.
bool Click(HWND window, POINT p) {
    const HWND control = ChildWindowFromPointEx(window, p, CWP_SKIPINVISIBLE);
    if (control == nullptr || control == window) {
        return false;
    }
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return true;
}

// Answers the next skinned question box with the button at the point, from inside its modal
// loop; a box without that button is closed after a few seconds so that the test goes on.
POINT gAnswer{};
int gAnswerTries = 0;
int gBoxesAnswered = 0;
void CALLBACK AnswerQuestion(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND box = FindWindowW(nullptr, kInfoTitle);
    if (box == nullptr || !IsWindowVisible(box)) {
        return;
    }
    if (Click(box, gAnswer)) {
        ++gBoxesAnswered;
        KillTimer(nullptr, id);
    } else if (++gAnswerTries > 30) {
        KillTimer(nullptr, id);
        ADD_FAILURE() << "the question box has no button at " << gAnswer.x << "," << gAnswer.y;
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }
}
void AnswerNextQuestion(POINT button) {
    gAnswer = button;
    gAnswerTries = 0;
    SetTimer(nullptr, 0, 100, AnswerQuestion);
}

POINT CentreOf(SupportButton button) {
    const auto& r = kSupportButtons[static_cast<std::size_t>(button)].rect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class SupportPageWin : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 0, 0, 960, 650,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        files_ = std::make_unique<ProfileFiles>(std::filesystem::path("Z:\\nonexistent"), store_,
                                                notifier_);
        page_ = std::make_unique<CDlgSupport>(host_, *files_, false);
        ASSERT_TRUE(page_->Create(parent_, RECT{17, 129, 942, 586}));
        page_->Show(true);
        test::Pump();
        gToMain.clear();
        gBoxesAnswered = 0;
    }
    void TearDown() override {
        page_.reset();
        DestroyWindow(parent_);
    }

    SupportHost host_;
    MemorySettingsStore store_;
    SilentNotifier notifier_;
    std::unique_ptr<ProfileFiles> files_;
    std::unique_ptr<CDlgSupport> page_;
    HWND parent_ = nullptr;
};

TEST_F(SupportPageWin, RestoreButtonAsksTheMainWindowOnlyAfterOk) {
    const POINT restore = CentreOf(SupportButton::RestoreDefaults);
    AnswerNextQuestion(kInfoCancel);
    ASSERT_TRUE(Click(page_->hwnd(), restore));
    PumpFor(600);
    EXPECT_EQ(gBoxesAnswered, 1);
    EXPECT_EQ(host_.restores, 0);

    AnswerNextQuestion(kInfoOk);
    ASSERT_TRUE(Click(page_->hwnd(), restore));
    PumpFor(600);
    EXPECT_EQ(gBoxesAnswered, 2);
    EXPECT_EQ(host_.restores, 1);

    // A download running: the window refuses, and the page adds nothing of its own.
    host_.restoreAccepted = false;
    AnswerNextQuestion(kInfoOk);
    ASSERT_TRUE(Click(page_->hwnd(), restore));
    PumpFor(600);
    EXPECT_EQ(gBoxesAnswered, 3);
    EXPECT_EQ(host_.restores, 2);
    EXPECT_EQ(FindWindowW(nullptr, kInfoTitle), nullptr);
    EXPECT_TRUE(gToMain.empty());
}

TEST_F(SupportPageWin, FirmwareCheckTakesTheMousesVersionFromTheMainWindow) {
    // No version known: the check stops before the server, without a message, and never starts
    // the flasher.
    EXPECT_FALSE(page_->CheckFirmwareUpdate());
    EXPECT_EQ(host_.firmwareQuestions, 1);
    EXPECT_EQ(host_.flasherStarts, 0);
    PumpFor(200);
    EXPECT_EQ(FindWindowW(nullptr, kInfoTitle), nullptr);
    EXPECT_EQ(host_.firmwareQuestions, 1);
    EXPECT_TRUE(gToMain.empty());
}

}  // namespace
}  // namespace q350::pages
