/*
 * The macro page's window side: it builds skinned buttons, two owner-drawn lists and three edit
 * boxes, turns clicks and page messages into calls on MacroPageModel, and then brings the controls
 * back in line with the model through the Show methods. Keys come from the host's keyboard hook as
 * kMsgHookKey, and presses on the mouse pictures are turned into the same message, so both reach
 * model_.onKey. The model's WriteTimer calls land in start and stop below, and the page timer's
 * WM_TIMER runs WriteNow. Hiding the page stops recording and capture; showing it reads the
 * library again.
 */
#include "pages/win/macro_dlg.h"

#include <windowsx.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "config/key_tables.h"
#include "lang/language_table.h"
#include "outside/KeyCapture/key_capture.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/skin_ids.h"
#include "skin/win/skin_scroll.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::ToRect;
using ui::Wide;
using ui::WindowText;

namespace {

using namespace macro_layout;

// Listed in the order of the header's Sheet enum (normal, down, over), which indexes sheets_.
constexpr const wchar_t* kSheetFiles[] = {L"Macro_normal.bmp", L"Macro_down.bmp",
                                          L"Macro_over.bmp"};
// Bitmap resource used to skin both lists' scroll bars; if it does not load, the lists keep the
// system's scroll bars.
constexpr WORD kScrollSkinResource = 147;
constexpr COLORREF kListBackground = RGB(20, 20, 20);
// Also the text colour of the selected list row.
constexpr COLORREF kEditText = RGB(21, 140, 185);
constexpr COLORREF kEditBackground = RGB(15, 15, 15);
constexpr COLORREF kRowText = RGB(150, 150, 150);
constexpr COLORREF kSelectedFill = RGB(37, 37, 37);
// The page's timer that writes Macro.cfg after a change.
constexpr UINT_PTR kWriteTimerId = 1;
// ES_NUMBER keeps typed characters to digits; used by the loop count box and, without WS_VISIBLE,
// by the hidden pause box.
constexpr DWORD kNumberEdit = WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL | ES_CENTER;
// Read-only and created hidden: only OnKey writes a key name into it.
constexpr DWORD kKeyEditStyle = WS_CHILD | ES_READONLY | ES_AUTOHSCROLL | ES_CENTER;

// Controls whose window was never created are skipped rather than passed to SetVisible.
void ShowControl(HWND hwnd, bool shown) {
    if (hwnd != nullptr) {
        ui::SetVisible(hwnd, shown);
    }
}

}  // namespace

// The model is handed the page itself, which privately implements WriteTimer through start and
// stop.
CMacroDlg::CMacroDlg(WinPageHost& host, bool chineseLayout)
    : CPageBase(host), model_(host, *this), chineseLayout_(chineseLayout) {}

// SetTimer with an id already in use restarts that timer, so each call pushes the write back by
// ms. Before the window exists the request is dropped.
void CMacroDlg::start(std::uint32_t ms) {
    if (hwnd_ != nullptr) {
        SetTimer(hwnd_, kWriteTimerId, ms, nullptr);
    }
}

void CMacroDlg::stop() {
    if (hwnd_ != nullptr) {
        KillTimer(hwnd_, kWriteTimerId);
    }
}

// Returns at once for any outcome but NotWritten. After a failed write the model's lists may no
// longer match the rows on screen, so all three views are rebuilt. SessionEnding passes tell =
// false so that no box is shown.
void CMacroDlg::WriteNow(bool tell) {
    const SaveOutcome out = model_.writeNow();
    if (out != SaveOutcome::NotWritten) {
        return;
    }
    ShowMacros();
    ShowEvents();
    ShowRepeat();
    if (tell) {
        Report(out);
    }
}

// Order matters: the sheets must be loaded before BuildControls cuts the buttons' looks out of
// them, and the over and down sheets may only be freed afterwards.
bool CMacroDlg::OnInitDialog() {
    LoadSheets();
    // Without the menu library the group menu does not open; everything else works.
    menus_.load();
    BuildControls();
    WireClicks();
    // The controls have cut their looks out of the sheets; painting needs the normal one only.
    sheets_[kOver].Reset();
    sheets_[kDown].Reset();
    // Starts on the custom group; OnGroupChosen also fills the lists, the repeat choice, the
    // editor and the recorder.
    OnGroupChosen(kGroupCustom);
    return true;
}

