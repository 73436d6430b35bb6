#pragma once

// Every private window message of the program and its components: one name for each number, what
// its parameters carry, who sends it and who receives it. No other file writes these numbers.
// Outside programs and drivers rely on none of them; the components shipped with the program
// (KeyCapture.dll, SkinMenu.dll) do, so a number never changes.

namespace q350 {

// Skinned popup menu (the language menu) -> its owner. wParam 0; lParam the chosen item (language
// index 1...12), or 0 when the menu closes.
inline constexpr unsigned kMsgLanguageChoice = 1025;
// KeyCapture.dll's hook -> the window that takes keys. wParam virtual key; lParam flags, bit 7 set
// on release.
inline constexpr unsigned kMsgHookKey = 1034;
// Download or transfer worker -> progress dialog (the DPI indicator takes it too). wParam position
// 0...100; lParam 0.
inline constexpr unsigned kMsgProgress = 1067;
// Skinned progress bar -> its owner. wParam position; lParam the bar's id.
inline constexpr unsigned kMsgProgressPos = 1104;
// Skinned scroll bar -> its list. wParam 1 when the vertical bar shows; lParam 1 for the left side.
inline constexpr unsigned kMsgScrollLayout = 1124;
// List box -> its owner. wParam the list's id; lParam the selected row.
inline constexpr unsigned kMsgListSelection = 1125;
// Tray icon (and a second copy of the program, to wake the first) -> main window. wParam 0; lParam
// the mouse message.
inline constexpr unsigned kMsgTray = 1132;
// List box -> its owner after a row's text was edited in place. wParam the list's id; lParam row.
inline constexpr unsigned kMsgListEdited = 1136;
// Main window -> statistics page: every driver event word before the main window acts on it.
// wParam the event word; lParam as received.
inline constexpr unsigned kMsgStatisticsEvent = 1225;
// Position sampler -> statistics page, every 500 ms. No parameters.
inline constexpr unsigned kMsgPointerSample = 1226;
// SkinMenu.dll -> the macro page and the mouse page. wParam 0; lParam the chosen item's id.
inline constexpr unsigned kMsgSkinMenuChoice = 1281;
// Download worker -> main window: the download went well / failed. No parameters.
inline constexpr unsigned kMsgDownloadDone = 1795;
inline constexpr unsigned kMsgDownloadFailed = 1796;
// Apply button -> main window. No parameters.
inline constexpr unsigned kMsgApply = 1797;
// Bitmap button -> its parent. wParam 513 pressed or 514 released; lParam the button's window.
inline constexpr unsigned kMsgButtonPress = 1805;
// Driver-event worker -> main window. wParam the event word; lParam 0.
inline constexpr unsigned kMsgDriverEvent = 2027;
// Slider -> its page. wParam position; lParam the slider's id.
inline constexpr unsigned kMsgSliderPos = 2048;
// Performance controls -> mouse page: a DPI level's values changed. wParam the level.
inline constexpr unsigned kMsgLevelChanged = 2049;
// Edit box -> its page. wParam the edit window; lParam its id.
inline constexpr unsigned kMsgEditChanged = 2050;
// Pages -> main window: show a hint in the status line. wParam 0; lParam the hint id.
inline constexpr unsigned kMsgHint = 2053;
// Main window -> itself, on the support page's request once the page's click is handled: restore
// the default profile and download it. No parameters.
inline constexpr unsigned kMsgRestoreDefaults = 2054;
// The flasher's starter -> main window, sent on the window's thread just before the flasher
// starts: let go of the mouse. No parameters.
inline constexpr unsigned kMsgFlasherStarting = 2061;
// The flasher's watcher -> main window once the flasher has ended (or could not start). wParam its
// exit code; lParam 0.
inline constexpr unsigned kMsgFlasherEnded = 2062;

// Within one component only, counted from WM_APP (0x8000).
// Tests and tools -> a SkinMenu.dll popup: copy the text drawn in row wParam into the wchar_t
// buffer at lParam (kTextChars); returns its length, or -1 for no such row.
inline constexpr unsigned kMsgSkinMenuRowText = 0x8000 + 1;
// SkinMenu.dll's popup -> itself: close the menu once the current message is handled.
inline constexpr unsigned kMsgSkinMenuClose = 0x8000 + 2;
// Macro page's list -> the macro page: a macro's row was renamed in place. wParam the row.
inline constexpr unsigned kMsgRowRenamed = 0x8000 + 16;
// The thread that adds the tray icon -> main window. wParam 1 when the shell took the icon.
inline constexpr unsigned kMsgTrayAdded = 0x8000 + 40;
// Main window -> itself, after its activation: the control that had the focus gets it back, or,
// when there is none, the first control takes it (so a screen reader names where the keyboard is).
inline constexpr unsigned kMsgFocusFirstStop = 0x8000 + 41;

}  // namespace q350
