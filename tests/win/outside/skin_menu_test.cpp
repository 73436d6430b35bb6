// SkinMenu.dll loaded by path and driven as the macro page drives it: menus opened through
// CreateMenuEx, clicks posted to the popups as the pointer messages a click produces.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/win/module.h"
#include "outside/SkinMenu/skin_menu.h"
#include "skin/win/framework/gdi.h"

namespace {

using namespace q350::skinmenu;
using q350::kMsgSkinMenuChoice;
using q350::kMsgSkinMenuRowText;

// Row height in pixels passed to CreateMenuEx. Row centres are computed as row * kRow + kRow / 2;
// for example, row 6 is at y = 156.
constexpr int kRow = 24;

struct Choice {
    WPARAM wp;
    LPARAM lp;
};
// Each kMsgSkinMenuChoice the owner receives. The tests read lp as the chosen item's command id
// and expect wp to be 0.
std::vector<Choice> g_choices;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kMsgSkinMenuChoice) {
        g_choices.push_back({wp, lp});
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG msg;
    // The do-while gives at least one pass over the queue even for very short waits. The signed
    // comparison below handles tick-count wraparound in the same way as in the key tests.
    do {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

// The visible popups of the menu: the top level and each open sub-menu, in no fixed order.
std::vector<HWND> Popups() {
    std::vector<HWND> found;
    // Passing the previous match as the child-after window walks every top-level window of
    // kPopupClass. Hidden ones are skipped, so a popup that is only hidden counts as closed.
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, kPopupClass, nullptr)) != nullptr;) {
        if (IsWindowVisible(w))
            found.push_back(w);
    }
    return found;
}

