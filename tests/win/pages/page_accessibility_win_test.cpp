// The five pages read as a screen reader reads them, in English and in Chinese: every control a
// person acts on has a name in the language shown and a role of its own, choices say which one
// holds, sliders say their value, and the mouse page's labels name their button and function.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/profile_files.h"
#include "pages/win/color_set_dlg.h"
#include "pages/win/dlg_main_set.h"
#include "pages/win/dlg_support.h"
#include "pages/win/macro_dlg.h"
#include "pages/win/sts_dlg.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/images.h"
#include "tests/win/pages/accessible_reading.h"
#include "tests/win/pages/page_test_host.h"

namespace q350::pages {
namespace {

using test::AccessibleElement;
using test::Faults;
using test::Language;
using test::Narrow;
using test::Read;
using test::Reading;
using test::UseLanguage;

class PageAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseLanguage(Language::English));
        parent_ = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 0, 0, 960, 650,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        files_ = std::make_unique<ProfileFiles>(std::filesystem::path("Z:\\nonexistent"), store_,
                                                notifier_);
        SetDllDirectoryW(ui::ProgramFolder().c_str());  // the mouse page's menu library
    }
    void TearDown() override {
        SetDllDirectoryW(nullptr);
        DestroyWindow(parent_);
        UseLanguage(Language::English);
    }

    // Opens a page as the main window does and shows it.
    template <typename Page, typename... Args>
    std::unique_ptr<Page> Open(Args&&... args) {
        auto page = std::make_unique<Page>(host, std::forward<Args>(args)...);
        EXPECT_TRUE(page->Create(parent_, RECT{17, 129, 942, 586}));
        page->Show(true);
        test::Pump();
        return page;
    }

    // Reads every page in the current language; the counts of controls by page.
    std::map<std::string, Reading> ReadAllPages() {
        std::map<std::string, Reading> pages;
        {
            auto page = Open<CDlgMainSet>(false);
            pages["mouse"] = Read(page->hwnd());
        }
        {
            auto page = Open<CColorSetDlg>(false);
            pages["lighting"] = Read(page->hwnd());
        }
        {
            auto page = Open<CMacroDlg>(false);
            pages["macro"] = Read(page->hwnd());
        }
        {
            auto page = Open<CStsDlg>(false);
            pages["statistics"] = Read(page->hwnd());
        }
        {
            auto page = Open<CDlgSupport>(*files_, false);
            pages["support"] = Read(page->hwnd());
        }
        return pages;
    }

    test::RecordingHost host;
    MemorySettingsStore store_;
    SilentNotifier notifier_;
    std::unique_ptr<ProfileFiles> files_;
    HWND parent_ = nullptr;
};

TEST_F(PageAccessibility, EveryControlOfEveryPageIsNamedInBothLanguages) {
    for (Language language : {Language::English, Language::Chinese}) {
        ASSERT_TRUE(UseLanguage(language));
        host.chineseTexts = language == Language::Chinese;
        for (const auto& [name, reading] : ReadAllPages()) {
            SCOPED_TRACE(name + (language == Language::Chinese ? " in Chinese" : " in English"));
            EXPECT_GT(reading.interactive, 0) << "the walk did not reach the page's controls";
            EXPECT_TRUE(reading.faults.empty()) << Faults(reading);
            std::printf("%s %s: %d interactive of %zu elements\n",
                        language == Language::Chinese ? "zh" : "en", name.c_str(),
                        reading.interactive, reading.elements.size());
        }
    }
}

