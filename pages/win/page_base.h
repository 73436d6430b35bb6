#pragma once

// The base of the main window's pages: a child dialog in the page area that can be shown and
// hidden, makes its controls reflect the profile record on request and reports hover help to the
// main window. WinPageHost is what the main window offers its pages.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "pages/flasher_start.h"
#include "pages/page_host.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/framework/keyboard.h"
#include "skin/win/framework/window.h"
#include "skin/win/framework/messages.h"

namespace q350::pages {

class WinPageHost : public PageHost {
public:
    // The main window: parent of the pages, receiver of hints.
    virtual HWND mainWindow() const = 0;
    // The program folder, ending with a backslash.
    virtual const std::wstring& programFolder() const = 0;
    // Key delivery of the keyboard-hook library (kMsgHookKey to the receiver); nothing happens
    // when the library did not load.
    virtual void setKeyReceiver(HWND window) = 0;
    virtual void setKeyDelivery(bool on) = 0;
    // The program's settings (the registry), usable from any thread; null when the host keeps
    // none.
    virtual SettingsStore* settings() { return nullptr; }

    // What the support page asks the main window to do; the window does it itself, with the
    // mouse it holds. UI thread only.
    // Puts the default settings into the record and sends them as Apply does; false, with
    // nothing changed, while a download runs.
    virtual bool restoreDefaults() = 0;
    // Hands the mouse to the flasher: the one start of a run, whoever asks first.
    virtual FlasherStart startFlasher() = 0;
    // The mouse's firmware version, read under the window's device lock without waiting for it:
    // while a download holds the mouse, the version read last. False when it is not known.
    virtual bool firmwareVersion(std::uint32_t& version) = 0;
};

// Enter, Escape, Space and F1 reach no page or panel of the program: the keyboard's filter of the
// thread drops their key-down and key-up messages before the dialog manager sees them, for every
// window that holds a DialogKeys and all of its children, once the keyboard has done with them
// what it does (Space and Enter click the focused control, Escape cancels a popup). Edit controls
// keep them, so names can still be typed. Keys that the keyboard hook delivers are not messages of
// this thread and are not affected.
class DialogKeys {
public:
    DialogKeys() = default;
    ~DialogKeys() { Release(); }
    DialogKeys(const DialogKeys&) = delete;
    DialogKeys& operator=(const DialogKeys&) = delete;

    // From now on window and its children get none of the keys (the filter is installed with the
    // first window of the thread and removed with the last).
    void Hold(HWND window);
    void Release();

    // Whether a message is one the filter drops: a key-down or key-up of Enter, Escape, Space or
    // F1 for a held window or a child of one, not an edit control.
    static bool Drops(const MSG& message);

private:
    HWND window_ = nullptr;
    std::unique_ptr<ui::KeyboardUse> keyboard_;
};

// The base of every page: a child dialog in the page area that paints its background from the
// page's sheet, erases nothing, keeps Enter, Escape, Space and F1 from the dialog manager, and posts
// the hints of the areas under the pointer to the main window. A page adds only what is its own:
// what it draws over the background, its hint areas, its messages; its controls carry their own
// click handlers.
class CPageBase : public ui::Dialog {
public:
    explicit CPageBase(WinPageHost& host);

    // Creates the page hidden as a child of parent at rect (parent coordinates).
    bool Create(HWND parent, const RECT& rect);
    void Show(bool shown);
    // Makes every control reflect the record for the current mode.
    virtual void ShowRecord() { Invalidate(false); }
    // The language changed: texts drawn from the language table are redrawn.
    virtual void LanguageChanged() { Invalidate(false); }
    // Windows is ending the session (or the program is closing): keep what must not be lost.
    virtual void SessionEnding() {}

protected:
    // The page's own messages, after the base has done its part.
    virtual bool OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // The picture the page's background is painted from; black without one.
    virtual HBITMAP Background() const { return nullptr; }
    // What the page draws over its background.
    virtual void PaintOver(HDC dc) { (void)dc; }
    // The hints for a pointer position in page coordinates, each posted in order (the main window
    // keeps the last).
    virtual std::vector<int> HintsFor(POINT p) const {
        (void)p;
        return {};
    }
    // Posts a hint code to the main window.
    void PostHint(int code) const;

    WinPageHost& host_;

private:
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) final;
    bool DrawsItself() const final { return true; }
    void OnPaint() final;

    DialogKeys keys_;
};

// The file of one of a page's pictures: skins\chs\<name> in the Chinese layout where the skin
// has it there, skins\<name> otherwise.
std::wstring LayoutSkinPath(const std::wstring& name, bool chineseLayout);
// Reads a page's sheets for its layout, sheets[i] from names[i]; gives the size of the first.
SIZE LoadLayoutSheets(std::span<const wchar_t* const> names, bool chineseLayout,
                      ui::Bitmap* sheets);

// Copies the part of sheet at origin + area over area of dc (black without a sheet).
void DrawSheet(HDC dc, HBITMAP sheet, POINT origin, const RECT& area);

// Whether a message is a key-down or key-up of Enter, Escape, Space or F1.
bool IsDialogKey(UINT message, WPARAM virtualKey);

}  // namespace q350::pages
