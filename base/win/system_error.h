#pragma once

// A failed system call as one line: the operation and the system's own words for its error code,
// "WriteFile: (0x0000001F) A device attached to the system is not functioning."
#include <windows.h>

#include <cstdio>
#include <string>

namespace q350::win {

inline std::string SystemErrorText(const char* operation, DWORD code) {
    char head[32];
    std::snprintf(head, sizeof head, ": (0x%08lX)", static_cast<unsigned long>(code));
    std::string line = std::string(operation) + head;
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n != 0 && text != nullptr) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0,
                                              nullptr, nullptr);
        std::string words(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
        if (bytes > 0) {
            WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), words.data(), bytes,
                                nullptr, nullptr);
        }
        // The system's texts end with a line break.
        while (!words.empty() && (words.back() == '\n' || words.back() == '\r' ||
                                  words.back() == ' ')) {
            words.pop_back();
        }
        line += " " + words;
    }
    LocalFree(text);
    return line;
}

// The same for the calling thread's last error.
inline std::string LastErrorText(const char* operation) {
    return SystemErrorText(operation, GetLastError());
}

}  // namespace q350::win
