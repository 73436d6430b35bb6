// e2e_reader: reads a running program's window from another process the way a screen reader does,
// through Active Accessibility (the program's objects come marshalled across the processes).
//
//   e2e_reader TITLE
//
// Prints every element shown (not invisible) under the window's client area, one per line as
// "ROLE<TAB>STATE<TAB>NAME<TAB>VALUE" (role and state in hexadecimal), then the summary
// "interactive N unnamed M generic K focused F": interactive elements, those of them without a
// name, windows of the program read as a bare client area or window, and the name of the focused
// element. Exit status 0 when the window was read, 1 when it is not there or cannot be read.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

#include "tests/win/skin/accessible_walk.h"

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

}  // namespace

extern "C" int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_reader TITLE\n");
        return 2;
    }
    const HWND top = FindWindowW(nullptr, argv[1]);
    if (top == nullptr || !IsWindowVisible(top)) {
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int result = 1;
    {
        const auto elements = q350::test::AccessibleTree(top);
        int interactive = 0;
        int unnamed = 0;
        int generic = 0;
        std::wstring focused;
        for (const auto& e : elements) {
            if ((e.state & STATE_SYSTEM_INVISIBLE) != 0) {
                continue;
            }
            std::printf("%lx\t%lx\t%s\t%s\n", e.role, e.state, Utf8(e.name).c_str(),
                        Utf8(e.value).c_str());
            if (q350::test::IsInteractiveRole(e.role)) {
                ++interactive;
                unnamed += e.hasName ? 0 : 1;
            }
            if (e.role == ROLE_SYSTEM_CLIENT || e.role == ROLE_SYSTEM_WINDOW) {
                ++generic;
            }
            if ((e.state & STATE_SYSTEM_FOCUSED) != 0) {
                focused = e.name;
            }
        }
        std::printf("interactive %d unnamed %d generic %d focused %s\n", interactive, unnamed,
                    generic, Utf8(focused).c_str());
        result = elements.empty() ? 1 : 0;
    }
    CoUninitialize();
    return result;
}
