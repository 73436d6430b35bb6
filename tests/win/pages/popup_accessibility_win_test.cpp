// The popups read as a screen reader reads them, in English and in Chinese: the button setting
// panel on each of its tabs, the profile popup, the message box and the progress dialog announce
// themselves by name, every control a person acts on in them has a name in the language shown and
// a role of its own, and states and values follow what the controls show.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/utf.h"
#include "config/key_tables.h"
#include "outside/KeyCapture/key_capture.h"
#include "pages/setting_panel_model.h"
#include "pages/win/dlg_profile.h"
#include "pages/win/setting_dlg.h"
#include "skin/win/dpi_progress_dlg.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/info_dlg.h"
#include "skin/win/progress_dlg.h"
#include "tests/win/pages/accessible_reading.h"
#include "tests/win/pages/page_test_host.h"

namespace q350::pages {
namespace {

using test::AccessibleElement;
using test::ControlAt;
using test::Faults;
using test::Language;
using test::Pump;
using test::Read;
using test::Reading;
using test::UseLanguage;

std::wstring W(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

// The object a screen reader gets for a window itself: its client object (or its window object,
// which a reader announces as the window comes up).
AccessibleElement Self(HWND window, LONG objectId = OBJID_CLIENT) {
    IAccessible* object = nullptr;
    AccessibleElement e;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(objectId),
                                             __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object))) &&
        object != nullptr) {
        e = q350::test::walk_detail::Read(object, CHILDID_SELF, window, 0);
        object->Release();
    }
    return e;
}

// Clicks a skinned button of a window as the button reports a click to its parent.
void Click(HWND window, POINT p) {
    const HWND control = ControlAt(window, p);
    PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
    Pump();
}

// Pixels of a window (as it shows on its surface) drawn in the colour of a captured key's name.
int KeyTextPixels(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    const HDC dc = GetDC(window);
    int found = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // Anti-aliased strokes of RGB(23, 148, 195) on the dark sheet: blue well above red.
            found += c != CLR_INVALID && GetBValue(c) > 120 && GetBValue(c) > GetRValue(c) + 60;
        }
    }
    ReleaseDC(window, dc);
    return found;
}

// The setting panel's tab buttons, left to right (tabs 2..5).
constexpr POINT kTabPoints[4] = {{55, 50}, {159, 50}, {255, 50}, {358, 50}};
constexpr POINT kDisable{32, 267};
constexpr const char* kTabNames[4] = {"key combination", "macro", "basic", "advanced"};

class PopupAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseLanguage(Language::English));
        owner_ = CreateWindowExW(0, L"STATIC", L"page", WS_POPUP | WS_VISIBLE, 0, 0, 925, 457,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        SetField(host.configInfo().slots[1].name, kTextChars, u"Profile2");
    }
    void TearDown() override {
        DestroyWindow(owner_);
        UseLanguage(Language::English);
    }
    void Use(Language language) {
        ASSERT_TRUE(UseLanguage(language));
        host.chineseTexts = language == Language::Chinese;
    }

    // Makes a popup as its owner would, without its modal loop, and shows it.
    void Open(ui::Dialog& popup) {
        ASSERT_TRUE(popup.CreateModeless(owner_));
        SetWindowPos(popup.hwnd(), nullptr, 100, 100, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        Pump();
    }

    // A popup's reading, with its counts printed.
    static Reading ReadPopup(HWND popup, const std::string& what, Language language) {
        Reading reading = Read(popup);
        std::printf("%s %s: %d interactive of %zu elements\n",
                    language == Language::Chinese ? "zh" : "en", what.c_str(),
                    reading.interactive, reading.elements.size());
        return reading;
    }

    test::RecordingHost host;
    HWND owner_ = nullptr;
};

