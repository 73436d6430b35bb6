#pragma once
// Pieces shared by the skinned buttons: their window class and the hover tracking.
#include <windows.h>

#include "skin/looks.h"
#include "skin/win/framework/window.h"

namespace q350::ui {

// What the skinned push buttons share: the hover state, the colours of their caption in each look
// and the look their last drawing chose.
class SkinButton : public Control {
public:
    SkinButton() { accRole = ROLE_SYSTEM_PUSHBUTTON; }

    int hover = 0;
    COLORREF textColourNormal = skin::kTextNormalDefault;
    COLORREF textColourHover = skin::kTextHoverDefault;
    COLORREF textColourDown = skin::kTextDownDefault;

    skin::Look lastLook() const { return lastLook_; }

protected:
    skin::Look lastLook_ = skin::Look::Normal;
};

// The push-button class behind every skinned button (a superclass of the system's button).
const wchar_t* ButtonClass();
// Owner-drawn visible child push button.
inline constexpr DWORD kOwnerDrawButtonStyle = 0x5000000B;

// The window that hears of a button: its owner when it has one, else its parent.
HWND NotifyTarget(HWND button);

// Hover tracking of rectangular buttons on a pointer move (after the default handling): captures
// the pointer while it is over the button, ends the hover when it is over another window and
// posts the move to the parent in the parent's coordinates.
void TrackHover(HWND button, int& hover, WPARAM keys, LPARAM pos);
// Capture lost: the hover ends unless the pointer still is over the button.
void HoverCaptureLost(HWND button, int& hover);

// The messages every rectangular skinned button handles alike: no background erasing, hover
// tracking on pointer moves, the hover's end on a lost capture or focus. True when the message was
// handled here (result set); a lost focus ends the hover and is still left to the default handling.
bool HandleHoverMessage(Window& button, int& hover, UINT msg, WPARAM wp, LPARAM lp,
                        LRESULT& result);

}  // namespace q350::ui
