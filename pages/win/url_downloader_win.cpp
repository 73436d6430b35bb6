/*
 * Downloads a URL into a temporary ".part" file on a detached worker thread while a modal progress
 * dialog on the UI thread polls the progress. Both threads share one Transfer through a
 * shared_ptr, guarded by its mutex. Fetch publishes the byte counts as it writes, Work marks the
 * end and the result, and the dialog's timer feeds those values to a TransferWatch until the state
 * leaves Running. download then renames the part file onto the target on success, or marks the
 * transfer abandoned. Whichever thread sees the other side finished deletes the part file, so it
 * is removed exactly once.
 */
#include "pages/win/url_downloader_win.h"

#include <wininet.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/win/kernel_handle.h"
#include "base/win/module.h"
#include "pages/transfer_watch.h"
#include "skin/win/info_dlg.h"
#include "skin/win/progress_dlg.h"
#include "skin/win/skin_ids.h"

namespace q350::pages {

namespace {

// No answer of the update server is anywhere near this; a server sending more is refused.
constexpr std::uint64_t kMaxDownloadBytes = std::uint64_t{256} << 20;
// Timer id and period of the dialog's polling of the shared transfer state.
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchTimerMs = 200;
constexpr int kCancelId = 1001;
// Cancel button in the dialog's client coordinates: 65 wide and 20 high, starting at (230, 58).
constexpr RECT kCancelRect{230, 58, 295, 78};

// WinINet, loaded at the first download.
struct Internet {
    decltype(&InternetOpenW) open = nullptr;
    decltype(&InternetSetOptionW) setOption = nullptr;
    decltype(&InternetOpenUrlW) openUrl = nullptr;
    decltype(&HttpQueryInfoW) query = nullptr;
    decltype(&InternetQueryDataAvailable) available = nullptr;
    decltype(&InternetReadFile) read = nullptr;
    decltype(&InternetCloseHandle) close = nullptr;
    bool ready() const { return open && setOption && openUrl && query && available && read && close; }
};

// Resolves the seven WinINet entry points once, on the first call; the static is initialised
// thread-safely. A missing entry stays null, so ready() is false and Fetch fails instead of
// calling through a null pointer.
const Internet& TheInternet() {
    static const Internet api = [] {
        Internet a;
        constexpr const wchar_t* dll = L"wininet.dll";
        a.open = win::SystemProc<decltype(&InternetOpenW)>(dll, "InternetOpenW");
        a.setOption = win::SystemProc<decltype(&InternetSetOptionW)>(dll, "InternetSetOptionW");
        a.openUrl = win::SystemProc<decltype(&InternetOpenUrlW)>(dll, "InternetOpenUrlW");
        a.query = win::SystemProc<decltype(&HttpQueryInfoW)>(dll, "HttpQueryInfoW");
        a.available = win::SystemProc<decltype(&InternetQueryDataAvailable)>(
            dll, "InternetQueryDataAvailable");
        a.read = win::SystemProc<decltype(&InternetReadFile)>(dll, "InternetReadFile");
        a.close = win::SystemProc<decltype(&InternetCloseHandle)>(dll, "InternetCloseHandle");
        return a;
    }();
    return api;
}

// Owns one HINTERNET and closes it at scope exit; copying is deleted so a handle is never closed
// twice. In Fetch the request is declared after the session, so the request is closed first.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET h) : h_(h) {}
    ~InternetHandle() {
        if (h_) {
            TheInternet().close(h_);
        }
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return h_; }

private:
    HINTERNET h_;
};

// What the worker and the UI thread share.
struct Transfer {
    std::mutex lock;
    // Bytes written to the part file so far, published after each chunk.
    std::uint64_t bytes = 0;
    // Announced Content-Length, or 0 when the server sent none.
    std::uint64_t total = 0;
    // Set once by Work after Fetch returns, whatever the outcome.
    bool ended = false;
    bool complete = false;
    bool abandoned = false;  // the UI thread gave up: the worker stops and cleans up
    // Temporary file the worker writes; it is renamed onto the target only after a complete
    // transfer.
    std::filesystem::path part;
};

void RemoveQuietly(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

bool Abandoned(Transfer& t) {
    std::lock_guard<std::mutex> hold(t.lock);
    return t.abandoned;
}

// Streams the response body into t.part and returns true only for a 200 answer whose body matches
// any announced length. It returns false on every failure and when the UI abandons the transfer;
// the file is left for Work to delete.
bool Fetch(Transfer& t, const std::wstring& url) {
    const Internet& api = TheInternet();
    if (!api.ready()) {
        return false;
    }
    InternetHandle session(
        api.open(L"Q350Config", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session.get()) {
        return false;
    }
    // The same limit applies to connecting, sending and receiving, so a stalled server ends the
    // read with an error.
    DWORD timeout = kTransferStallMs;
    for (DWORD option : {DWORD{INTERNET_OPTION_CONNECT_TIMEOUT}, DWORD{INTERNET_OPTION_SEND_TIMEOUT},
                         DWORD{INTERNET_OPTION_RECEIVE_TIMEOUT}}) {
        api.setOption(session.get(), option, &timeout, sizeof(timeout));
    }
    // Every request bypasses the cache both ways, follows no redirection, sends no cookies and
    // never shows WinINet dialogs.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                        INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_AUTO_REDIRECT |
                        INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
    InternetHandle request(api.openUrl(session.get(), url.c_str(), nullptr, 0, flags, 0));
    if (!request.get()) {
        return false;
    }
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!api.query(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                   nullptr) ||
        status != 200) {
        return false;  // errors, and redirections too: only the address asked for is followed
    }
    DWORD length = 0;
    size = sizeof(length);
    // A missing length header leaves total at 0, which means unknown to the end check and to the
    // progress display.
    if (api.query(request.get(), HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length,
                  &size, nullptr)) {
        std::lock_guard<std::mutex> hold(t.lock);
        t.total = length;
    }
    // CREATE_ALWAYS truncates any leftover file of that name; share mode 0 keeps other openers out
    // while writing.
    win::KernelHandle file(CreateFileW(t.part.wstring().c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    std::uint64_t bytes = 0;
    for (;;) {
        if (Abandoned(t)) {
            return false;
        }
        // Only what has arrived is read, so that a slow server's every byte is seen (and a
        // transfer given up stops) at once; a full buffer would wait for the whole of it.
        DWORD ready = 0;
        if (!api.available(request.get(), &ready, 0, 0)) {
            return false;
        }
        if (Abandoned(t)) {
            return false;
        }
        // With nothing buffered, one byte is requested, so the read blocks only until data arrives
        // or the body ends. Example: ready 100000 gives want 65536.
        const DWORD want =
            ready == 0 ? 1 : std::min<DWORD>(ready, static_cast<DWORD>(buffer.size()));
        DWORD got = 0;
        if (!api.read(request.get(), buffer.data(), want, &got)) {
            return false;
        }
        if (got == 0) {
            break;
        }
        DWORD written = 0;
        // Bytes are counted before the write, so a chunk that would pass the 256 MiB limit is
        // refused unwritten.
        bytes += got;
        if (bytes > kMaxDownloadBytes ||
            !WriteFile(file.get(), buffer.data(), got, &written, nullptr) || written != got) {
            return false;
        }
        std::lock_guard<std::mutex> hold(t.lock);
        t.bytes = bytes;
    }
    // An announced length that did not arrive is a broken transfer.
    std::lock_guard<std::mutex> hold(t.lock);
    // Example: total 1000 but the connection ended at 900 bytes gives false; total 0 accepts any
    // length.
    return t.total == 0 || bytes == t.total;
}

// Takes the shared_ptr by value, so the Transfer outlives download() when the worker is still
// running after the dialog has closed.
void Work(std::shared_ptr<Transfer> t, std::wstring url) {
    const bool complete = Fetch(*t, url);
    std::lock_guard<std::mutex> hold(t->lock);
    t->ended = true;
    t->complete = complete;
    // This runs under the lock that download() takes to set abandoned, so exactly one of the two
    // threads deletes the part file.
    if (t->abandoned || !complete) {
        RemoveQuietly(t->part);
    }
}

// The skinned progress dialog with a Cancel button, watching the transfer.
class CDownloadDlg final : public ui::CProgressDlg {
public:
    explicit CDownloadDlg(std::shared_ptr<Transfer> transfer)
        : transfer_(std::move(transfer)), watch_(GetTickCount64()) {}
    TransferState state() const { return state_; }

protected:
    // Adds the Cancel button with the dialog's own font and starts the polling timer.
    bool OnInitDialog() override {
        const bool focus = CProgressDlg::OnInitDialog();
        const wchar_t* text = ui::SkinChinese() ? L"\x53D6\x6D88" : L"Cancel";
        cancel_ = CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  kCancelRect.left, kCancelRect.top,
                                  kCancelRect.right - kCancelRect.left,
                                  kCancelRect.bottom - kCancelRect.top, hwnd_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)),
                                  GetModuleHandleW(nullptr), nullptr);
        SendMessageW(cancel_, WM_SETFONT, SendMessageW(hwnd_, WM_GETFONT, 0, 0), FALSE);
        SetTimer(hwnd_, kWatchTimer, kWatchTimerMs, nullptr);
        return focus;
    }

    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == WM_TIMER && wp == kWatchTimer) {
            Watch();
            return true;
        }
        if (msg == WM_COMMAND && LOWORD(wp) == kCancelId) {
            // Watch runs at once after cancelling, so the cancel is checked without waiting for
            // the next tick.
            watch_.cancel();
            Watch();
            return true;
        }
        if (msg == WM_DESTROY) {
            KillTimer(hwnd_, kWatchTimer);
        }
        return CProgressDlg::OnMessage(msg, wp, lp, result);
    }

