#pragma once
// Keyboard use of the program's windows. The skinned controls are owner-drawn windows that the
// dialog manager knows nothing of, so the framework moves the focus itself:
// - Tab and Shift+Tab step through the focus stops of the top-level window in front (its
//   TabStops(): by default its visible, enabled controls with an interactive role, in reading
//   order), Ctrl+Tab and Ctrl+Shift+Tab go to the window's OnCtrlTab, Escape to its OnEscapeKey;
// - Space and Enter on a focused control do what a click does (its OnActivateKey); the pages'
//   filter of dialog keys never lets the dialog manager see them;
// - arrow keys (and Home, End, Page Up, Page Down) move a radio button group's choice or go to the
//   focused control's OnArrowKey (sliders);
// - the focused stop shows a mark in the skin's accent colour once the keyboard has been used to
//   move around, and every focus change of a control is announced to screen readers.
// None of it applies while a keyboard hook takes the keys for the recorder or a key combination.
#include <windows.h>

#include <vector>

#include "skin/focus_order.h"

namespace q350::ui {

class Window;

// The keyboard keys of the thread's windows are handled while at least one KeyboardUse lives (the
// main window holds one, every modal dialog of the framework another): the main message loop asks
// HandleKeyboard itself; for the modal loops of dialogs one filter of the thread does.
class KeyboardUse {
public:
    KeyboardUse();
    ~KeyboardUse();
    KeyboardUse(const KeyboardUse&) = delete;
    KeyboardUse& operator=(const KeyboardUse&) = delete;
};

// A check of the modal loops' filter for messages that the keyboard left alone (the pages' dialog
// keys); true drops the message. One per thread.
using KeyDropper = bool (*)(const MSG& message);
void SetKeyDropper(KeyDropper dropper);

// Handles a key message for a window of the thread; true when it was used and must not be
// dispatched.
bool HandleKeyboard(const MSG& message);

// Whether a window is a focus stop: visible (with its parents), enabled, bound to the framework
// and of an interactive role that is not unavailable.
bool IsFocusStop(HWND window);
// The focus stops among the descendants of root, in reading order (screen positions); root itself
// need not be shown yet.
std::vector<HWND> FocusStops(HWND root);
// Moves the focus from the stop holding it to the next (or previous) stop of its top-level
// window; false when that window has none.
bool MoveFocus(HWND from, bool backward);
// Focuses the first stop of window; false when it has none.
bool FocusFirstStop(HWND window);

// A keyboard hook takes the keys (the recorder, the key combination capture): the keyboard moves
// nothing until it stops.
void SetKeysTakenByHook(bool taken);
bool KeysTakenByHook();

// The slider key of a virtual key (arrows, Home, End, Page Up, Page Down); false for others.
bool SliderKeyOf(UINT virtualKey, skin::SliderKey& key);

// Whether focus marks are shown: from the first key that moved the focus on. Tests may set it.
bool FocusMarksShown();
void ShowFocusMarks(bool shown);
// Draws the focus mark over the client area of window.
void DrawFocusMark(HWND window);

}  // namespace q350::ui