std::wstring RowText(HWND popup, int row) {
    wchar_t text[kTextChars] = {};
    // The popup fills the buffer and returns the text length. A negative result means it has no
    // such row, which is turned into "<no row>" so the tests can compare plain strings.
    const LRESULT n = SendMessageW(popup, kMsgSkinMenuRowText, static_cast<WPARAM>(row),
                                   reinterpret_cast<LPARAM>(text));
    return n < 0 ? L"<no row>" : std::wstring(text, static_cast<std::size_t>(n));
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

MenuItem Item(int parent, int command, const std::u16string& text) {
    MenuItem item{};
    item.parent = parent;
    item.command = command;
    // std::u16string::copy writes no terminator. Copying at most kTextChars - 1 characters into
    // the zero-initialised record keeps the last character 0. Longer text is cut off.
    text.copy(item.text, std::min<std::size_t>(text.size(), kTextChars - 1));
    return item;
}

// The game groups as the macro page offers them, ids 1...21.
std::vector<MenuItem> Groups() {
    const std::u16string names =
        u"Battlefield 3 |Star Wars: The Old Republic|Counter-Strike: Global Offensive|"
        u"Elder Scrolls V: Skyrim|Team Fortress 2|Batman Arkham City|Civilization 5 |"
        u"World of Tanks|Borderlands 2|Anno 2070|League of Legends|Football Manager 2013 (EA)|"
        u"Dota 2 |Battlefield 4|World of Warplanes|Football Manager 2013 (SEGA)|Minecraft|"
        u"Neverwinter|Path of Exile|War Thunder|Customisze";
    std::vector<MenuItem> items;
    // Using <= keeps the name after the last '|'. When find returns npos, min turns it into size.
    // Tracing "A|B": from 0 gives "A"; from 2 gives "B" with to = 3; from 4 ends the loop. Ids
    // count up from 1 in the order of the names.
    for (std::size_t from = 0; from <= names.size();) {
        const std::size_t to = std::min(names.find(u'|', from), names.size());
        items.push_back(
            Item(kTopLevel, static_cast<int>(items.size()) + 1, names.substr(from, to - from)));
        from = to + 1;
    }
    return items;
}

// The colour of a pixel of a picture file, as the test reads it itself; x and y below 0 count
// from the right and bottom edges, "mid" is the middle row.
constexpr int kMid = 1000;
COLORREF PicturePixel(const std::wstring& path, int x, int y) {
    q350::ui::Bitmap bitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    BITMAP bm{};
    if (!bitmap || GetObjectW(bitmap.get(), sizeof(bm), &bm) == 0)
        return CLR_INVALID;
    // Negative x and y count back from the far edge; for example, x = -1 on a 120-wide picture
    // gives column 119. y equal to kMid picks bmHeight / 2.
    x = x < 0 ? bm.bmWidth + x : x;
    y = y == kMid ? bm.bmHeight / 2 : (y < 0 ? bm.bmHeight + y : y);
    q350::ui::MemoryDc dc(nullptr);
    // The bitmap must be selected into a memory DC before GetPixel can read it. The guard puts the
    // old object back before the bitmap is released.
    q350::ui::SelectGuard keep(dc.get(), bitmap.get());
    return GetPixel(dc.get(), x, y);
}

// The popup's client area as it paints it.
class Snapshot {
public:
    // The popup paints its client area into a screen-compatible bitmap through WM_PRINTCLIENT, so
    // pixels can be read without capturing the screen.
    explicit Snapshot(HWND popup) {
        RECT rc{};
        GetClientRect(popup, &rc);
        q350::ui::WindowDc screen(nullptr);
        bitmap_.Reset(CreateCompatibleBitmap(screen.get(), rc.right, rc.bottom));
        old_ = SelectObject(dc_.get(), bitmap_.get());
        SendMessageW(popup, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT);
    }
    // The destructor body runs before the members are destroyed, so the bitmap is deselected
    // before bitmap_ frees it and before dc_ goes.
    ~Snapshot() { SelectObject(dc_.get(), old_); }
    COLORREF At(int x, int y) const { return GetPixel(dc_.get(), x, y); }

private:
    q350::ui::MemoryDc dc_;
    q350::ui::Bitmap bitmap_;
    HGDIOBJ old_ = nullptr;
};

class SkinMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = q350::win::LoadedModule(SKINMENU_DLL);
        ASSERT_TRUE(module);
        create = module.proc<CreateMenuExFn>("CreateMenuEx");
        destroy = module.proc<DestroyMenuExFn>("DestroyMenuEx");
        translate = module.proc<DllPreTranslateMessageFn>("DllPreTranslateMessage");
        ASSERT_TRUE(create && destroy && translate);
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinMenuTestOwner";
        RegisterClassW(&wc);
        owner = CreateWindowW(wc.lpszClassName, L"page", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                              nullptr, nullptr, wc.hInstance, nullptr);  // never shown
        ASSERT_NE(owner, nullptr);
        g_choices.clear();
    }
    // Closing the menu first means no popup outlives the owner. destroy is null after the unload
    // test, which clears it before unloading the library.
    void TearDown() override {
        if (destroy)
            destroy();
        if (owner)
            DestroyWindow(owner);
    }

    static std::wstring Picture(const wchar_t* name) {
        return std::wstring(Q350_PROGRAM_FOLDER) + L"skins\\Menu\\" + name;
    }
    // The eight paths are passed in the order of p. Without pictures, odd slots are null and even
    // slots name a file that cannot exist, so both an absent and an unloadable picture are
    // exercised. The short pump lets the popup appear before the tests look for it.
    BOOL Open(const std::vector<MenuItem>& items, POINT at = {100, 80}, bool pictures = true) {
        const std::wstring p[8] = {Picture(L"MenuNorL.BMP"),        Picture(L"MenuOverL.BMP"),
                                   Picture(L"MenuDownL.BMP"),       Picture(L"MenuNorL.BMP"),
                                   Picture(L"MenuNorHaveSub.BMP"),  Picture(L"MenuOverHaveSub.BMP"),
                                   Picture(L"MenuDownHaveSub.BMP"), Picture(L"MenuNorHaveSub.BMP")};
        const wchar_t* missing = L"Z:\\no\\such\\folder\\Menu.BMP";
        auto path = [&](int i) { return pictures ? p[i].c_str() : (i % 2 ? nullptr : missing); };
        const BOOL ok = create(owner, kRow, at, 0x676153, 0xFFFFFF, 0xB98C15, path(0), path(1),
                               path(2), path(3), path(4), path(5), path(6), path(7), items.data(),
                               static_cast<int>(items.size()));
        Pump(50);
        return ok;
    }
    static void Click(HWND popup, int row) {
        RECT rc{};
        GetClientRect(popup, &rc);
        // x is the middle of the client width and y is the row centre; for example, row 2 gives y
        // = 60.
        const LPARAM at = MAKELPARAM(rc.right / 2, row * kRow + kRow / 2);
        // Both messages are posted so they arrive in order through the queue. The pump then
        // delivers them and whatever the menu posts in reply.
        PostMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(popup, WM_LBUTTONUP, 0, at);
        Pump(150);
    }
    static void Hover(HWND popup, int row) {
        // Sent rather than posted, so the row is lit when SendMessageW returns, ready for a
        // snapshot.
        SendMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM(10, row * kRow + kRow / 2));
    }
    BOOL Key(UINT vk) {
        // The key press is addressed to the owner and handed to DllPreTranslateMessage as the
        // owner's message loop would. The result says whether the menu took the key.
        MSG msg{owner, WM_KEYDOWN, vk, 0, GetTickCount(), {}};
        return translate(&msg);
    }

    q350::win::LoadedModule module;
    HWND owner = nullptr;
    CreateMenuExFn create = nullptr;
    DestroyMenuExFn destroy = nullptr;
    DllPreTranslateMessageFn translate = nullptr;
};