void CMacroDlg::LoadSheets() {
    LoadLayoutSheets(kSheetFiles, chineseLayout_, sheets_);
}

// Creates a child edit whose control id is id and which uses the dialog's font, limited to limit
// characters. Returns nullptr on failure, and every caller checks for it.
HWND CMacroDlg::MakeEdit(const Rect& r, UINT id, DWORD style, int limit, const wchar_t* text) {
    const HWND edit = CreateWindowExW(
        0, L"EDIT", text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd_,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (edit != nullptr) {
        SendMessageW(edit, WM_SETFONT, SendMessageW(hwnd_, WM_GETFONT, 0, 0), FALSE);
        SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    }
    return edit;
}

void CMacroDlg::BuildControls() {
    const HBITMAP n = sheets_[kNormal].get(), o = sheets_[kOver].get(), d = sheets_[kDown].get();
    // twoState buttons draw a check state. With toggleOnClick off, a click does not change that
    // state; the Show methods set it from the model.
    auto button = [&](ui::CGDIBitmapBtn& b, const Rect& r, bool twoState) {
        const RECT rect = ToRect(r);
        b.Create(hwnd_, rect);
        b.SetSheetImages(n, o, d, n, rect);
        b.checkMode = twoState ? 1 : 0;
        b.toggleOnClick = 0;
    };
    button(record_, kRecord, false);
    button(group_, kGroup, false);
    button(noPause_, kNoPause, true);
    button(loop_, kLoop, true);
    button(toggle_, kToggle, true);
    button(hold_, kHold, true);
    button(newMacro_, kNewMacro, false);
    button(deleteMacro_, kDeleteMacro, false);
    button(insertEvent_, kInsertEvent, false);
    button(deleteEvent_, kDeleteEvent, false);
    button(modifyEvent_, kModifyEvent, false);
    button(keyType_, kKeyType, true);
    button(keyOk_, kKeyOk, false);
    button(pauseType_, kPauseType, true);
    button(pauseOk_, kPauseOk, false);
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        button(pictures_[i], kPictures[i], false);
        // The pictures report both press and release (kMsgButtonPress, handled in OnPicture), so a
        // held mouse button can be recorded.
        pictures_[i].notifyPress = 1;
    }
    listBrush_.Reset(CreateSolidBrush(kListBackground));
    editBrush_.Reset(CreateSolidBrush(kEditBackground));
    scrollSkin_.Reset(ui::LoadBitmapResource(kScrollSkinResource));
    // A list whose Create fails is skipped and keeps no window; the Show methods check hwnd() for
    // that reason.
    for (auto [list, r, id] : {std::tuple{&macroList_, kMacroList, kMacroListId},
                               std::tuple{&eventList_, kEventList, kEventListId}}) {
        if (!list->Create(hwnd_, ToRect(r), id)) {
            continue;
        }
        list->SetBackground(listBrush_.get());
        list->textColour = kRowText;
        list->selectedFill = kSelectedFill;
        list->selectedText = kEditText;
        list->SetNotifyTarget(hwnd_);
        if (scrollSkin_) {
            ui::SkinWndScroll(list->hwnd(), scrollSkin_.get());
        }
    }
    // Only macro rows can be renamed in place; a finished rename arrives as kMsgListEdited.
    macroList_.editableByDoubleClick = 1;
    // The initial texts are placeholders: ShowRepeat overwrites the loop count, and the key and
    // pause boxes are cleared before each use. Four digits cap a pause at 9999.
    loopEdit_ = MakeEdit(kLoopCount, kLoopEditId, kNumberEdit, 4, L"1");
    keyEdit_ = MakeEdit(kKeyEdit, kKeyEditId, kKeyEditStyle, 1, L"A");
    pauseEdit_ = MakeEdit(kPauseEdit, kPauseEditId, kNumberEdit & ~WS_VISIBLE, 4, L"7");
    // The editor's controls start hidden; ShowEditor reveals them by mode.
    for (ui::CGDIBitmapBtn* hidden : {&keyType_, &keyOk_, &pauseType_, &pauseOk_}) {
        ShowControl(hidden->hwnd(), false);
    }
    for (auto [object, edit] : {std::pair{&loopBox_, loopEdit_}, std::pair{&keyBox_, keyEdit_},
                                std::pair{&pauseBox_, pauseEdit_}}) {
        if (edit != nullptr) {
            object->Subclass(edit);
        }
    }
    // The repeat options and the editor's two event kinds are choices of one of a group; the
    // pause option stays a check box.
    for (ui::CGDIBitmapBtn* b : {&loop_, &toggle_, &hold_, &keyType_, &pauseType_}) {
        b->accRole = ROLE_SYSTEM_RADIOBUTTON;
    }
    // Sets the record and group captions and the screen-reader names for the first time.
    LanguageChanged();
}

