/*
 * Runs the process. It sets up a COM apartment and the common controls, then returns at once,
 * after waking the other copy, when another copy holds the named mutex. Otherwise it starts GDI+,
 * finds the program folder, loads the English texts and the keyboard-hook library, and runs the
 * main window's message loop until the window is gone. The apartment and the GDI+ session are
 * locals of Run, so they are torn down in reverse order once the loop returns.
 */
#include "app/win/q350_config_app.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/startup.h"
#include "app/win/q350_config_dlg.h"
#include "base/utf.h"
#include "config/win/registry_settings_store.h"
#include "lang/language_table.h"
#include "lang/win/shared_xml_reader.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/framework/keyboard.h"
#include "skin/win/images.h"

namespace q350::app {

namespace {
constexpr DWORD kAllControlClasses = 0xFF;
constexpr wchar_t kEnglishFile[] = L"Language\\en.xml";

// The UI thread is a single-threaded COM apartment for as long as the program runs: a screen
// reader in another process gets the controls' accessible objects marshalled from it, and the
// shell's file dialogs and program starts expect one.
class ComApartment {
public:
    ComApartment()
        : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (ok_) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool ok_;
};
}  // namespace

bool CQ350ConfigApp::AnotherCopyRuns() {
    mutex_ = CreateMutexW(nullptr, FALSE, kInstanceMutex);
    // CreateMutexW opens the existing mutex when another copy made it and reports this through
    // GetLastError, so the check must follow the call directly. The handle stays open so that
    // later copies see it too.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    if (HWND first = FindWindowW(nullptr, kMainWindowTitle)) {
        PostMessageW(first, kMsgTray, 0, kWakeFirstCopyCode);
    }
    return true;
}

bool CQ350ConfigApp::FindProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result equal to MAX_PATH means the path was cut off, so it is refused just like a failure.
    if (n == 0 || n >= MAX_PATH) {
        return false;
    }
    const std::u16string folder =
        ProgramFolderFromExePath(std::u16string_view(reinterpret_cast<const char16_t*>(path), n));
    folder_.assign(folder.begin(), folder.end());
    ui::SetProgramFolder(folder_);
    return !folder_.empty();
}

int CQ350ConfigApp::Run() {
    const ComApartment apartment;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = kAllControlClasses;
    InitCommonControlsEx(&controls);

    if (AnotherCopyRuns()) {
        return 0;
    }
    ui::GdiplusSession gdiplus;
    if (!FindProgramFolder()) {
        return 0;
    }
    const std::wstring english = folder_ + kEnglishFile;
    lang::TheLanguage().table.load(lang::TheXmlReader(),
                                   PathFromUtf16(std::u16string(english.begin(), english.end())));
    keyCapture_.load();
    return RunMainWindow();
}

int CQ350ConfigApp::RunMainWindow() {
    RegistrySettingsStore store;
    auto window = std::make_unique<CQ350ConfigDlg>(folder_, store);
    window->setKeyCapture(&keyCapture_);
    if (window->Create()) {
        RunMainLoop(window->hwnd());
    }
    window.reset();
    return 0;
}

void RunMainLoop(HWND mainWindow) {
    MSG msg;
    // The loop ends when the window is destroyed, or when GetMessageW returns 0 on WM_QUIT or -1
    // on an error.
    while (IsWindow(mainWindow) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Keys that the framework handled or that are filtered never reach TranslateMessage, so no
        // character messages are made from them.
        if (ui::HandleKeyboard(msg) || IsFilteredKey(msg.message, msg.wParam)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace q350::app