// ---- opening ----------------------------------------------------------------------------------

TEST_F(SkinMenuTest, OpensOneVisiblePopupAtThePointWithARowPerItem) {
    ASSERT_TRUE(Open(Groups()));
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    const RECT r = WindowRect(popups[0]);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 80);
    // 21 groups at 24 pixels give a height of 504. The popup is expected to be topmost without
    // taking activation.
    EXPECT_EQ(r.bottom - r.top, 21 * kRow);
    EXPECT_NE(GetWindowLongPtrW(popups[0], GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_NE(GetActiveWindow(), popups[0]);
    EXPECT_EQ(RowText(popups[0], 0), L"Battlefield 3 ");
    EXPECT_EQ(RowText(popups[0], 20), L"Customisze");
    EXPECT_EQ(RowText(popups[0], 21), L"<no row>");

    // Wide enough for the widest text: the same items with a short one only are narrower.
    const LONG wide = r.right - r.left;
    // Opening again replaces the group menu, so exactly one popup is expected.
    ASSERT_TRUE(Open({Item(kTopLevel, 1, u"A")}));
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_LT(WindowRect(Popups()[0]).right - WindowRect(Popups()[0]).left, wide);
}

TEST_F(SkinMenuTest, RefusesCallsWithoutOwnerOrItemsAndOpensNothing) {
    const auto items = Groups();
    // Pictures are null and colours are zero, so only the owner, list and count can decide the
    // refusals below.
    auto bare = [&](HWND window, const MenuItem* list, int count) {
        const wchar_t* p = nullptr;
        return create(window, kRow, {0, 0}, 0, 0, 0, p, p, p, p, p, p, p, p, list, count);
    };
    EXPECT_FALSE(bare(nullptr, items.data(), 21));
    EXPECT_FALSE(bare(owner, nullptr, 21));
    EXPECT_FALSE(bare(owner, items.data(), 0));
    EXPECT_FALSE(bare(owner, items.data(), -5));
    // The only item names parent 7, which no item has as its command.
    EXPECT_FALSE(Open({Item(7, 8, u"under an item that is not there")}));
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SkinMenuTest, StaysInsideTheWorkAreaAndCapsTheItemCount) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Opening 5 pixels from the bottom-right corner leaves no room below, so the popup has to
    // move.
    ASSERT_TRUE(Open(Groups(), {work.right - 5, work.bottom - 5}));
    ASSERT_EQ(Popups().size(), 1u);
    RECT r = WindowRect(Popups()[0]);
    EXPECT_LE(r.right, work.right);
    EXPECT_EQ(r.bottom, work.bottom - 5);  // flipped above the point
    EXPECT_EQ(r.bottom - r.top, 21 * kRow);

    // Far more items than fit in one column, and more than the cap.
    std::vector<MenuItem> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(Item(kTopLevel, i + 1,
                            u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))));
    ASSERT_TRUE(Open(many, {work.left + 10, work.top + 10}));
    ASSERT_EQ(Popups().size(), 1u);
    r = WindowRect(Popups()[0]);
    EXPECT_GE(r.left, work.left);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
    // Rows exist up to kMaxItems - 1 and stop there, even though 1000 items were given.
    EXPECT_NE(RowText(Popups()[0], kMaxItems - 1), L"<no row>");
    EXPECT_EQ(RowText(Popups()[0], kMaxItems), L"<no row>");
}

