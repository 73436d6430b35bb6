// The tray icon under Wine: its record, its add on a thread of its own, and what happens when the
// shell refuses it or Explorer starts again (a shell that refuses on demand stands in for it).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <mutex>
#include <vector>

#include "app/win/tray_icon.h"

namespace q350::app {
namespace {

TEST(TrayIcon, RecordCarriesTheMessageTipAndBalloon) {
    TrayIcon tray;
    HWND window =
        CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    tray.add(window, LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    const NOTIFYICONDATAW& d = tray.data();
    EXPECT_EQ(d.uFlags, 23u);
    EXPECT_EQ(d.uCallbackMessage, 1132u);
    EXPECT_EQ(d.uID, 0u);
    EXPECT_STREQ(d.szTip, L"Quorv Q350 Mouse Driver");
    EXPECT_STREQ(d.szInfoTitle, L"Running");
    EXPECT_STREQ(d.szInfo, L"Quorv Q350 Mouse Driver");
    EXPECT_EQ(d.uTimeout, 5000u);
    tray.remove();
    EXPECT_FALSE(tray.added());
    tray.remove();  // a second removal does nothing
    DestroyWindow(window);
}

// Whether the shell holds an icon for the window (only an icon that is there can be changed).
bool ShellHasIcon(HWND window) {
    NOTIFYICONDATAW probe{};
    probe.cbSize = sizeof(probe);
    probe.hWnd = window;
    probe.uID = 0;
    probe.uFlags = NIF_TIP;
    wcscpy(probe.szTip, L"probe");
    return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

TEST(TrayIcon, TheIconComesAndAnImmediateRemovalIsNotOvertakenByTheAdd) {
    HWND window = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                nullptr);
    const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
    {
        TrayIcon tray;
        tray.add(window, icon);
        const ULONGLONG deadline = GetTickCount64() + 5000;
        while (!ShellHasIcon(window) && GetTickCount64() < deadline) {
            Sleep(20);
        }
        ASSERT_TRUE(ShellHasIcon(window)) << "the icon never arrived";
        tray.remove();
        EXPECT_FALSE(ShellHasIcon(window));
    }
    for (int round = 0; round < 5; ++round) {
        TrayIcon tray;
        tray.add(window, icon);
        tray.remove();  // right away: it waits for the add, so nothing stays behind
        EXPECT_FALSE(ShellHasIcon(window)) << round;
    }
    {
        TrayIcon tray;  // going away while its add may still be on its way
        tray.add(window, icon);
    }
    NOTIFYICONDATAW left{};
    left.cbSize = sizeof(left);
    left.hWnd = window;
    Shell_NotifyIconW(NIM_DELETE, &left);
    DestroyWindow(window);
}

// A shell that takes or refuses adds as the test says and remembers every call.
class FakeShell final : public TrayShell {
public:
    bool notify(DWORD message, NOTIFYICONDATAW& data) override {
        std::lock_guard<std::mutex> hold(mutex_);
        calls_.push_back({message, data.uFlags});
        if (message != NIM_ADD) {
            return true;
        }
        if (refuseNext > 0) {
            --refuseNext;
            return false;
        }
        return true;
    }
    // The adds so far, with their flags.
    std::vector<UINT> adds() {
        std::lock_guard<std::mutex> hold(mutex_);
        std::vector<UINT> flags;
        for (const auto& [message, f] : calls_) {
            if (message == NIM_ADD) {
                flags.push_back(f);
            }
        }
        return flags;
    }
    std::atomic<int> refuseNext{0};

private:
    std::mutex mutex_;
    std::vector<std::pair<DWORD, UINT>> calls_;
};

TrayIcon* g_tray = nullptr;

LRESULT CALLBACK TrayOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_tray != nullptr && g_tray->OnMessage(msg, wp, lp)) {
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// A hidden top-level window whose messages go to the tray icon under test, as the main window's do.
class TrayOwner : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TrayOwnerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Q350TrayOwnerTest";
        RegisterClassW(&wc);
        window = CreateWindowW(wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        g_tray = &tray;
        tray.retryMs = 20;
        tray.onUnavailable = [this] {
            ++unavailable;
            ShowWindow(window, SW_SHOW);
        };
    }
    void TearDown() override {
        tray.remove();
        g_tray = nullptr;
        DestroyWindow(window);
    }
    // Runs the window's messages until done() holds or 5 s have gone by.
    template <typename Done>
    bool pumpUntil(Done done) {
        const ULONGLONG deadline = GetTickCount64() + 5000;
        while (!done() && GetTickCount64() < deadline) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&m);
            }
            Sleep(5);
        }
        return done();
    }
    // Runs the window's messages for a while, for what must not happen.
    void pumpFor(DWORD ms) {
        const ULONGLONG end = GetTickCount64() + ms;
        pumpUntil([&] { return GetTickCount64() >= end; });
    }

    FakeShell shell;
    TrayIcon tray{shell};
    HWND window = nullptr;
    int unavailable = 0;
    const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
};

