#pragma once
// CWndPopup: a borderless topmost popup whose picture is composed off-screen and handed to the
// system as a layered window; CMenuEx, a vertical list of clickable items with icons on it; and
// CMenuExA, the language menu.
//
// A popup object lives on the heap and deletes itself after its window is destroyed; its creator
// keeps only a pointer and forgets it when the owner hears 1025 with lParam 0 (the popup closing).
// When Create fails the creator deletes the object.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/geometry.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/framework/gdiplus_include.h"
#include "skin/win/framework/window.h"
#include "skin/win/framework/messages.h"

namespace q350::ui {

class CWndPopup : public Window {
public:
    CWndPopup();
    // The frame picture: "PNG" resource 173 (65 x 65). False when it is missing.
    bool LoadFrameImage();
    // Creates the popup owned by parent at rect (screen coordinates) and shows it.
    bool Create(HWND parent, const RECT& rect);
    // Composes the picture and hands it to the system.
    void Render();
    bool hasFrame() const { return frame_ != nullptr; }

protected:
    virtual void DrawContent(HDC dc, const RECT& client);
    virtual void DrawImages(HDC dc, const RECT& client);
    virtual void OnInitItems() {}
    virtual bool OnHover(int x, int y);
    virtual bool OnPress(int x, int y);
    virtual bool OnRelease(int x, int y);

    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    void OnFinalMessage() override { delete this; }

    Font font_;
    UINT notifyMessage_ = kMsgLanguageChoice;

private:
    void HoverAtCursor();

    std::unique_ptr<Gdiplus::Image> frame_;
    int frameW_ = 0;
    int frameH_ = 0;
    POINT showPos_{};
    bool hoverRequested_ = false;
    bool leftDown_ = false;
    bool captured_ = false;
};

class CMenuEx : public CWndPopup {
public:
    CMenuEx() { accRole = ROLE_SYSTEM_MENUPOPUP; }
    struct Item {
        int command = 0;
        std::unique_ptr<Gdiplus::Image> icon;
        int iconW = 0;
        int iconH = 0;
        std::wstring text;
        skin::Rect rect;
    };
    // Appends an item with the icon of "PNG" resource pngId; returns the number of items.
    int AppendItem(const std::wstring& text, int pngId, int command);
    int hotItem() const { return hot_; }
    const std::vector<Item>& items() const { return items_; }

    // The keyboard, while the menu has the focus (it takes it when it opens): the arrows, Home and
    // End move the lit item, Space or Enter chooses it, Escape closes the menu.
    bool OnArrowKey(UINT key) override;
    bool OnActivateKey() override;
    bool OnEscapeKey() override;
    // A menu popup (named by its owner) whose items are menu items named by their text; the lit
    // one is focused, and a screen reader hears of it as it lights.
    int AccessibleItemCount() const override { return static_cast<int>(items_.size()); }
    bool AccessibleItemAt(int index, AccessibleItem& item) const override;
    bool AccessibleItemRect(int index, RECT& rect) const override;

protected:
    void DrawContent(HDC dc, const RECT& client) override;
    void DrawImages(HDC dc, const RECT& client) override;
    bool OnHover(int x, int y) override;
    bool OnRelease(int x, int y) override;

private:
    void Layout();
    void AnnounceHotItem() const;

    std::vector<Item> items_;
    int hot_ = -1;
};

// The language menu: the twelve languages with their flags, reporting the language index.
class CMenuExA : public CMenuEx {
protected:
    void OnInitItems() override;
};

// What an owner keeps of one of these popups: its window, never the object, which deletes itself
// whenever the window goes, however that happens. A window that is gone, or a handle the system
// has given to another window since, counts as closed.
class PopupRef {
public:
    void set(const CWndPopup& popup, HWND owner) {
        popup_ = popup.hwnd();
        owner_ = owner;
    }
    bool open() const {
        return popup_ != nullptr && IsWindow(popup_) && GetWindow(popup_, GW_OWNER) == owner_;
    }
    // Asks the popup to close (it tells its owner as it goes) and forgets it.
    void close() {
        if (open()) {
            PostMessageW(popup_, WM_CLOSE, 0, 0);
        }
        popup_ = nullptr;
    }
    // Destroys it at once and forgets it.
    void destroy() {
        if (open()) {
            DestroyWindow(popup_);
        }
        popup_ = nullptr;
    }
    void forget() { popup_ = nullptr; }

private:
    HWND popup_ = nullptr;
    HWND owner_ = nullptr;
};

}  // namespace q350::ui