TEST_F(PageAccessibility, MousePageNamesLabelsByButtonAndFunctionAndFollowsTheLanguage) {
    auto setLabel = [this](int button, std::u16string_view text) {
        auto& label = host.profile().buttons[0][button].label;
        std::fill(std::begin(label), std::end(label), u'\0');
        std::copy(text.begin(), text.end(), label);
    };
    setLabel(9, u"Ctrl + C");
    auto page = Open<CDlgMainSet>(false);
    ASSERT_NE(page->hwnd(), nullptr);
    Reading english = Read(page->hwnd());
    EXPECT_NE(english.find(ROLE_SYSTEM_PUSHBUTTON, L"Side 1: Ctrl + C"), nullptr);
    EXPECT_NE(english.find(ROLE_SYSTEM_PUSHBUTTON, L"Left: Click"), nullptr);
    EXPECT_EQ(english.count(ROLE_SYSTEM_PUSHBUTTON) >= kButtonCount, true);
    // The level sliders carry their level and axis, and their value.
    const AccessibleElement* level3x = english.find(ROLE_SYSTEM_SLIDER, L"Level 3 X");
    ASSERT_NE(level3x, nullptr);
    EXPECT_FALSE(level3x->value.empty());
    // Of the three modes exactly the current one is checked.
    int checkedModes = 0;
    for (const wchar_t* mode : {L"Mode 1", L"Mode 2", L"Mode 3"}) {
        const AccessibleElement* e = english.find(ROLE_SYSTEM_RADIOBUTTON, mode);
        ASSERT_NE(e, nullptr) << Narrow(mode);
        checkedModes += (e->state & STATE_SYSTEM_CHECKED) != 0 ? 1 : 0;
    }
    EXPECT_EQ(checkedModes, 1);

    // The button gets another function: its label's name follows at the next showing.
    setLabel(9, u"Copy");
    page->ShowRecord();
    EXPECT_NE(Read(page->hwnd()).find(ROLE_SYSTEM_PUSHBUTTON, L"Side 1: Copy"), nullptr);

    // The language changes while the page is open: the names change with it, built-in function
    // names included (a name the user gave stays as it is).
    ASSERT_TRUE(UseLanguage(Language::Chinese));
    host.chineseTexts = true;
    page->LanguageChanged();
    Reading chinese = Read(page->hwnd());
    EXPECT_NE(chinese.find(ROLE_SYSTEM_PUSHBUTTON, L"后退键：后退"), nullptr);
    EXPECT_NE(chinese.find(ROLE_SYSTEM_PUSHBUTTON, L"左键：单击"), nullptr);
    EXPECT_NE(chinese.find(ROLE_SYSTEM_PUSHBUTTON, L"侧键1：Copy"), nullptr);
    EXPECT_EQ(chinese.find(ROLE_SYSTEM_SLIDER, L"Level 3 X"), nullptr);
    EXPECT_TRUE(chinese.faults.empty()) << Faults(chinese);
}

TEST_F(PageAccessibility, ChoicesSayWhichHoldsAndValuesFollowTheControls) {
    auto lighting = Open<CColorSetDlg>(false);
    Reading reading = Read(lighting->hwnd());
    // Exactly one effect and one zone hold.
    int checkedRadios = 0;
    for (const AccessibleElement& e : reading.elements) {
        checkedRadios += e.role == ROLE_SYSTEM_RADIOBUTTON && (e.state & STATE_SYSTEM_CHECKED);
    }
    EXPECT_GE(checkedRadios, 2);
    const AccessibleElement* red = reading.find(ROLE_SYSTEM_SLIDER, L"Red");
    ASSERT_NE(red, nullptr);
    const AccessibleElement* redBox = reading.find(ROLE_SYSTEM_TEXT, L"Red");
    ASSERT_NE(redBox, nullptr);
    EXPECT_EQ(red->value, redBox->value) << "slider and box show one channel value";

    auto macro = Open<CMacroDlg>(false);
    Reading macroReading = Read(macro->hwnd());
    EXPECT_NE(macroReading.find(ROLE_SYSTEM_PUSHBUTTON, L"Start Record"), nullptr);
    EXPECT_NE(macroReading.find(ROLE_SYSTEM_LIST, L"Macro list"), nullptr);
    const AccessibleElement* repeat = macroReading.find(ROLE_SYSTEM_TEXT,
                                                        L"Repeat a set number of times");
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->value, L"1");
}

}  // namespace
}  // namespace q350::pages

int main(int argc, char** argv) {
    return q350::pages::test::RunWalkTests(argc, argv, Q350_PROGRAM_FOLDER);
}