TEST_F(TrayOwner, TheIconComesBackWhenExplorerStartsAgain) {
    tray.add(window, icon);
    ASSERT_TRUE(pumpUntil([&] { return tray.shown(); }));
    ASSERT_EQ(shell.adds().size(), 1u);
    EXPECT_NE(shell.adds()[0] & NIF_INFO, 0u);  // "Running" once, at the start
    SendMessageW(window, taskbarCreated, 0, 0);
    EXPECT_FALSE(tray.shown());
    ASSERT_TRUE(pumpUntil([&] { return tray.shown(); }));
    ASSERT_EQ(shell.adds().size(), 2u);
    EXPECT_EQ(shell.adds()[1] & NIF_INFO, 0u);
    EXPECT_NE(shell.adds()[1] & NIF_ICON, 0u);
    // A restart while an add is on its way: the icon is added once more after it.
    SendMessageW(window, taskbarCreated, 0, 0);
    SendMessageW(window, taskbarCreated, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return tray.shown(); }));
    pumpFor(100);
    EXPECT_EQ(shell.adds().size(), 4u);
    // Once removed, a restart adds nothing.
    tray.remove();
    SendMessageW(window, taskbarCreated, 0, 0);
    pumpFor(100);
    EXPECT_EQ(shell.adds().size(), 4u);
    EXPECT_EQ(unavailable, 0);
}

TEST_F(TrayOwner, ARefusedAddIsTriedAgainAndAtLastTheHiddenWindowShows) {
    shell.refuseNext = 2;
    tray.add(window, icon);
    ASSERT_TRUE(pumpUntil([&] { return tray.shown(); }));
    EXPECT_EQ(shell.adds().size(), 3u);
    EXPECT_EQ(unavailable, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    tray.remove();

    // The shell never takes it: after the last try the window shows instead of staying hidden.
    shell.refuseNext = 1000;
    tray.add(window, icon);
    ASSERT_TRUE(pumpUntil([&] { return unavailable > 0; }));
    pumpFor(150);
    EXPECT_EQ(unavailable, 1);
    EXPECT_EQ(shell.adds().size(), 3u + kTrayAddTries);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(tray.gaveUp());
    // Explorer comes later after all: the icon is there, and hiding works again.
    shell.refuseNext = 0;
    SendMessageW(window, taskbarCreated, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return tray.shown(); }));
    EXPECT_FALSE(tray.gaveUp());
}

TEST_F(TrayOwner, AVisibleWindowIsLeftAsItIsWhenTheIconCannotCome) {
    ShowWindow(window, SW_SHOW);
    shell.refuseNext = 1000;
    tray.add(window, icon);
    ASSERT_TRUE(pumpUntil([&] { return tray.gaveUp(); }));
    EXPECT_EQ(unavailable, 0);
}

}  // namespace
}  // namespace q350::app
