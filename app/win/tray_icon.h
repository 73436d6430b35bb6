#pragma once

// The program's icon in the notification area with its "Running" balloon, and its two-item menu.
// The icon comes back when Explorer restarts; an add the shell refused is tried again a few times,
// and when it never succeeds while the window is hidden the window is shown, so that the program
// never runs with no way back to it.
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string_view>
#include <thread>

#include "skin/win/framework/messages.h"

namespace q350::app {

inline constexpr UINT kCmdTrayConfig = 0x6000;
inline constexpr UINT kCmdTrayExit = 0x6001;
inline constexpr WORD kTrayConfigIcon = 138;
inline constexpr WORD kTrayExitIcon = 139;
// The window timer that tries a refused add again.
inline constexpr UINT_PTR kTimerTrayRetry = 24;
inline constexpr UINT kTrayRetryMs = 2000;
// Adds tried before the window is shown instead: the first and three more.
inline constexpr int kTrayAddTries = 4;

// The shell's notification-icon call, replaceable for tests.
class TrayShell {
public:
    virtual ~TrayShell() = default;
    // Shell_NotifyIconW; called from the adding thread as well as from the window's.
    virtual bool notify(DWORD message, NOTIFYICONDATAW& data) = 0;
};
TrayShell& SystemTrayShell();

class TrayIcon {
public:
    explicit TrayIcon(TrayShell& shell = SystemTrayShell()) : shell_(shell) {}
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon for window with the balloon. The shell answers only once it has put up the
    // balloon, so the request goes from a thread of its own and the caller goes on at once; the
    // answer comes back to the window as kMsgTrayAdded.
    void add(HWND window, HICON icon);
    // Removes the icon when it was added (after the add has been answered).
    void remove();
    bool added() const { return added_; }
    // The icon is in the notification area (the shell said so and it was not removed since).
    bool shown() const { return shown_; }
    // Every try failed: there is no icon to bring the window back.
    bool gaveUp() const;
    // The tip shown over the icon (cut to what the shell takes); kept for a later add too.
    void setTip(std::u16string_view tip);
    const NOTIFYICONDATAW& data() const { return data_; }

    // Called when every try failed while the window is hidden (it is to show the window).
    std::function<void()> onUnavailable;
    // Pause between tries; shorter in tests.
    UINT retryMs = kTrayRetryMs;

    // The window's messages for the icon: the add's answer, the retry timer and Explorer's
    // "TaskbarCreated". True when the message was the icon's.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp);

private:
    void WaitForAdd();
    // Sends the add from its thread; with the balloon only the first time.
    void StartAdd(bool balloon);
    void OnAddAnswered(bool ok);

    TrayShell& shell_;
    NOTIFYICONDATAW data_{};
    bool added_ = false;     // an add was asked for and the icon not removed since
    bool shown_ = false;
    bool asking_ = false;    // an add is on its way and its answer has not arrived
    bool askAgain_ = false;  // Explorer restarted while it was on its way
    int failures_ = 0;
    UINT taskbarCreated_ = 0;
    std::thread adding_;
};

// Shows the owner-drawn tray menu at the pointer and returns the chosen command (0 for none).
UINT TrackTrayMenu(HWND owner);

}  // namespace q350::app
