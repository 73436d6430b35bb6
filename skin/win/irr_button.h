#pragma once
// CIrrButton: a button of any shape (the main window's page and profile tabs). Its looks are the
// parts of the page's sheets under its shape; the sheets stay the page's.
#include <windows.h>

#include <string>
#include <vector>

#include "skin/looks.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/buttons_common.h"
#include "skin/win/framework/window.h"

namespace q350::ui {

class CIrrButton : public SkinButton {
public:
    // Creates the button with the shape of region (parent coordinates; the caller keeps region).
    bool CreateFromRegion(HRGN region, HWND parent);
    // The same from a polygon traced in order and closed back to its first point.
    bool CreateFromPolygon(const std::vector<POINT>& points, HWND parent);

    // The four sheets (normal, over, down, disabled); the button only refers to them.
    void SetSheets(HBITMAP normal, HBITMAP over, HBITMAP down, HBITMAP disabled);
    void SetText(const std::wstring& text);
    // Selects or deselects: releases a held capture, clears the pressed state and redraws.
    void SetSelected(bool selected);
    // Whether a point in client coordinates lies on the button.
    bool HitTest(POINT client) const;
    const RECT& box() const { return box_; }

    int selectionMode = 0;
    BYTE selected = 0;
    int captured = 0;

    // Named after its caption unless given a name; a selected page tab is selected, any other
    // selected button (a profile tab) checked.
    std::wstring AccessibleName() const override { return accName.empty() ? text_ : accName; }
    long AccessibleState() const override {
        if (selected == 0) {
            return 0;
        }
        return accRole == ROLE_SYSTEM_PAGETAB ? STATE_SYSTEM_SELECTED : STATE_SYSTEM_CHECKED;
    }

    // A click from the keyboard; the look then follows the real pointer again (the press and
    // release at the middle left the button lit as if the pointer were over it).
    bool OnActivateKey() override;
    // The mark of the focus follows the button's shape: it draws only inside it.
    HRGN FocusMarkShape() const override { return region_.get(); }

protected:
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void Track(POINT client);
    void RedrawNow();
    void Draw(const DRAWITEMSTRUCT& dis);

    HBITMAP sheets_[4] = {};
    Region region_;  // shape at the button's origin
    RECT box_{};     // bounding box in parent coordinates
    POINT centre_{};
    std::wstring text_;
};

}  // namespace q350::ui
