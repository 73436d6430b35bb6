// The profile popup as a window: what its controls give the slot at OK, a path too long for the
// slot refused with a message while the popup stays, Cancel and a table that cannot be stored.
#include "pages/win/dlg_profile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"

namespace q350::pages {
namespace {

constexpr wchar_t kInfoTitle[] = L"QuorvQ300InfoDlg";

// A popup that plays a script once it is up (each step after the messages of the one before),
// with the system's file dialog replaced by a fixed choice.
class ScriptedPopup : public CDlgProfile {
public:
    using Step = std::function<void(ScriptedPopup&)>;
    ScriptedPopup(ConfigInfo& table, int slot, std::function<bool()> store, std::vector<Step> steps)
        : CDlgProfile(table, slot, std::move(store)), steps_(std::move(steps)) {}

    std::u16string fileChoice;
    int fileDialogs = 0;
    std::wstring windowText;
    bool infoBoxSeen = false;
    bool aliveAfterInfo = false;

    void click(HWND control) {
        PostMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
    }
    void type(const std::wstring& text) { SetWindowTextW(pathBox(), text.c_str()); }
    // Plays the current step again at the next tick (a window it waits for is not up yet).
    void again() { --next_; }
    std::wstring boxText() const {
        wchar_t buffer[2048] = {};
        GetWindowTextW(pathBox(), buffer, 2048);
        return buffer;
    }

protected:
    bool OnInitDialog() override {
        const bool r = CDlgProfile::OnInitDialog();
        wchar_t text[64] = {};
        GetWindowTextW(hwnd(), text, 64);
        windowText = text;
        SetTimer(hwnd(), kStepTimer, 60, nullptr);
        return r;
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == WM_TIMER && wp == kStepTimer) {
            if (next_ < steps_.size()) {
                steps_[next_++](*this);
            }
            return true;
        }
        return CDlgProfile::OnMessage(msg, wp, lp, result);
    }
    std::u16string AskForProgram() override {
        ++fileDialogs;
        return fileChoice;
    }

private:
    static constexpr UINT_PTR kStepTimer = 4712;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// Closes the skinned message box that is open now; true when there was one.
bool CloseInfoBox() {
    const HWND box = FindWindowW(nullptr, kInfoTitle);
    if (box == nullptr || !IsWindowVisible(box)) {
        return false;
    }
    PostMessageW(box, WM_CLOSE, 0, 0);
    return true;
}

// A step that closes the message box once it shows: on a busy machine it may come up a tick
// after the step that opens it. After 50 ticks without one the script goes on (and the test fails).
ScriptedPopup::Step CloseInfoBoxWhenShown() {
    return [tries = 0](ScriptedPopup& p) mutable {
        p.infoBoxSeen = CloseInfoBox();
        if (!p.infoBoxSeen && ++tries < 50) {
            p.again();
        }
    };
}

class ProfilePopupWin : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_unique<ConfigInfo>();
        ZeroRecord(*table);
        SetField(table->slots[1].name, kTextChars, u"Profile2");
        table->slots[0].active = 1;
        before = std::make_unique<ConfigInfo>(*table);
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 960, 650,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override { DestroyWindow(owner_); }
    std::function<bool()> store() {
        return [this] {
            ++stores;
            return storeWorks;
        };
    }
    bool unchanged() const { return std::memcmp(table.get(), before.get(), sizeof(ConfigInfo)) == 0; }

