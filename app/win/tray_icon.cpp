/*
 * Keeps the notification-area icon alive from the window's thread. add() fills one NOTIFYICONDATAW
 * record and hands it to a short-lived thread, because the shell's add call only returns once the
 * balloon is up. That thread posts its result back as kMsgTrayAdded. OnMessage then turns the
 * result, the retry timer and Explorer's "TaskbarCreated" broadcast into new adds. The flags
 * added_, asking_, shown_ and askAgain_ and the failure count are touched only on the window's
 * thread, so the adding thread works on its own copy of the record.
 */
#include "app/win/tray_icon.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "skin/win/framework/window.h"
#include "skin/win/xp_menu.h"

namespace q350::app {

namespace {
// Message, icon, tip and balloon information.
constexpr UINT kTrayFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
// The four flag values 1, 2, 4 and 0x10 add up to 23.
static_assert(kTrayFlags == 23);
constexpr UINT kBalloonTimeoutMs = 5000;
constexpr wchar_t kTrayTip[] = L"Quorv Q350 Mouse Driver";
constexpr wchar_t kBalloonTitle[] = L"Running";
constexpr wchar_t kBalloonText[] = L"Quorv Q350 Mouse Driver";
}  // namespace

namespace {
class ShellNotify final : public TrayShell {
public:
    bool notify(DWORD message, NOTIFYICONDATAW& data) override {
        return Shell_NotifyIconW(message, &data) != FALSE;
    }
};
}  // namespace

TrayShell& SystemTrayShell() {
    static ShellNotify shell;
    return shell;
}

void TrayIcon::add(HWND window, HICON icon) {
    // Starting from a zeroed record means the wcsncpy calls below, which copy at most size-1
    // characters, always leave a terminating zero.
    data_ = NOTIFYICONDATAW{};
    data_.cbSize = sizeof(NOTIFYICONDATAW);
    data_.hWnd = window;
    data_.uID = 0;
    data_.uFlags = kTrayFlags;
    data_.uCallbackMessage = kMsgTray;
    data_.hIcon = icon;
    wcsncpy(data_.szTip, kTrayTip, sizeof(data_.szTip) / sizeof(wchar_t) - 1);
    wcsncpy(data_.szInfoTitle, kBalloonTitle, sizeof(data_.szInfoTitle) / sizeof(wchar_t) - 1);
    wcsncpy(data_.szInfo, kBalloonText, sizeof(data_.szInfo) / sizeof(wchar_t) - 1);
    data_.dwInfoFlags = NIIF_INFO;
    data_.uTimeout = kBalloonTimeoutMs;
    // The id is registered once and kept, so OnMessage can recognise Explorer's restart broadcast.
    if (taskbarCreated_ == 0) {
        taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    }
    added_ = true;
    shown_ = false;
    failures_ = 0;
    StartAdd(true);
}

void TrayIcon::StartAdd(bool balloon) {
    // Joining the previous adding thread first keeps at most one add in flight and lets adding_ be
    // reassigned.
    WaitForAdd();
    // The thread gets a copy of the record, so later changes to data_ (for example setTip) never
    // race with it.
    NOTIFYICONDATAW record = data_;
    if (!balloon) {
        // Re-adds after an Explorer restart drop NIF_INFO, so the "Running" balloon is not shown
        // again.
        record.uFlags &= ~static_cast<UINT>(NIF_INFO);
    }
    asking_ = true;
    const HWND window = data_.hWnd;
    TrayShell& shell = shell_;
    adding_ = std::thread([&shell, window, record]() mutable {
        const bool ok = shell.notify(NIM_ADD, record);
        PostMessageW(window, kMsgTrayAdded, ok ? 1 : 0, 0);
    });
}

bool TrayIcon::OnMessage(UINT msg, WPARAM wp, LPARAM) {
    if (msg == kMsgTrayAdded) {
        OnAddAnswered(wp != 0);
        return true;
    }
    if (msg == WM_TIMER && wp == kTimerTrayRetry) {
        KillTimer(data_.hWnd, kTimerTrayRetry);
        // The timer may fire after a remove, while an add is pending or after a success; in each
        // of those cases it only stops itself.
        if (added_ && !asking_ && !shown_) {
            StartAdd(true);
        }
        return true;
    }
    if (taskbarCreated_ != 0 && msg == taskbarCreated_) {
        // Explorer started again: its notification area holds nothing of ours any more.
        if (added_) {
            shown_ = false;
            failures_ = 0;
            if (asking_) {
                askAgain_ = true;  // the add on its way may have gone to the old one
            } else {
                StartAdd(false);
            }
        }
        return true;
    }
    return false;
}

// Runs on the window's thread when kMsgTrayAdded arrives. With kTrayAddTries = 4, the 1st, 2nd and
// 3rd refusals each arm the retry timer. The 4th refusal leaves failures_ at 4 and ends the
// retries.
void TrayIcon::OnAddAnswered(bool ok) {
    asking_ = false;
    if (!added_) {
        return;  // removed meanwhile
    }
    // Explorer restarted while this answer was on its way, so the answer says nothing about the
    // new notification area and the add is sent again.
    if (askAgain_) {
        askAgain_ = false;
        StartAdd(false);
        return;
    }
    if (ok) {
        shown_ = true;
        failures_ = 0;
        return;
    }
    if (++failures_ < kTrayAddTries) {
        SetTimer(data_.hWnd, kTimerTrayRetry, retryMs, nullptr);
        return;
    }
    // No icon to come back through: a hidden window would leave the program out of reach.
    if (!IsWindowVisible(data_.hWnd) && onUnavailable) {
        onUnavailable();
    }
}

bool TrayIcon::gaveUp() const {
    return added_ && !shown_ && !asking_ && failures_ >= kTrayAddTries;
}

TrayIcon::~TrayIcon() {
    WaitForAdd();
}

void TrayIcon::WaitForAdd() {
    if (adding_.joinable()) {
        adding_.join();
    }
}

void TrayIcon::setTip(std::u16string_view tip) {
    // If szTip holds 128 characters, room is 127, and a 200-character tip keeps its first 127. The
    // zero fill supplies the terminator.
    const std::size_t room = sizeof(data_.szTip) / sizeof(wchar_t) - 1;
    const std::size_t n = tip.size() < room ? tip.size() : room;
    std::fill(std::begin(data_.szTip), std::end(data_.szTip), L'\0');
    std::copy(tip.begin(), tip.begin() + static_cast<std::ptrdiff_t>(n), data_.szTip);
    if (!added_) {
        return;
    }
    // A modify sent before the pending add is answered could reach the shell before the icon
    // exists.
    WaitForAdd();
    NOTIFYICONDATAW change = data_;
    change.uFlags = NIF_TIP;
    shell_.notify(NIM_MODIFY, change);
}

void TrayIcon::remove() {
    // Waiting first ensures the delete is not overtaken by an add still running. Any kMsgTrayAdded
    // still queued finds added_ false and is ignored.
    WaitForAdd();
    if (added_) {
        KillTimer(data_.hWnd, kTimerTrayRetry);
        shell_.notify(NIM_DELETE, data_);
        added_ = false;
        shown_ = false;
        askAgain_ = false;
    }
}

UINT TrackTrayMenu(HWND owner) {
    ui::XPMenuItem config{kTrayConfigIcon, kTrayConfigIcon, L"Config"};
    ui::XPMenuItem exitItem{kTrayExitIcon, kTrayExitIcon, L"Exit"};
    ui::CXPMenu menu;
    menu.AppendItem(kCmdTrayConfig, &config);
    menu.AppendItem(kCmdTrayExit, &exitItem);
    POINT p{};
    GetCursorPos(&p);
    // The owner is brought to the front before tracking so that a click elsewhere dismisses the
    // menu.
    SetForegroundWindow(owner);
    ui::ModalLoop loop;
    return menu.Track(owner, p);
}

}  // namespace q350::app