void CMacroDlg::NameControls() {
    using lang::Str;
    using lang::StringId;
    auto name = [](ui::Window& w, StringId id) { w.SetAccessibleName(Str(id)); };
    // The recorder's and the group's buttons are named by their captions.
    name(noPause_, StringId::str_macro_delay);
    name(loop_, StringId::str_macro_loop);
    name(toggle_, StringId::str_macro_switchOnOff);
    name(hold_, StringId::str_macro_pressedPlay);
    name(newMacro_, StringId::str_new_macro);
    name(deleteMacro_, StringId::str_del_macro);
    name(insertEvent_, StringId::str_macro_new);
    name(deleteEvent_, StringId::str_macro_del);
    name(modifyEvent_, StringId::str_macro_modify);
    name(keyType_, StringId::str_macro_msg6);
    name(keyOk_, StringId::str_ok);
    name(pauseType_, StringId::str_macro_msg7);
    name(pauseOk_, StringId::str_ok);
    name(pictures_[0], StringId::str_click);
    name(pictures_[1], StringId::str_middle);
    name(pictures_[2], StringId::str_menu);
    name(macroList_, StringId::str_macro_list);
    name(eventList_, StringId::str_macro_event);
    name(loopBox_, StringId::str_macro_loop);
    name(keyBox_, StringId::str_macro_msg6);
    name(pauseBox_, StringId::str_macro_msg7);
}

// The record and group captions depend on the language, so both are shown again before the names
// are updated.
void CMacroDlg::LanguageChanged() {
    ShowRecorder();
    ShowGroup();
    NameControls();
    Invalidate(false);
}

// ---- showing the model --------------------------------------------------------------------------

void CMacroDlg::ShowGroup() {
    group_.SetText(Wide(GroupName(model_.group(), host_.chinese())));
}

// Ends an open in-place rename without keeping it, because its row is about to be removed. Redraw
// is switched off while every row is rebuilt, which avoids flicker.
void CMacroDlg::ShowMacros() {
    const HWND list = macroList_.hwnd();
    if (list == nullptr) {
        return;
    }
    macroList_.EndEdit(false);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const MacroRow& row : model_.macros()) {
        macroList_.AddItem(Wide(row.name), 0, row.id, false);
    }
    // LB_SETCURSEL with -1 clears the selection.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(model_.selectedRow()), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Keeps the selected row's index across the rebuild while it is still in range. For example, with
