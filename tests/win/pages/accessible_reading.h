#pragma once

// What the accessibility walks of the pages and popups share: the program's language files loaded
// as the language menu loads them, and a reading of a window's accessible tree that lists every
// fault a screen reader user would meet (a control without a name, a window of the program read
// as a bare client area or window).
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lang/language_table.h"
#include "lang/win/shared_xml_reader.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/framework/window.h"
#include "skin/win/images.h"
#include "tests/win/skin/accessible_walk.h"

namespace q350::pages::test {

using q350::test::AccessibleElement;
using q350::test::AccessibleTree;
using q350::test::IsInteractiveRole;

enum class Language { English, Chinese };

// Loads a language file of the program into the process's table, as the language menu does.
inline bool UseLanguage(Language language) {
    const std::wstring file =
        ui::ProgramFolder() + (language == Language::Chinese ? L"Language\\sc.xml"
                                                             : L"Language\\en.xml");
    lang::LanguageState& state = lang::TheLanguage();
    state.chineseFlag = language == Language::Chinese ? 1 : 0;
    return state.table.load(lang::TheXmlReader(), std::filesystem::path(file));
}

// What the walk found under a window.
struct Reading {
    std::vector<AccessibleElement> elements;
    int interactive = 0;
    std::vector<std::wstring> faults;

    // The first element of a role with that name, or null.
    const AccessibleElement* find(long role, const std::wstring& name) const {
        for (const AccessibleElement& e : elements) {
            if (e.role == role && e.name == name) {
                return &e;
            }
        }
        return nullptr;
    }
    // Elements of a role (visible ones only when visibleOnly), and of those the ones in state.
    int count(long role, long state = 0, bool visibleOnly = false) const {
        int n = 0;
        for (const AccessibleElement& e : elements) {
            const bool shown = (e.state & STATE_SYSTEM_INVISIBLE) == 0;
            n += e.role == role && (e.state & state) == state && (shown || !visibleOnly) ? 1 : 0;
        }
        return n;
    }
};

inline std::wstring Describe(const AccessibleElement& e) {
    wchar_t cls[64] = {};
    GetClassNameW(e.window, cls, 64);
    RECT r{};
    GetWindowRect(e.window, &r);
    return std::wstring(cls) + L" at " + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) +
           L" role " + std::to_wstring(e.role) + L" name \"" + e.name + L"\"";
}

// Walks a window: every visible window of the framework under it must have a role other than the
// bare client area or window, and every visible control a person acts on must be named.
inline Reading Read(HWND window) {
    Reading reading;
    reading.elements = AccessibleTree(window);
    for (const AccessibleElement& e : reading.elements) {
        if ((e.state & STATE_SYSTEM_INVISIBLE) != 0) {
            continue;
        }
        const bool framework = ui::Window::FromHandle(e.window) != nullptr && e.window != window;
        if (framework && (e.role == ROLE_SYSTEM_CLIENT || e.role == ROLE_SYSTEM_WINDOW)) {
            reading.faults.push_back(L"bare client area: " + Describe(e));
        }
        if (IsInteractiveRole(e.role)) {
            ++reading.interactive;
            if (!e.hasName) {
                reading.faults.push_back(L"no name: " + Describe(e));
            }
        }
    }
    return reading;
}

inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        out += c < 128 ? static_cast<char>(c) : '?';
    }
    return out;
}

inline std::string Faults(const Reading& reading) {
    std::string text;
    for (const std::wstring& f : reading.faults) {
        text += Narrow(f) + "\n";
    }
    return text;
}

// The tests' program: the skins and language files of programFolder, GDI+ for the pictures and
// COM for the accessible objects.
inline int RunWalkTests(int argc, char** argv, const wchar_t* programFolder) {
    ui::SetProgramFolder(programFolder);
    ui::GdiplusSession gdiplus;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}

}  // namespace q350::pages::test