// ---- texts and pictures -----------------------------------------------------------------------

TEST_F(SkinMenuTest, TextsAreReadWithinTheirFieldAndEmptyRowsCannotBeChosen) {
    std::vector<MenuItem> items(3);
    items[0] = Item(kTopLevel, 1, u"");
    for (char16_t& c : items[0].text)
        c = u'W';  // all 40 characters, no terminator; the next record follows at once
    items[1] = Item(kTopLevel, 2, u"");
    items[2] = Item(kTopLevel, 3, u"Minecraft");
    ASSERT_TRUE(Open(items));
    const HWND popup = Popups().at(0);
    // The 40 W's have no terminator, but the row reads back one character short of the field.
    EXPECT_EQ(RowText(popup, 0), std::wstring(39, L'W'));
    EXPECT_EQ(RowText(popup, 1), L"");

    // Row 1 has empty text, so clicking it must neither post a choice nor close the menu. Row 2
    // then posts its id, 3.
    Click(popup, 1);
    EXPECT_TRUE(g_choices.empty());
    ASSERT_EQ(Popups().size(), 1u) << "a click on a row without text keeps the menu open";
    Click(popup, 2);
    ASSERT_EQ(g_choices.size(), 1u);
    EXPECT_EQ(g_choices[0].lp, 3);
}

TEST_F(SkinMenuTest, RowsShowTheirPicturesStretchedForEachState) {
    ASSERT_TRUE(Open(Groups()));
    const HWND popup = Popups().at(0);
    // Row 2 becomes the lit row and is painted with the Over picture, while row 0 keeps the normal
    // one.
    Hover(popup, 2);
    const Snapshot shot(popup);
    // The last column is taken from the window width, so the check covers the full row width.
    const int right = WindowRect(popup).right - WindowRect(popup).left - 1;
    // kMid samples the picture's middle row, which the stretched row should show at its own
    // centre, y = 12.
    EXPECT_EQ(shot.At(1, 0 * kRow + kRow / 2), PicturePixel(Picture(L"MenuNorL.BMP"), 1, kMid));
    EXPECT_EQ(shot.At(1, 2 * kRow + kRow / 2), PicturePixel(Picture(L"MenuOverL.BMP"), 1, kMid));
    // The right end of a row is the right end of its picture, however wide the menu is.
    EXPECT_EQ(shot.At(right, 2 * kRow + kRow - 1), PicturePixel(Picture(L"MenuOverL.BMP"), -1, -1));
    EXPECT_EQ(shot.At(right, 3 * kRow + kRow - 1), PicturePixel(Picture(L"MenuNorL.BMP"), -1, -1));
}

TEST_F(SkinMenuTest, MissingPicturesStillGiveAWorkingMenuWithAVisibleHighlight) {
    ASSERT_TRUE(Open(Groups(), {100, 80}, false));
    const HWND popup = Popups().at(0);
    Hover(popup, 4);
    {
        const Snapshot shot(popup);
        // With no pictures, the lit row at y = 98 is filled with the third colour given to
        // CreateMenuEx. The unlit row above it must differ.
        EXPECT_EQ(shot.At(2, 4 * kRow + 2), static_cast<COLORREF>(0xB98C15));
        EXPECT_NE(shot.At(2, 3 * kRow + 2), shot.At(2, 4 * kRow + 2));
    }
    Click(popup, 4);
    ASSERT_EQ(g_choices.size(), 1u);
    // Groups ids are row + 1, so row 4 posts 5.
    EXPECT_EQ(g_choices[0].lp, 5);
}

// ---- choosing and closing ---------------------------------------------------------------------