    std::unique_ptr<ConfigInfo> table, before;
    int stores = 0;
    bool storeWorks = true;
    HWND owner_ = nullptr;
};

TEST_F(ProfilePopupWin, TypedPathAndTickedBoxReachTheSlotAtOkATooLongPathIsRefusedFirst) {
    const std::wstring tooLong = L"C:\\Games\\" + std::wstring(260, L'g') + L".exe";
    ScriptedPopup popup(*table, 1, store(), {
        // Longer than the slot holds: the box keeps it whole, OK refuses it with a message.
        [&](ScriptedPopup& p) { p.type(tooLong); },
        [](ScriptedPopup& p) { p.click(p.okButton()); },
        CloseInfoBoxWhenShown(),
        [&](ScriptedPopup& p) {
            p.aliveAfterInfo = IsWindowVisible(p.hwnd()) != FALSE && p.boxText() == tooLong;
            p.type(L"  C:\\Games\\Arena\\Arena.exe ");
        },
        [](ScriptedPopup& p) { p.click(p.switchBox()); },
        [](ScriptedPopup& p) { p.click(p.okButton()); },
    });
    ASSERT_TRUE(popup.Run(owner_));
    EXPECT_EQ(popup.windowText, kProfilePopupTitle);
    EXPECT_TRUE(popup.infoBoxSeen);
    EXPECT_TRUE(popup.aliveAfterInfo);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(popup.outcome(), ProfilePopupModel::Outcome::Saved);
    EXPECT_EQ(AutoSwitchProgram(table->slots[1]), u"C:\\Games\\Arena\\Arena.exe");
    // Only the slot's program and switch changed.
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(std::memcmp(&table->slots[i], &before->slots[i], sizeof(ProfileSlot)), 0);
    }
}

TEST_F(ProfilePopupWin, BrowseFillsTheBoxAndTicksClearEmptiesItCancelAndEscapeWriteNothing) {
    ASSERT_TRUE(SetAutoSwitch(table->slots[1], u"old.exe", true));
    *before = *table;
    std::wstring afterBrowse, afterClear;
    int tickAfterBrowse = -1;
    ScriptedPopup popup(*table, 1, store(), {
        [](ScriptedPopup& p) { p.click(p.clearButton()); },
        [&](ScriptedPopup& p) {
            afterClear = p.boxText();
            p.fileChoice = u"D:\\Play\\chosen.exe";
            p.click(p.browseButton());
        },
        [&](ScriptedPopup& p) {
            afterBrowse = p.boxText();
            tickAfterBrowse = p.model().switchOn() ? 1 : 0;
            p.click(p.cancelButton());
        },
    });
    EXPECT_FALSE(popup.Run(owner_));
    EXPECT_EQ(afterClear, L"");
    EXPECT_EQ(afterBrowse, L"D:\\Play\\chosen.exe");
    EXPECT_EQ(tickAfterBrowse, 1);
    EXPECT_EQ(popup.fileDialogs, 1);
    EXPECT_EQ(stores, 0);
    EXPECT_TRUE(unchanged());

    // Escape (the dialog manager's Cancel) after typing.
    ScriptedPopup escaped(*table, 1, store(), {
        [](ScriptedPopup& p) { p.type(L"typed.exe"); },
        [](ScriptedPopup& p) { PostMessageW(p.hwnd(), WM_COMMAND, IDCANCEL, 0); },
    });
    EXPECT_FALSE(escaped.Run(owner_));
    EXPECT_EQ(stores, 0);
    EXPECT_TRUE(unchanged());
}

TEST_F(ProfilePopupWin, ATableThatCannotBeStoredIsReportedAndTheBindingHoldsForTheRun) {
    storeWorks = false;
    ScriptedPopup popup(*table, 1, store(), {
        [](ScriptedPopup& p) { p.type(L"game.exe"); },
        [](ScriptedPopup& p) { p.click(p.switchBox()); },
        // Enter: the dialog manager's OK.
        [](ScriptedPopup& p) { PostMessageW(p.hwnd(), WM_COMMAND, IDOK, 0); },
        CloseInfoBoxWhenShown(),
    });
    EXPECT_TRUE(popup.Run(owner_));
    EXPECT_TRUE(popup.infoBoxSeen);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(popup.outcome(), ProfilePopupModel::Outcome::NotSaved);
    EXPECT_EQ(AutoSwitchProgram(table->slots[1]), u"game.exe");
}

}  // namespace
}  // namespace q350::pages
