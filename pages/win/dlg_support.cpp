#include "pages/win/dlg_support.h"

#include <commdlg.h>
#include "skin/win/framework/gdiplus_include.h"
#include <shellapi.h>

#include <filesystem>

#include "base/utf.h"
#include "base/win/module.h"
#include "lang/win/shared_xml_reader.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::ToRect;
using ui::Wide;

namespace {

constexpr const wchar_t* kSheetFiles[] = {L"support_normal.bmp", L"support_over.bmp",
                                          L"support_down.bmp"};
constexpr wchar_t kVersionFont[] = L"MS Shell Dlg";
constexpr float kVersionFontSize = 12.0f;
constexpr Gdiplus::ARGB kVersionColour = 0xFFC1D2EE;
constexpr DWORD kPathChars = 1024;

// The maker's server; a build made for the tests may be pointed at another one. The shipped
// program has no such way in at all: neither the code nor the variable's name is in it.
std::u16string UpdateServer() {
#if defined(Q350_TRUST_TEST_KEY)
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"Q350_UPDATE_SERVER", buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        return {};
    }
    return std::u16string(buffer, buffer + n);
#else
    return {};
#endif
}

// The system's own text for what went wrong with a file.
std::wstring FileErrorText(FileError error) {
    const DWORD code = error == FileError::NotFound       ? ERROR_PATH_NOT_FOUND
                       : error == FileError::AccessDenied ? ERROR_ACCESS_DENIED
                                                          : ERROR_WRITE_FAULT;
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = n != 0 && text != nullptr ? std::wstring(text, n) : L"File error";
    LocalFree(text);
    return result;
}

// The profile file dialogs: no owner, the .cfg filter, no read-only box, the current folder kept.
bool AskForProfileFile(bool save, std::wstring& path) {
    wchar_t buffer[kPathChars] = {};
    const std::wstring filter = Wide(kProfileFileFilter);
    const std::wstring extension = Wide(kProfileFileExtension);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = kPathChars;
    ofn.lpstrDefExt = extension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    static const auto saveDialog =
        win::SystemProc<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto openDialog =
        win::SystemProc<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    const auto dialog = save ? saveDialog : openDialog;
    if (dialog == nullptr || !dialog(&ofn)) {
        return false;
    }
    path = buffer;
    return !path.empty();
}

}  // namespace

// What the update checks need from the system and the main window: the skinned message box, the
// shell, and through the host the flasher and the mouse's firmware version.
class CDlgSupport::Environment final : public UpdateEnvironment {
public:
    explicit Environment(CDlgSupport& page) : page_(page) {}