TEST_F(SkinMenuTest, ClickOnARowPostsItsIdToTheOwnerAndCloses) {
    ASSERT_TRUE(Open(Groups()));
    Click(Popups().at(0), 6);
    ASSERT_EQ(g_choices.size(), 1u);
    EXPECT_EQ(g_choices[0].wp, 0u);
    // Row 6 is the seventh group, so id 7 is expected.
    EXPECT_EQ(g_choices[0].lp, 7);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SkinMenuTest, ClosesWithoutAChoiceOnDestroyEscapeOrAPressElsewhere) {
    ASSERT_TRUE(Open(Groups()));
    destroy();
    EXPECT_TRUE(Popups().empty());
    destroy();  // nothing open: nothing happens

    ASSERT_TRUE(Open(Groups()));
    EXPECT_TRUE(Key(VK_ESCAPE));
    EXPECT_TRUE(Popups().empty());

    ASSERT_TRUE(Open(Groups()));
    MSG press{owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), GetTickCount(), {}};
    // A press on the owner goes through DllPreTranslateMessage. It closes the menu but is reported
    // as not taken.
    EXPECT_FALSE(translate(&press)) << "the press still belongs to the owner";
    EXPECT_TRUE(Popups().empty());

    // A real press somewhere else on the screen.
    ASSERT_TRUE(Open(Groups()));
    INPUT in[2] = {};
    in[0].type = INPUT_MOUSE;
    // Absolute input is scaled to 0–65535 over the screen, so 60000 is about 92% across and down,
    // far from the popup opened at (100, 80).
    in[0].mi.dx = 60000;
    in[0].mi.dy = 60000;
    in[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
    in[1] = in[0];
    in[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    Pump(400);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(g_choices.empty());
}

TEST_F(SkinMenuTest, SecondMenuReplacesTheFirst) {
    ASSERT_TRUE(Open(Groups()));
    ASSERT_TRUE(Open({Item(kTopLevel, 40, u"Neverwinter"), Item(kTopLevel, 41, u"War Thunder")}));
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(RowText(popups[0], 1), L"War Thunder");
    Click(popups[0], 1);
    ASSERT_EQ(g_choices.size(), 1u);
    EXPECT_EQ(g_choices[0].lp, 41);
}

TEST_F(SkinMenuTest, ClosesWhenTheOwnerGoesOrTheLibraryIsUnloaded) {
    ASSERT_TRUE(Open(Groups()));
    DestroyWindow(owner);
    // A fresh owner replaces the destroyed one so TearDown still has a window to destroy. The pump
    // gives the menu time to react to its owner going.
    owner = CreateWindowW(L"SkinMenuTestOwner", L"page", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    Pump(400);
    EXPECT_TRUE(Popups().empty());

    ASSERT_TRUE(Open(Groups()));
    // Cleared so TearDown does not call into the library after it is unloaded.
    destroy = nullptr;
    module.reset();  // the popup must not outlive the code that runs it
    Pump(100);
    EXPECT_TRUE(Popups().empty());
}

// ---- sub-menus and keys -----------------------------------------------------------------------

std::vector<MenuItem> WithSubMenu() {
    // The parent field names a command id, so items 11 and 12 sit under "Shooters". The top level
    // shows only commands 1 and 21, which is why its row 1 is "Customisze".
    return {Item(kTopLevel, 1, u"Shooters"), Item(1, 11, u"Battlefield 3 "),
            Item(1, 12, u"Counter-Strike: Global Offensive"), Item(kTopLevel, 21, u"Customisze")};
}

// Returns the first visible popup other than the given one, or null when only that one is open.
HWND Other(HWND popup) {
    for (const HWND p : Popups()) {
        if (p != popup)
            return p;
    }
    return nullptr;
}

TEST_F(SkinMenuTest, SubMenuOpensBesideItsRowOnHoverAndItsItemPostsItsOwnId) {
    ASSERT_TRUE(Open(WithSubMenu()));
    const HWND top = Popups().at(0);
    EXPECT_EQ(RowText(top, 1), L"Customisze");
    Hover(top, 0);
    Pump(500);
    const HWND sub = Other(top);
    ASSERT_NE(sub, nullptr);
    // The sub-menu's left edge meets the top popup's right edge, and their tops line up because
    // row 0 is the first row.
    EXPECT_EQ(WindowRect(sub).left, WindowRect(top).right);
    EXPECT_EQ(WindowRect(sub).top, WindowRect(top).top);
    EXPECT_EQ(RowText(sub, 1), L"Counter-Strike: Global Offensive");

    // The click is made while the sub-menu is open; both popups must stay.
    Click(top, 0);  // the row with the sub-menu chooses nothing
    EXPECT_TRUE(g_choices.empty());
    ASSERT_EQ(Popups().size(), 2u);

    Click(sub, 1);
    ASSERT_EQ(g_choices.size(), 1u);
    EXPECT_EQ(g_choices[0].lp, 12);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SkinMenuTest, KeysMoveThroughRowsOpenSubMenusAndChoose) {
    ASSERT_TRUE(Open(WithSubMenu()));
    const HWND top = Popups().at(0);
    // Down from no lit row lights row 0.
    EXPECT_TRUE(Key(VK_DOWN));  // row 0, the sub-menu
    EXPECT_TRUE(Key(VK_RIGHT));
    ASSERT_EQ(Popups().size(), 2u);
    EXPECT_TRUE(Key(VK_ESCAPE));  // closes the sub-menu only
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_FALSE(Key('A'));
    EXPECT_TRUE(Key(VK_RETURN));  // opens the sub-menu with its first row lit
    ASSERT_NE(Other(top), nullptr);
    // Up from the first row of the two-row sub-menu goes to row 1, which is command 12.
    EXPECT_TRUE(Key(VK_UP));  // wraps to the last row
    EXPECT_TRUE(Key(VK_RETURN));
    ASSERT_EQ(g_choices.size(), 0u) << "posted, not sent";
    Pump(50);
    ASSERT_EQ(g_choices.size(), 1u);
    EXPECT_EQ(g_choices[0].lp, 12);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SkinMenuTest, KeysTypedInTheFocusedOwnerDriveTheMenu) {
    // The owner is shown and focused so the keys injected below go to its queue, and the pump
    // hands them to the menu.
    ShowWindow(owner, SW_SHOW);
    SetForegroundWindow(owner);
    SetFocus(owner);
    Pump(200);
    ASSERT_EQ(GetFocus(), owner);
    ASSERT_TRUE(Open(Groups()));
    for (const WORD vk : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        INPUT in[2] = {};
        in[0].type = INPUT_KEYBOARD;
        in[0].ki.wVk = vk;
        in[1] = in[0];
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        Pump(150);
    }
    ASSERT_EQ(g_choices.size(), 1u);
    // Two Downs light row 1, so Return chooses id 2.
    EXPECT_EQ(g_choices[0].lp, 2);
    EXPECT_TRUE(Popups().empty());
}

// ---- picture for the screenshot test ----------------------------------------------------------

// Run by skin_menu_screenshot.sh: holds the group menu open, with a sub-menu and a lit row, and
// writes the screen rectangle of both popups to the file Q350_SKIN_MENU_READY names.
TEST_F(SkinMenuTest, DISABLED_HoldsAMenuOpenForAScreenshot) {
    auto items = Groups();
    // Both items have parent 2, which gives the second group a sub-menu.
    items.push_back(Item(2, 31, u"Republic Trooper"));
    items.push_back(Item(2, 32, u"Sith Inquisitor"));
    ASSERT_TRUE(Open(items, {40, 40}));
    const HWND top = Popups().at(0);
    // x = 60 and y = 40 + 24 + 12 = 76 place the pointer on row 1 of the top popup.
    SetCursorPos(60, 40 + kRow + kRow / 2);  // the real pointer rests where the hover is
    Hover(top, 1);
    Pump(500);
    const HWND sub = Other(top);
    ASSERT_NE(sub, nullptr);
    SetCursorPos(WindowRect(sub).left + 20, WindowRect(sub).top + kRow / 2);
    Hover(sub, 0);
    Pump(300);
    const RECT a = WindowRect(top);
    const RECT b = WindowRect(sub);
    const char* ready = std::getenv("Q350_SKIN_MENU_READY");
    ASSERT_NE(ready, nullptr);
    // The file gets the top popup's left and top, the width across both popups, and the top
    // popup's height.
    std::ofstream(ready) << a.left << ' ' << a.top << ' ' << (b.right - a.left) << ' '
                         << (a.bottom - a.top) << '\n';
    // The popups stay open for five seconds while the script takes the screenshot.
    Pump(5000);
}

}  // namespace