// row 5 selected and only 3 events left, the selection is cleared.
void CMacroDlg::ShowEvents() {
    const HWND list = eventList_.hwnd();
    if (list == nullptr) {
        return;
    }
    if (model_.loadCutShort()) {
        OutputDebugStringW(Wide(kNotAnItemTrace).c_str());
    }
    const int selected = SelectedEvent();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    AppendNewEvents();
    const int count = eventList_.Count();
    SendMessageW(list, LB_SETCURSEL, selected < count ? static_cast<WPARAM>(selected) : -1, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Adds only the events after the rows already shown. For example, with 4 rows and 6 events, events
// 4 and 5 are added. After LB_RESETCONTENT the count is 0, so everything is added. OnKey relies on
// this to grow the list during a recording.
void CMacroDlg::AppendNewEvents() {
    const auto& events = model_.events();
    for (std::size_t i = static_cast<std::size_t>(eventList_.Count()); i < events.size(); ++i) {
        eventList_.AddItem(Wide(EventText(events[i])), EventRowKind(events[i]),
                           MacroEventValue(events[i]), false);
    }
}

// The three repeat buttons act as one choice: at most one is checked, taken from the model.
void CMacroDlg::ShowRepeat() {
    const RepeatOption option = model_.repeatOption();
    loop_.SetCheck(option == RepeatOption::Loop ? 1 : 0);
    toggle_.SetCheck(option == RepeatOption::Toggle ? 1 : 0);
    hold_.SetCheck(option == RepeatOption::Hold ? 1 : 0);
    const std::u16string text = model_.loopText();
    // Writing only when the text differs avoids resetting the caret while the user types.
    if (loopEdit_ != nullptr && WindowText(loopEdit_) != text) {
        // Writing the box is no edit of the user's: it saves nothing.
        loading_ = true;
        SetWindowTextW(loopEdit_, Wide(text).c_str());
        loading_ = false;
    }
}

// Hidden hides every editor control. Key and Pause both show the two type choices, plus only their
// own edit box and OK button.
void CMacroDlg::ShowEditor() {
    const EditorMode mode = model_.editorMode();
    const bool types = mode != EditorMode::Hidden;
    ShowControl(keyType_.hwnd(), types);
    ShowControl(pauseType_.hwnd(), types);
    keyType_.SetCheck(mode == EditorMode::Key ? 1 : 0);
    pauseType_.SetCheck(mode == EditorMode::Pause ? 1 : 0);
    ShowControl(keyEdit_, mode == EditorMode::Key);
    ShowControl(keyOk_.hwnd(), mode == EditorMode::Key);
    ShowControl(pauseEdit_, mode == EditorMode::Pause);
    ShowControl(pauseOk_.hwnd(), mode == EditorMode::Pause);
}

// While recording, the buttons that change macros or events are disabled.
void CMacroDlg::ShowRecorder() {
    const bool recording = model_.recording();
    record_.SetText(Wide(RecordCaption(recording, host_.chinese())));
    for (ui::CGDIBitmapBtn* b :
         {&newMacro_, &deleteMacro_, &insertEvent_, &deleteEvent_, &modifyEvent_}) {
        if (b->hwnd() != nullptr) {
            EnableWindow(b->hwnd(), recording ? FALSE : TRUE);
        }
    }
    noPause_.SetCheck(model_.noPause ? 1 : 0);
    // Recording may have started or stopped, so the keyboard hook is checked again.
    UpdateHook();
}

// The hook is wanted while recording or capturing a key, and it is only switched on a change.
// Switching it off stops delivery but leaves the key receiver set.
void CMacroDlg::UpdateHook() {
    const bool wanted = model_.recording() || model_.capturing();
    if (wanted == hookOn_) {
        return;
    }
    if (wanted) {
        host_.setKeyReceiver(hwnd_);
        host_.setKeyDelivery(true);
        // The keys the user presses now are for the hook: typed into a list they would select
        // another macro by its first letter. The record button does nothing with them.
        SetFocus(record_.hwnd());
    } else {
        host_.setKeyDelivery(false);
    }
    hookOn_ = wanted;
}

// Stops the recording and reports its outcome, closes a key capture, and then writes Macro.cfg,
// telling the user if the write failed.
void CMacroDlg::StopEverything() {
    Report(model_.stopRecording());
    if (model_.capturing()) {
        model_.closeEditor();
        ShowEditor();
    }
    ShowRecorder();
    WriteNow(true);
}

void CMacroDlg::SessionEnding() {
    if (hwnd_ != nullptr) {
        // Nobody is there to be told any more.
        const SaveOutcome out = model_.stopRecording();
        (void)out;
        ShowRecorder();
        WriteNow(false);
    }
}

// Saved and Nothing are silent. Each other outcome shows its text in the current language in the
// skinned box.
void CMacroDlg::Report(SaveOutcome outcome) {
    std::u16string_view text;
    const bool chinese = host_.chinese();
    switch (outcome) {
        case SaveOutcome::LibraryFull:
            text = LibraryFullText(chinese);
            break;
        case SaveOutcome::NotWritten:
            text = NotSavedText(chinese);
            break;
        case SaveOutcome::TooLong:
            text = TooLongText(chinese);
            break;
        case SaveOutcome::LastKey:
            text = LastKeyText(chinese);
            break;
        case SaveOutcome::Saved:
        case SaveOutcome::Nothing:
            return;
    }
    ui::ShowInfoBox(Wide(text), 0, hwnd_);
}

// -1 when no row is selected or the list does not exist.
int CMacroDlg::SelectedEvent() const {
    if (eventList_.hwnd() == nullptr) {
        return -1;
    }
    const LRESULT row = SendMessageW(eventList_.hwnd(), LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

// ---- what the user does -------------------------------------------------------------------------

void CMacroDlg::OpenGroupMenu() {
    // Menu commands run 1..kGroupCount while item indexes run 0..kGroupCount-1. A choice comes
    // back as kMsgSkinMenuChoice with the command in LOWORD(lp).
    std::vector<skinmenu::MenuItem> items(kGroupCount);
    for (int g = 1; g <= kGroupCount; ++g) {
        skinmenu::MenuItem& item = items[static_cast<std::size_t>(g - 1)];
        item.parent = skinmenu::kTopLevel;
        item.command = g;
        SetField(item.text, skinmenu::kTextChars, GroupMenuText(g, host_.chinese()));
    }
    RECT r{};
    GetWindowRect(group_.hwnd(), &r);
    // Opens the menu just below the group button's left edge, in screen coordinates.
    menus_.openMenu(hwnd_, POINT{r.left + 1, r.bottom + 1}, items, host_.programFolder());
}

void CMacroDlg::OnGroupChosen(int group) {
    // A recording ends before the lists change: it is stored into its own macro.
    Report(model_.listGroup(group));
    ShowGroup();
    ShowMacros();
    ShowEvents();
    ShowRepeat();
    ShowEditor();
    ShowRecorder();
}

void CMacroDlg::ToggleRecording() {
    if (model_.recording()) {
        Report(model_.stopRecording());
        ShowEvents();  // with the releases of keys still held, or as stored when nothing came
    } else if (model_.startRecording()) {
        ShowEvents();
        ShowEditor();
    }
    ShowRecorder();
}

void CMacroDlg::EndRename() {
    // A click anywhere else on the page ends the in-place rename as the loss of the focus does
    // (Enter never reaches the edit: the program drops it before any window sees it).
    if (macroList_.editRow() >= 0) {
        macroList_.EndEdit(true);
    }
}

// Runs from a posted message, after the list has finished its own edit. Compares the shown text
// with the model's name, so a failed or altered rename puts the model's name back. The row is
// checked against both the model and the list.
void CMacroDlg::OnRenamed(int row) {
    if (row < 0 || row >= static_cast<int>(model_.macros().size()) || row >= macroList_.Count()) {
        return;
    }
    const MacroRow& macro = model_.macros()[static_cast<std::size_t>(row)];
    if (macroList_.ItemText(row) != Wide(macro.name)) {
        // ReplaceItem can move the selection, so it is saved and set again.
        const LRESULT selected = SendMessageW(macroList_.hwnd(), LB_GETCURSEL, 0, 0);
        macroList_.ReplaceItem(row, 0, Wide(macro.name), macro.id);
        SendMessageW(macroList_.hwnd(), LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
}

void CMacroDlg::WireClicks() {
    // Every click first closes the group menu and ends a rename; the keyboard hook then follows
    // what the page does.
    auto on = [this](ui::CGDIBitmapBtn& button, std::function<void()> action) {
        button.onClick = [this, action = std::move(action)] {
            menus_.destroyMenu();
            EndRename();
            action();
            UpdateHook();
        };
    };
    on(record_, [this] { ToggleRecording(); });
    on(group_, [this] { OpenGroupMenu(); });
    on(noPause_, [this] {
        model_.noPause = !model_.noPause;
        ShowRecorder();
    });
    // Builds one click action per repeat option. The model may refuse the option; ShowRepeat then
    // restores the checks.
    auto repeat = [this](RepeatOption option) {
        return [this, option] {
            Report(model_.chooseRepeat(option));
            ShowRepeat();
        };
    };
    on(loop_, repeat(RepeatOption::Loop));
    on(toggle_, repeat(RepeatOption::Toggle));
    on(hold_, repeat(RepeatOption::Hold));
    on(newMacro_, [this] {
        // The model is given the current tick count together with the request.
        model_.newMacro(GetTickCount());
        ShowMacros();
        ShowEvents();
        ShowRepeat();
    });
    on(deleteMacro_, [this] {
        switch (model_.deleteSelected()) {
            case DeleteOutcome::InUse:
                ui::ShowInfoBox(Wide(MacroInUseText(host_.chinese())), 0, hwnd_);
                break;
            case DeleteOutcome::NotWritten:
                Report(SaveOutcome::NotWritten);
                break;
            case DeleteOutcome::Deleted:
                ShowMacros();
                ShowEvents();
                ShowEditor();
                break;
            case DeleteOutcome::Nothing:
                break;
        }
    });
    on(insertEvent_, [this] {
        model_.showTypes();
        ShowEditor();
    });
    on(deleteEvent_, [this] {
        // -1 is passed on when nothing is selected; the model decides what that means.
        const int selected = SelectedEvent();
        Report(model_.deleteEvent(selected));
        ShowEvents();
    });
    on(modifyEvent_, [this] {
        model_.modifyEvent(SelectedEvent());
        if (model_.editorMode() == EditorMode::Pause) {
            OpenPauseBox();  // the new number replaces the old one, it is not added to it
        } else {
            if (model_.editorMode() == EditorMode::Key) {
                SetWindowTextW(keyEdit_, L"");
            }
            ShowEditor();
        }
    });
    on(keyType_, [this] {
        model_.keyMode();
        SetWindowTextW(keyEdit_, L"");
        ShowEditor();
    });
    on(pauseType_, [this] {
        model_.pauseMode();
        OpenPauseBox();
    });
    // Shared by both OK buttons. It reads the pause box and keeps digits only: "250" gives 250,
    // and an empty box gives 0. Four characters cannot overflow the 32-bit value.
    auto confirm = [this] {
        const std::u16string text = WindowText(pauseEdit_);
        std::uint32_t ms = 0;
        for (char16_t c : text) {
            if (c >= u'0' && c <= u'9') {
                ms = ms * 10 + static_cast<std::uint32_t>(c - u'0');
            }
        }
        Report(model_.confirmEditor(SelectedEvent(), ms));
        ShowEvents();
        ShowEditor();
    };
    on(keyOk_, confirm);
    on(pauseOk_, confirm);
}

// Focus goes to the box so that typed digits land there.
void CMacroDlg::OpenPauseBox() {
    SetWindowTextW(pauseEdit_, L"");
    ShowEditor();
    SetFocus(pauseEdit_);
}

void CMacroDlg::OnKey(int virtualKey, unsigned flags) {
    switch (model_.onKey(virtualKey, flags, GetTickCount())) {
        case KeyUse::Captured:
            // Only the low byte of the virtual-key code picks the name.
            SetWindowTextW(keyEdit_, Wide(MacroKeyNames(virtualKey & 0xFF)).c_str());
            break;
        case KeyUse::Recorded:
            AppendNewEvents();
            // During a recording the selection is cleared and the list is scrolled so that the
            // newest row is at the top.
            SendMessageW(eventList_.hwnd(), LB_SETCURSEL, -1, 0);
            SendMessageW(eventList_.hwnd(), LB_SETTOPINDEX,
                         static_cast<WPARAM>(eventList_.Count() - 1), 0);
            break;
        case KeyUse::Ignored:
        case KeyUse::Dropped:
            break;
    }
}

// Turns a picture's press or release into the same kMsgHookKey a keyboard key would send, using
// kPictureKeys for that picture. Anything other than WM_LBUTTONDOWN counts as a release. Ignored
// unless recording or capturing.
void CMacroDlg::OnPicture(WPARAM press, HWND picture) {
    if (!model_.recording() && !model_.capturing()) {
        return;
    }
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        if (picture == pictures_[i].hwnd()) {
            SendMessageW(hwnd_, kMsgHookKey, static_cast<WPARAM>(kPictureKeys[i]),
                         press == WM_LBUTTONDOWN ? 0 : kKeyReleasedFlag);
        }
    }
}

// The two hint ids the code treats as editor areas count only while the editor is open. Each area
// is widened by one pixel to the left and top and is inclusive on the right and bottom, so left 10
// and right 20 match x from 9 to 20. Overlapping areas give several hints.
std::vector<int> CMacroDlg::HintsFor(POINT p) const {
    const bool editor = model_.editorMode() != EditorMode::Hidden;
    std::vector<int> hints;
    for (const HintArea& area : MacroHintAreas()) {
        const bool editorControl = area.hint == 41 || area.hint == 42;
        const Rect& r = area.rect;
        if ((!editorControl || editor) && p.x >= r.left - 1 && p.x <= r.right && p.y >= r.top - 1 &&
            p.y <= r.bottom) {
            hints.push_back(area.hint);
        }
    }
    return hints;
}

// Returns true when the message is handled here; for some messages result carries the reply.
bool CMacroDlg::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_COMMAND:
            menus_.destroyMenu();
            EndRename();
            // lp is the sending control's window. Commands with lp 0, from menus or accelerators,
            // only close the menu and end a rename.
            if (reinterpret_cast<HWND>(lp) == loopEdit_) {
                // The loop count's edit box: each change of its number.
                if (HIWORD(wp) == EN_CHANGE && !loading_) {
                    Report(model_.editLoopText(WindowText(loopEdit_)));
                }
            } else if (lp != 0) {
                UpdateHook();
            }
            return true;
        case WM_CTLCOLOREDIT:
        // A read-only edit such as the key box asks with WM_CTLCOLORSTATIC, so both messages get
        // the same colours and brush.
        case WM_CTLCOLORSTATIC: {
            const HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, kEditText);
            SetBkColor(dc, kEditBackground);
            result = reinterpret_cast<LRESULT>(editBrush_.get());
            return true;
        }
        // wp is the id of the list that sent the message. Choosing a macro may stop a recording,
        // which is why the recorder is shown again when one was running.
        case kMsgListSelection:
            if (wp == kEventListId) {
                EndRename();
            }
            if (wp == kMacroListId) {
                const LRESULT row = SendMessageW(macroList_.hwnd(), LB_GETCURSEL, 0, 0);
                const bool wasRecording = model_.recording();
                Report(model_.select(row == LB_ERR ? -1 : static_cast<int>(row)));
                ShowEvents();
                ShowRepeat();
                if (wasRecording) {
                    ShowRecorder();
                }
            }
            result = 1;
            return true;
        // lp is the row being renamed. The edit's text is read here, and OnRenamed runs later
        // through a posted message.
        case kMsgListEdited:
            if (wp == kMacroListId) {
                const int row = static_cast<int>(lp);
                const HWND edit = macroList_.editWindow();
                if (edit == nullptr) {
                    return true;
                }
                const std::u16string text = WindowText(edit);
                if (model_.rename(row, text) == RenameOutcome::Failed) {
                    MessageBoxW(hwnd_, Wide(kRenameErrorText).c_str(),
                                Wide(kRenameErrorTitle).c_str(), MB_OK);
                }
                PostMessageW(hwnd_, kMsgRowRenamed, static_cast<WPARAM>(row), 0);
            }
            result = 1;
            return true;
        case kMsgRowRenamed:
            OnRenamed(static_cast<int>(wp));
            return true;
        case kMsgHookKey:
            OnKey(static_cast<int>(wp), static_cast<unsigned>(lp));
            result = 1;
            return true;
        case kMsgButtonPress:
            OnPicture(wp, reinterpret_cast<HWND>(lp));
            result = 1;
            return true;
        case kMsgSkinMenuChoice:
            menus_.destroyMenu();
            // LOWORD(lp) is the group number set as the item's command in OpenGroupMenu.
            OnGroupChosen(LOWORD(lp));
            return true;
        case WM_TIMER:
            // Other timers are left to the default handling.
            if (wp != kWriteTimerId) {
                return false;
            }
            WriteNow(true);
            return true;
        case WM_LBUTTONDOWN:
            menus_.destroyMenu();
            EndRename();
            // Returning false lets the click go on to the default handling.
            return false;
        case WM_SHOWWINDOW:
            if (wp == FALSE) {
                // A hidden page records nothing and captures nothing.
                StopEverything();
            } else {
                // The library is read after the pages are made, and other pages change it.
                model_.refresh();
                ShowMacros();
                ShowEvents();
                ShowRepeat();
            }
            return false;
        // Stores a running recording and writes Macro.cfg while the window still exists, then
        // turns off key delivery if the hook is still on.
        case WM_DESTROY:
            SessionEnding();
            if (hookOn_) {
                host_.setKeyDelivery(false);
                hookOn_ = false;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace q350::pages