    void notify(UpdateMessage message) override { Show(message, 0); }
    bool ask(UpdateMessage message) override { return Show(message, 1) == 1; }
    void openAddress(const std::u16string& address) override {
        ShellExecuteW(nullptr, L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    }
    void startFlasher() override {
        // The main window gives up the mouse and learns how the flasher ended.
        page_.host_.startFlasher();
    }
    bool readMouseFirmware(std::uint32_t& version) override {
        return page_.host_.firmwareVersion(version);
    }

private:
    int Show(UpdateMessage message, int questionForm) {
        const std::wstring text = Wide(UpdateMessageText(message, page_.host_.chinese()));
        // Also to the debugger output, where the outcome of a check can be followed.
        OutputDebugStringW((L"support page: " + text + L"\n").c_str());
        return ui::ShowInfoBox(text, questionForm, page_.hwnd());
    }

    CDlgSupport& page_;
};

CDlgSupport::CDlgSupport(WinPageHost& host, ProfileFiles& files, bool chineseLayout)
    : CPageBase(host),
      files_(files),
      chineseLayout_(chineseLayout),
      updateXml_(UpdateXmlAddress(UpdateServer())),
      environment_(std::make_unique<Environment>(*this)) {}

CDlgSupport::~CDlgSupport() {
    Destroy();
}

void CDlgSupport::SetFirmwareText(std::wstring text) {
    firmwareText_ = std::move(text);
    if (hwnd_ != nullptr) {
        const RECT r{kFirmwareVersionBox.x, kFirmwareVersionBox.y,
                     kFirmwareVersionBox.x + kFirmwareVersionBox.width,
                     kFirmwareVersionBox.y + kFirmwareVersionBox.height};
        InvalidateRect(hwnd_, &r, FALSE);
    }
}

bool CDlgSupport::OnInitDialog() {
    LoadSheets();
    const HBITMAP n = sheets_[kNormal].get(), o = sheets_[kOver].get(), d = sheets_[kDown].get();
    for (const SupportButtonPlace& place : kSupportButtons) {
        ui::CGDIBitmapBtn& b = buttons_[static_cast<std::size_t>(place.button)];
        const RECT rect = ToRect(place.rect);
        b.Create(hwnd_, rect);
        b.SetSheetImages(n, o, d, n, rect);
        b.onClick = ClickOf(place.button);
    }
    // The buttons have cut their looks out of the sheets; painting needs the normal one only.
    sheets_[kOver].Reset();
    sheets_[kDown].Reset();
    NameControls();
    return true;
}

void CDlgSupport::NameControls() {
    for (const SupportButtonPlace& place : kSupportButtons) {
        buttons_[static_cast<std::size_t>(place.button)].SetAccessibleName(
            SupportButtonName(place.button));
    }
}

void CDlgSupport::LanguageChanged() {
    NameControls();
    CPageBase::LanguageChanged();
}

void CDlgSupport::LoadSheets() {
    LoadLayoutSheets(kSheetFiles, chineseLayout_, sheets_);
}

void CDlgSupport::PaintOver(HDC dc) {
    Gdiplus::Graphics g(dc);
    Gdiplus::FontFamily named(kVersionFont);
    const Gdiplus::FontFamily* family =
        named.IsAvailable() ? &named : Gdiplus::FontFamily::GenericSansSerif();
    Gdiplus::Font font(family, kVersionFontSize);
    Gdiplus::SolidBrush brush{Gdiplus::Color(kVersionColour)};
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    auto draw = [&](std::u16string_view text, const skin::Box& box) {
        const std::wstring wide = Wide(text);
        g.DrawString(
            wide.c_str(), static_cast<INT>(wide.size()), &font,
            Gdiplus::RectF(static_cast<Gdiplus::REAL>(box.x), static_cast<Gdiplus::REAL>(box.y),
                           static_cast<Gdiplus::REAL>(box.width),
                           static_cast<Gdiplus::REAL>(box.height)),
            &format, &brush);
    };
    draw(kSoftwareVersionText, kSoftwareVersionBox);
    const std::u16string firmware(firmwareText_.begin(), firmwareText_.end());
    draw(FirmwareVersionText(firmware), kFirmwareVersionBox);
}

UpdateChecker& CDlgSupport::Checker() {
    downloader_.setOwner(hwnd_);
    if (!checker_) {
        const std::wstring& folder = host_.programFolder();
        checker_ = std::make_unique<UpdateChecker>(
            *environment_, downloader_, lang::TheXmlReader(),
            PathFromUtf16(std::u16string(folder.begin(), folder.end())), updateXml_);
    }
    return *checker_;
}

bool CDlgSupport::CheckSoftwareUpdate() {
    return Checker().checkSoftware();
}

bool CDlgSupport::CheckFirmwareUpdate() {
    return Checker().checkFirmware();
}

void CDlgSupport::OpenWebSite() {
    ShellExecuteW(nullptr, L"open", Wide(kMakerWebSite).c_str(), nullptr, nullptr,
                  SW_SHOWMAXIMIZED);
}

void CDlgSupport::RestoreDefaults() {
    if (ui::ShowInfoBox(Wide(RestoreQuestion(host_.chinese())), 1, hwnd_) != 1) {
        return;
    }
    // Refused, with nothing changed, while a download runs.
    host_.restoreDefaults();
}

void CDlgSupport::ImportProfile() {
    std::wstring path;
    if (!AskForProfileFile(false, path)) {
        return;
    }
    // A file without the profile magic, or with settings out of range, is reported by the
    // profile files and changes nothing. The pages show the imported record when next
    // refreshed; Apply sends and saves it.
    files_.importProfile(std::filesystem::path(path));
}

void CDlgSupport::ExportProfile() {
    std::wstring path;
    if (!AskForProfileFile(true, path)) {
        return;
    }
    // The export is written completely or not at all: a failed write leaves no partial file.
    FileError error = FileError::None;
    if (!files_.exportProfile(std::filesystem::path(path), &error)) {
        MessageBoxW(hwnd_, FileErrorText(error).c_str(), L"Info", MB_OK);
    }
}

std::function<void()> CDlgSupport::ClickOf(SupportButton button) {
    switch (button) {
        case SupportButton::SoftwareUpdate:
            return [this] { CheckSoftwareUpdate(); };
        case SupportButton::FirmwareUpdate:
            return [this] { CheckFirmwareUpdate(); };
        case SupportButton::WebSite:
            return [this] { OpenWebSite(); };
        case SupportButton::RestoreDefaults:
            return [this] { RestoreDefaults(); };
        case SupportButton::Import:
            return [this] { ImportProfile(); };
        case SupportButton::Export:
            return [this] { ExportProfile(); };
    }
    return {};
}

std::vector<int> CDlgSupport::HintsFor(POINT p) const {
    if (const int hint = SupportHintAt(p.x, p.y)) {
        return {hint};
    }
    return {};
}

}  // namespace q350::pages
