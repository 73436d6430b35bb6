/*
 * Builds and runs the advanced tab: four rows, each with a radio-style choice button, a path box
 * and a browse button, placed at the fixed rectangles in kRows and cut from the panel's sheets.
 * Clicking a choice records the row in choices_ and checks only that button. Browsing first
 * chooses the row, then asks for a folder (folder row) or a file; on success it stores the path in
 * choices_ and shows it in the path box and its tooltip. Double-clicking a path box also browses.
 * The two helpers at the end wrap the system open dialog and the shell folder browser.
 */
#include "pages/win/dlg_advance.h"

#include <commdlg.h>
#include <shlobj.h>

#include "base/win/module.h"
#include "lang/language_table.h"
#include "pages/setting_panel_model.h"
#include "skin/win/framework/window.h"
#include "skin/win/info_dlg.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::Wide;

namespace {
// Client-area rectangles of one row's controls; from one row to the next they step down by roughly
// 26 pixels.
struct RowRects {
    RECT label, choice, path, browse;
};
// Indexed by row number: BuildControls places each row's buttons from these rectangles, and
// PaintOver draws the row labels into the label rectangle.
constexpr RowRects kRows[kAdvancedRowCount] = {
    {{41, 36, 127, 56}, {21, 37, 38, 54}, {124, 36, 263, 52}, {273, 33, 349, 55}},
    {{41, 63, 127, 83}, {21, 63, 38, 80}, {124, 63, 262, 79}, {273, 59, 349, 81}},
    {{41, 89, 127, 109}, {21, 88, 38, 105}, {124, 89, 262, 105}, {273, 86, 349, 108}},
    {{41, 116, 127, 136}, {21, 114, 38, 131}, {124, 116, 262, 132}, {273, 113, 349, 135}},
};
// Text colour of the row labels drawn by PaintOver.
constexpr COLORREF kLabelColour = RGB(88, 95, 105);

}  // namespace

// The button number goes straight to the choices record; the base panel gets its window class name
// and two names.
CDlgAdvance::CDlgAdvance(int button)
    : CSubPanel(L"QuorvQ350AdvanceDlg", L"advanced", L"Advanced"), choices_(button) {}

// Every control is cut from the shared sheets; choice and path buttons pass true as the last
// argument and browse buttons pass false.
void CDlgAdvance::BuildControls() {
    font_.Reset(MakePanelFont());
    const wchar_t* browseText = ui::SkinChinese() ? L"浏览" : L"Browse";
    for (int i = 0; i < kAdvancedRowCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        CreateSheetButton(choice_[n], hwnd_, kRows[i].choice, sheets_, true);
        CreateSheetButton(pathBox_[n], hwnd_, kRows[i].path, sheets_, true);
        CreateSheetButton(browse_[n], hwnd_, kRows[i].browse, sheets_, false);
        browse_[n].SetText(browseText);
        choice_[n].accRole = ROLE_SYSTEM_RADIOBUTTON;  // one row of four holds
        pathBox_[n].accRole = ROLE_SYSTEM_TEXT;        // shows the row's path
        // The lambdas capture the row index by value, so each button reports its own row.
        choice_[n].onClick = [this, i] { Choose(i); };
        browse_[n].onClick = [this, i] { Browse(i); };
    }
}

void CDlgAdvance::NameControls(bool chinese) {
    for (int i = 0; i < kAdvancedRowCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        choice_[n].SetAccessibleName(PanelControlName(PanelControl::AdvancedChoice, i, chinese));
        pathBox_[n].SetAccessibleName(PanelControlName(PanelControl::AdvancedPath, i, chinese));
        browse_[n].SetAccessibleName(PanelControlName(PanelControl::AdvancedBrowse, i, chinese));
    }
}