TEST_F(PopupAccessibility, EveryPopupAndEveryTabIsNamedInBothLanguages) {
    for (Language language : {Language::English, Language::Chinese}) {
        Use(language);
        const bool zh = language == Language::Chinese;
        SCOPED_TRACE(zh ? "in Chinese" : "in English");
        {
            CSettingDlg panel(host, 4, L"Click");
            Open(panel);
            const AccessibleElement self = Self(panel.hwnd());
            EXPECT_EQ(self.role, ROLE_SYSTEM_DIALOG);
            EXPECT_EQ(self.name, W(PanelControlName(PanelControl::Panel, 0, zh)));
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(kTabNames[i]);
                Click(panel.hwnd(), kTabPoints[i]);
                const Reading reading =
                    ReadPopup(panel.hwnd(), std::string("setting panel, ") + kTabNames[i] + " tab",
                              language);
                EXPECT_TRUE(reading.faults.empty()) << Faults(reading);
                // Four tabs, the one clicked selected, and its page the only one shown.
                const std::wstring tab = W(PanelControlName(PanelControl::Tab, kTabCombo + i, zh));
                EXPECT_EQ(reading.count(ROLE_SYSTEM_PAGETAB), 4);
                EXPECT_EQ(reading.count(ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTED), 1);
                const AccessibleElement* selected = reading.find(ROLE_SYSTEM_PAGETAB, tab);
                ASSERT_NE(selected, nullptr);
                EXPECT_NE(selected->state & STATE_SYSTEM_SELECTED, 0);
                EXPECT_EQ(reading.count(ROLE_SYSTEM_PROPERTYPAGE, 0, true), 1);
                const AccessibleElement* page = reading.find(ROLE_SYSTEM_PROPERTYPAGE, tab);
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->state & STATE_SYSTEM_INVISIBLE, 0);
                // The panel's own buttons are there on every tab.
                EXPECT_NE(reading.find(ROLE_SYSTEM_CHECKBUTTON,
                                       W(PanelControlName(PanelControl::DisableKey, 0, zh))),
                          nullptr);
                EXPECT_NE(reading.find(ROLE_SYSTEM_PUSHBUTTON, zh ? L"确定" : L"OK"), nullptr);
                EXPECT_NE(reading.find(ROLE_SYSTEM_PUSHBUTTON, zh ? L"关闭" : L"Close"), nullptr);
            }
            // What the tabs hold, each read while its tab is shown (the last one now: advanced).
            const Reading advanced = Read(panel.hwnd());
            EXPECT_EQ(advanced.count(ROLE_SYSTEM_RADIOBUTTON, 0, true), kAdvancedRowCount);
            const AccessibleElement* path = advanced.find(
                ROLE_SYSTEM_TEXT, W(PanelControlName(PanelControl::AdvancedPath, 1, zh)));
            ASSERT_NE(path, nullptr);
            EXPECT_NE(path->state & STATE_SYSTEM_READONLY, 0);
            EXPECT_NE(advanced.find(ROLE_SYSTEM_PUSHBUTTON,
                                    W(PanelControlName(PanelControl::AdvancedBrowse, 3, zh))),
                      nullptr);
            Click(panel.hwnd(), kTabPoints[1]);
            const Reading macro = Read(panel.hwnd());
            EXPECT_EQ(macro.count(ROLE_SYSTEM_LIST, 0, true), 2);
            EXPECT_NE(macro.find(ROLE_SYSTEM_LIST, zh ? L"宏列表" : L"Macro list"), nullptr);
            Click(panel.hwnd(), kTabPoints[2]);
            const Reading basic = Read(panel.hwnd());
            EXPECT_NE(basic.find(ROLE_SYSTEM_LIST, zh ? L"基本功能" : L"Basic functions"), nullptr);
            // Its functions are read as list items (named, or the reading lists a fault).
            EXPECT_GT(panel.basic().list().Count(), 0);
            EXPECT_EQ(basic.count(ROLE_SYSTEM_LISTITEM, 0, true), panel.basic().list().Count());
        }
        {
            CDlgProfile popup(host.configInfo(), 1, [] { return true; });
            Open(popup);
            const AccessibleElement self = Self(popup.hwnd());
            EXPECT_EQ(self.role, ROLE_SYSTEM_DIALOG);
            EXPECT_EQ(self.name, zh ? L"配置文件：Profile2" : L"Profile: Profile2");
            const Reading reading = ReadPopup(popup.hwnd(), "profile popup", language);
            EXPECT_TRUE(reading.faults.empty()) << Faults(reading);
            EXPECT_NE(reading.find(ROLE_SYSTEM_TEXT, zh ? L"程序路径" : L"Program path"), nullptr);
            EXPECT_NE(reading.find(ROLE_SYSTEM_CHECKBUTTON,
                                   zh ? L"自动切换配置文件" : L"Switch profile automatically"),
                      nullptr);
            for (const wchar_t* button : {zh ? L"浏览" : L"Browse", zh ? L"清除" : L"Clear",
                                          zh ? L"取消" : L"Cancel", zh ? L"关闭" : L"Close"}) {
                EXPECT_NE(reading.find(ROLE_SYSTEM_PUSHBUTTON, button), nullptr)
                    << test::Narrow(button);
            }
        }
        {
            ui::CInfoDlg box;
            box.message = zh ? L"配置文件无法保存。" : L"The profile cannot be saved.";
            box.questionForm = 1;
            Open(box);
            const AccessibleElement self = Self(box.hwnd());
            EXPECT_EQ(self.role, ROLE_SYSTEM_DIALOG);
            EXPECT_EQ(self.name, box.message);
            const Reading reading = ReadPopup(box.hwnd(), "message box", language);
            EXPECT_TRUE(reading.faults.empty()) << Faults(reading);
            EXPECT_EQ(reading.interactive, 3);
            for (const wchar_t* button : {zh ? L"确定" : L"OK", zh ? L"取消" : L"Cancel",
                                          zh ? L"关闭" : L"Close"}) {
                EXPECT_NE(reading.find(ROLE_SYSTEM_PUSHBUTTON, button), nullptr)
                    << test::Narrow(button);
            }
        }
        {
            ui::CProgressDlg progress;
            Open(progress);
            EXPECT_EQ(Self(progress.hwnd()).name,
                      zh ? L"更新进行中，请稍候..." : L"Updating is in progress, please wait…");
            const Reading reading = ReadPopup(progress.hwnd(), "progress dialog", language);
            EXPECT_TRUE(reading.faults.empty()) << Faults(reading);
            const AccessibleElement* bar =
                reading.find(ROLE_SYSTEM_PROGRESSBAR, zh ? L"进度" : L"Progress");
            ASSERT_NE(bar, nullptr) << "the bar takes no input: a progress bar, not a slider";
            EXPECT_EQ(bar->value, L"0");
        }
    }
}

