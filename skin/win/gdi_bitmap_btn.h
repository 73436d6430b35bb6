#pragma once
// CGDIBitmapBtn: a rectangular button drawn from four pictures, optionally with a caption.
#include <windows.h>

#include <string>

#include "skin/looks.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/buttons_common.h"
#include "skin/win/framework/window.h"

namespace q350::ui {

class CGDIBitmapBtn : public SkinButton {
public:
    // Creates the visible owner-drawn child button at rect (parent coordinates).
    bool Create(HWND parent, const RECT& rect, UINT id = 0);

    // Cuts the four looks out of the sheets at rect; a sheet without bitmap leaves its look.
    void SetSheetImages(HBITMAP normal, HBITMAP over, HBITMAP down, HBITMAP disabled,
                        const RECT& rect);
    // Takes over the four bitmaps (deleting the current ones).
    void SetImages(HBITMAP normal, HBITMAP over, HBITMAP down, HBITMAP disabled);
    void SetText(const std::wstring& text);
    const std::wstring& text() const { return text_; }
    void SetCheck(int value);
    void SetToolTipText(const std::wstring& text);
    void SetTextRect(const RECT& r) {
        textRect = r;
        hasTextRect = true;
    }

    int checkMode = 0;
    int checkState = 0;
    int toggleOnClick = 0;
    int hoverEnabled = 1;
    int notifyPress = 0;
    bool hasTextRect = false;
    RECT textRect{};

    // Named after its caption unless given a name. Without a role of its own a two-state button
    // is a check box, any other a push button; a checked one says so (a set page tab that it is
    // selected). A button given the role of a text only shows its caption: that is its value, and
    // it cannot be edited.
    CGDIBitmapBtn() { accRole = 0; }
    std::wstring AccessibleName() const override { return accName.empty() ? text_ : accName; }
    long AccessibleRole() const override {
        if (accRole != 0) {
            return accRole;
        }
        return checkMode != 0 ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_PUSHBUTTON;
    }
    long AccessibleState() const override {
        if (accRole == ROLE_SYSTEM_TEXT) {
            return STATE_SYSTEM_READONLY;
        }
        if (checkMode == 0 || checkState == 0) {
            return 0;
        }
        return accRole == ROLE_SYSTEM_PAGETAB ? STATE_SYSTEM_SELECTED : STATE_SYSTEM_CHECKED;
    }
    bool AccessibleValue(std::wstring& value) const override {
        if (accRole != ROLE_SYSTEM_TEXT) {
            return SkinButton::AccessibleValue(value);
        }
        value = text_;
        return true;
    }

protected:
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void Draw(const DRAWITEMSTRUCT& dis);

    Bitmap images_[4];  // normal, over, down, disabled
    std::wstring text_;
    HWND tooltip_ = nullptr;
    bool toolAdded_ = false;
};

}  // namespace q350::ui
