/*
 * Shows the program's messages in the form each caller asks for: skinned boxes, an auto-closing
 * skinned notice, or standard message boxes. DebugOutputNotifier writes the text to the debugger
 * output instead, for work that must not open windows.
 */
#include "app/win/win_notifier.h"

#include <string>

#include "skin/win/framework/window.h"
#include "skin/win/info_dlg.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::app {

using ui::Wide;

void ShowAutoCloseNotice(HWND owner, std::u16string_view text) {
    ui::CInfoDlg box;
    box.message = Wide(text);
    box.questionForm = 0;
    box.autoClose = 1;
    box.DoModal(owner);
}

int WinNotifier::show(MessageForm form, std::u16string_view text) {
    // A stale owner handle gives an unowned box instead of one tied to a destroyed window.
    const HWND owner = owner_ != nullptr && IsWindow(owner_) ? owner_ : nullptr;
    switch (form) {
        case MessageForm::SkinnedNotice:
            // Any answer other than kMessageOk, such as closing the box, is reported as
            // kMessageCancel.
            return ui::ShowInfoBox(Wide(text), 0, owner) == kMessageOk ? kMessageOk
                                                                        : kMessageCancel;
        case MessageForm::SkinnedQuestion:
            return ui::ShowInfoBox(Wide(text), 1, owner) == kMessageOk ? kMessageOk
                                                                        : kMessageCancel;
        case MessageForm::SkinnedAutoClose:
            // Notices and standard boxes ask nothing, so they always report kMessageOk.
            ShowAutoCloseNotice(owner, text);
            return kMessageOk;
        case MessageForm::StandardInfo:
        case MessageForm::StandardWarning: {
            const wchar_t* caption = form == MessageForm::StandardInfo ? L"Info" : L"Warning";
            ui::ModalLoop loop;
            MessageBoxW(owner, Wide(text).c_str(), caption, MB_OK);
            return kMessageOk;
        }
    }
    return kMessageOk;
}

// The form is ignored. Each text becomes one prefixed line, and kMessageOk is returned, so a
// question asked here counts as accepted.
int DebugOutputNotifier::show(MessageForm, std::u16string_view text) {
    std::wstring line(L"Q350Config: ");
    line.append(text.begin(), text.end());
    line += L"\n";
    OutputDebugStringW(line.c_str());
    return kMessageOk;
}

}  // namespace q350::app