// Labels are looked up in the language table on every paint, so a language change appears at the
// next repaint without rebuilding any controls.
void CDlgAdvance::PaintOver(HDC dc) {
    for (int i = 0; i < kAdvancedRowCount; ++i) {
        DrawPanelText(dc, font_.get(), Wide(lang::Str(kAdvancedRowTexts[static_cast<std::size_t>(i)])), kRows[i].label,
                      kLabelColour);
    }
}

// Keeps the check marks in step with choices_: exactly one row is checked, so Choose(2) leaves
// rows 0, 1 and 3 unchecked.
void CDlgAdvance::Choose(int row) {
    choices_.choose(row);
    for (int i = 0; i < kAdvancedRowCount; ++i) {
        choice_[static_cast<std::size_t>(i)].SetCheck(i == row ? 1 : 0);
    }
}

void CDlgAdvance::Browse(int row) {
    // The row is chosen before the dialog opens, so it stays chosen even when the user cancels.
    Choose(row);
    const std::u16string path =
        row == kAdvancedRowFolder ? AskForFolder() : AskForFile(BrowseSpecOf(row));
    if (path.empty()) {
        return;  // cancelled: the choice stays
    }
    choices_.setPath(row, path);
    auto& box = pathBox_[static_cast<std::size_t>(row)];
    box.SetText(Wide(path));
    box.SetToolTipText(Wide(path));
}

bool CDlgAdvance::OnPanelMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
    if (msg != WM_COMMAND) {
        return false;
    }
    // A path box: a double click browses, a single click does nothing.
    const HWND from = reinterpret_cast<HWND>(lp);
    for (int i = 0; i < kAdvancedRowCount; ++i) {
        if (from == pathBox_[static_cast<std::size_t>(i)].hwnd()) {
            if (HIWORD(wp) == BN_DOUBLECLICKED) {
                Browse(i);
            }
            // Any other notice from a path box is still reported as handled.
            return true;
        }
    }
    return false;
}

std::u16string AskForFile(const BrowseSpec& browse, HWND owner) {
    // "(*.exe)|*.exe||" becomes the dialog's list of zero-terminated strings.
    std::wstring filter = Wide(browse.filter);
    for (wchar_t& c : filter) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    std::wstring fileName = Wide(browse.fileName);
    // The dialog writes the chosen path into this buffer, so it is padded to MAX_PATH to match
    // nMaxFile; a longer start name is cut.
    fileName.resize(MAX_PATH, L'\0');
    const std::wstring folder = Wide(browse.startFolder);
    std::wstring ext = Wide(browse.defaultExtension);
    // The dialog wants the default extension without its dot, so ".wav" becomes "wav"; an empty
    // one passes null and no extension is appended.
    if (!ext.empty() && ext.front() == L'.') {
        ext.erase(0, 1);
    }
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = fileName.data();
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    // Looked up in comdlg32 on the first call and kept for later calls; if it is not found, the
    // function returns empty, just as when the user cancels.
    static const auto open =
        win::SystemProc<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    if (open == nullptr) {
        return {};
    }
    ui::ModalLoop loop;
    if (!open(&ofn)) {
        return {};
    }
    // The result ends at the first null in the buffer, or at MAX_PATH characters if there is none.
    const std::size_t n = wcsnlen(fileName.data(), MAX_PATH);
    return std::u16string(fileName.begin(), fileName.begin() + static_cast<std::ptrdiff_t>(n));
}

std::u16string AskForFolder() {
    // Zeroed: no owner window, root or title is given to the browser.
    BROWSEINFOW info{};
    PIDLIST_ABSOLUTE list = nullptr;
    {
        ui::ModalLoop loop;
        list = SHBrowseForFolderW(&info);
    }
    if (list == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDListW(list, path);
    // The item list is freed with the COM allocator whether or not a path came out of it.
    CoTaskMemFree(list);
    if (!ok) {
        return {};  // not a file-system folder
    }
    const std::size_t n = wcsnlen(path, MAX_PATH);
    return std::u16string(path, path + n);
}

}  // namespace q350::pages
