// watcher_cpu [SECONDS]: the foreground watcher alone, as the main window runs it while it sits
// hidden in the tray: a hidden window's thread pumps messages with the watcher started for the
// given time (600 s by default) and prints the process's CPU time (user and kernel) spent in that
// period, the time per minute and how many windows in front the watcher reported.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "app/win/foreground_watcher.h"

namespace {

constexpr double kDefaultSeconds = 600.0;

double CpuSeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return 0.0;
    }
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;  // 100 ns units
}

}  // namespace

extern "C" int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    const double seconds = argc >= 2 ? _wtof(argv[1]) : kDefaultSeconds;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: watcher_cpu [SECONDS]\n");
        return 2;
    }
    // The window that stands for the main window in the tray: created, never shown.
    const HWND hidden = CreateWindowExW(0, L"STATIC", L"watcher_cpu", WS_POPUP, 0, 0, 10, 10,
                                        nullptr, nullptr, nullptr, nullptr);
    if (hidden == nullptr) {
        std::fprintf(stderr, "watcher_cpu: no window\n");
        return 1;
    }
    unsigned long reports = 0;
    q350::app::ForegroundWatcher watcher;
    const double before = CpuSeconds();
    const ULONGLONG start = GetTickCount64();
    if (!watcher.Start([&](const q350::app::ForegroundProgram&) { ++reports; })) {
        std::fprintf(stderr, "watcher_cpu: the watcher did not start\n");
        return 1;
    }
    const ULONGLONG until = start + static_cast<ULONGLONG>(seconds * 1000.0);
    MSG msg;
    for (ULONGLONG now = start; now < until; now = GetTickCount64()) {
        const DWORD wait = static_cast<DWORD>(until - now);
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_OBJECT_0) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
        }
    }
    const double used = CpuSeconds() - before;
    const double elapsed = static_cast<double>(GetTickCount64() - start) / 1000.0;
    const bool hooked = watcher.hooked();
    watcher.Stop();
    DestroyWindow(hidden);
    std::printf("watcher: %.0f s watched (hook %s), %lu windows reported\n", elapsed,
                hooked ? "on" : "off", reports);
    std::printf("watcher: CPU time %.3f s in all, %.4f s per minute, %.3f s per 10 minutes\n",
                used, used * 60.0 / elapsed, used * 600.0 / elapsed);
    return 0;
}