TEST_F(PopupAccessibility, KeyFieldAndTogglesFollowTheCaptureAndDisableKeyHidesTheTabs) {
    CSettingDlg panel(host, 5, L"Click");
    Open(panel);
    const std::wstring keyName = W(PanelControlName(PanelControl::KeyBox, 0, false));
    Reading before = Read(panel.hwnd());
    const AccessibleElement* field = before.find(ROLE_SYSTEM_HOTKEYFIELD, keyName);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->window, panel.combo().keyBox());
    EXPECT_EQ(field->value, L"") << "nothing captured yet";
    EXPECT_NE(field->state & STATE_SYSTEM_FOCUSABLE, 0);

    // Keys arrive through the hook: the field says the key, Ctrl says it is on.
    ASSERT_EQ(host.receiver, panel.combo().hwnd());
    PostMessageW(host.receiver, kMsgHookKey, 0xA2, 0x00);  // left Ctrl
    PostMessageW(host.receiver, kMsgHookKey, 'C', 0x00);
    PostMessageW(host.receiver, kMsgHookKey, 'C', 0x80);
    Pump();
    Reading after = Read(panel.hwnd());
    field = after.find(ROLE_SYSTEM_HOTKEYFIELD, keyName);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, W(KeyName('C')));
    const AccessibleElement* ctrl = after.find(ROLE_SYSTEM_CHECKBUTTON, L"Ctrl");
    const AccessibleElement* alt = after.find(ROLE_SYSTEM_CHECKBUTTON, L"Alt");
    ASSERT_NE(ctrl, nullptr);
    ASSERT_NE(alt, nullptr);
    EXPECT_NE(ctrl->state & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(alt->state & STATE_SYSTEM_CHECKED, 0);
    // The field hides nothing: the key's name the tab draws is seen through it.
    RedrawWindow(panel.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_GT(KeyTextPixels(panel.combo().keyBox()), 0);
    RECT box{};
    GetWindowRect(panel.combo().keyBox(), &box);
    // It lets clicks through to its tab, as the drawn key did.
    EXPECT_EQ(SendMessageW(panel.combo().keyBox(), WM_NCHITTEST, 0,
                           MAKELPARAM(box.left + 2, box.top + 2)),
              HTTRANSPARENT);

    // On another tab the field is out of sight, and so out of a reader's way.
    Click(panel.hwnd(), kTabPoints[2]);
    EXPECT_EQ(Read(panel.hwnd()).count(ROLE_SYSTEM_HOTKEYFIELD, 0, true), 0);

    // "Disable key": the box is checked, no tab is selected and no page is shown.
    Click(panel.hwnd(), kDisable);
    const Reading disabled = Read(panel.hwnd());
    const AccessibleElement* disable = disabled.find(ROLE_SYSTEM_CHECKBUTTON, L"Disable key");
    ASSERT_NE(disable, nullptr);
    EXPECT_NE(disable->state & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(disabled.count(ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTED), 0);
    EXPECT_EQ(disabled.count(ROLE_SYSTEM_PROPERTYPAGE, 0, true), 0);
    EXPECT_TRUE(disabled.faults.empty()) << Faults(disabled);
}

TEST_F(PopupAccessibility, PopupsAnnounceThemselvesAndIndicatorsSayTheirValues) {
    // What a reader says as a popup comes up: its window object's name, not its window text.
    CSettingDlg panel(host, 4, L"Click");
    Open(panel);
    EXPECT_EQ(Self(panel.hwnd(), OBJID_WINDOW).name, L"Key setting panel");
    ui::CInfoDlg box;
    box.message = L"At least one button must be configured as 'Left click'!";
    Open(box);
    EXPECT_EQ(Self(box.hwnd(), OBJID_WINDOW).name, box.message);

    // The progress bar follows the worker's positions; one out of range reads as the bar shows it.
    ui::CProgressDlg progress;
    Open(progress);
    SendMessageW(progress.hwnd(), kMsgProgress, 40, 0);
    EXPECT_EQ(Self(progress.bar().hwnd()).value, L"40");
    SendMessageW(progress.hwnd(), kMsgProgress, 140, 0);
    EXPECT_EQ(Self(progress.bar().hwnd()).value, L"0");

    // The DPI indicator says the number it shows.
    ui::CDpiProgressDlg dpi;
    ASSERT_TRUE(dpi.Create(owner_));
    dpi.minimum = 1;
    dpi.maximum = 82;
    SendMessageW(dpi.hwnd(), kMsgProgress, 8, 0);
    const AccessibleElement indicator = Self(dpi.hwnd());
    EXPECT_EQ(indicator.role, ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(indicator.name, L"DPI");
    EXPECT_EQ(indicator.value, L"800");
}

}  // namespace
}  // namespace q350::pages

int main(int argc, char** argv) {
    return q350::pages::test::RunWalkTests(argc, argv, Q350_PROGRAM_FOLDER);
}