private:
    // The counters are copied into the watch under the lock; the check and the window messages run
    // outside it. The progress message is sent only when the percentage changes. Leaving Running
    // stops the timer and ends the dialog with IDOK for Done, otherwise IDCANCEL.
    void Watch() {
        const std::uint64_t now = GetTickCount64();
        {
            std::lock_guard<std::mutex> hold(transfer_->lock);
            watch_.received(now, transfer_->bytes, transfer_->total);
            if (transfer_->ended) {
                watch_.finished(transfer_->complete);
            }
        }
        state_ = watch_.check(now);
        const int percent = watch_.percent();
        if (percent != lastPosition()) {
            SendMessageW(hwnd_, kMsgProgress, static_cast<WPARAM>(percent), 0);
        }
        if (state_ != TransferState::Running) {
            KillTimer(hwnd_, kWatchTimer);
            End(state_ == TransferState::Done ? IDOK : IDCANCEL);
        }
    }

    std::shared_ptr<Transfer> transfer_;
    TransferWatch watch_;
    TransferState state_ = TransferState::Running;
    HWND cancel_ = nullptr;
};

}  // namespace

bool WinUrlDownloader::download(const std::u16string& address,
                                const std::filesystem::path& target) {
    auto transfer = std::make_shared<Transfer>();
    transfer->part = target;
    // The tick count makes the part name unique per call, e.g. "setup.bin" becomes
    // "setup.bin.part123456".
    transfer->part += L".part" + std::to_wstring(GetTickCount64());
    std::wstring url(address.begin(), address.end());
    try {
        // Failing to start the thread throws std::system_error; nothing has been written yet, so
        // returning false leaves no file.
        std::thread(Work, transfer, std::move(url)).detach();
    } catch (const std::system_error&) {
        return false;
    }
    CDownloadDlg dialog(transfer);
    const INT_PTR ended = dialog.DoModal(owner_);
    const TransferState state = dialog.state();
    OutputDebugStringW((L"download: " + std::to_wstring(static_cast<int>(state)) + L" " +
                        std::wstring(address.begin(), address.end()) + L"\n")
                           .c_str());

    // Holding the lock keeps Work from ending between the check of complete and the setting of
    // abandoned.
    std::lock_guard<std::mutex> hold(transfer->lock);
    if (ended == IDOK && state == TransferState::Done && transfer->complete) {
        std::error_code ec;
        std::filesystem::rename(transfer->part, target, ec);
        if (!ec) {
            return true;
        }
        // A failed rename still removes the finished part file.
        RemoveQuietly(transfer->part);
        return false;
    }
    // Given up (or the dialog could not run): the worker, still running or not, leaves nothing.
    transfer->abandoned = true;
    if (transfer->ended) {
        RemoveQuietly(transfer->part);
    }
    return false;
}

}  // namespace q350::pages
