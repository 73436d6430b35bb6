/*
 * Builds the macro tab: a games list on the left and a macros list on the right, both styled like
 * the other panels' lists and sending their selection to this panel. Selecting a different game
 * refills the macros list from the library, and each row stores its macro id as item data. Result
 * reads the selected macro's id back from that data.
 */
#include "pages/win/dlg_macro_set.h"

#include "pages/setting_panel_model.h"
#include "pages/win/dlg_base.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"
#include "skin/win/skin_scroll.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::Wide;

namespace {
constexpr UINT kGamesId = 10001;
constexpr UINT kMacrosId = 10002;
constexpr RECT kGamesRect{1, 1, 184, 168};
constexpr RECT kMacrosRect{188, 1, 369, 168};
constexpr int kRowHeight = 16;
constexpr WORD kScrollSkinResource = 147;

}  // namespace

CDlgMacroSet::CDlgMacroSet(const MacroLibrary& library, bool chinese)
    : CSubPanel(L"QuorvQ300MacrosetDlg", L"macro", L"Macro"), library_(library), chinese_(chinese) {}

void CDlgMacroSet::BuildControls() {
    background_.Reset(CreateSolidBrush(kPanelListBackground));
    scrollSkin_.Reset(ui::LoadBitmapResource(kScrollSkinResource));
    // Both lists go through the same setup; a list that fails to create is skipped, and a missing
    // games list ends the build before any rows are added.
    for (auto [list, rect, id] : {std::tuple{&games_, kGamesRect, kGamesId},
                                  std::tuple{&macros_, kMacrosRect, kMacrosId}}) {
        if (!list->Create(hwnd_, rect, id, kPanelListStyle)) {
            continue;
        }
        StyleSkinList(*list, background_.get(), kRowHeight);
        list->SetNotifyTarget(hwnd_);
        if (scrollSkin_) {
            ui::SkinWndScroll(list->hwnd(), scrollSkin_.get());
        }
    }
    if (games_.hwnd() == nullptr) {
        return;
    }
    for (int row = 0; row < kGameRowCount; ++row) {
        games_.AddItem(Wide(GameRowText(row, chinese_)), 0, static_cast<DWORD>(row), false);
    }
    // Whatever the games list reports as selected right after filling, possibly -1, becomes
    // gameRow_ and picks the first set of macros.
    gameRow_ = static_cast<int>(SendMessageW(games_.hwnd(), LB_GETCURSEL, 0, 0));
    FillMacros(gameRow_);
}

void CDlgMacroSet::NameControls(bool chinese) {
    games_.SetAccessibleName(PanelControlName(PanelControl::GameList, 0, chinese));
    macros_.SetAccessibleName(PanelControlName(PanelControl::MacroList, 0, chinese));
}

void CDlgMacroSet::FillMacros(int gameRow) {
    if (macros_.hwnd() == nullptr) {
        return;
    }
    // The old rows are cleared and redraw is switched off while the new ones are added; then
    // redraw is turned back on and the list is invalidated so it repaints once.
    SendMessageW(macros_.hwnd(), LB_RESETCONTENT, 0, 0);
    SendMessageW(macros_.hwnd(), WM_SETREDRAW, FALSE, 0);
    for (const MacroRow& row : MacrosOfGame(library_, gameRow)) {
        macros_.AddItem(Wide(row.name), 0, row.id, false);
    }
    SendMessageW(macros_.hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(macros_.hwnd(), nullptr, TRUE);
}

PanelResult CDlgMacroSet::Result() const {
    if (macros_.hwnd() == nullptr) {
        return {};
    }
    const LRESULT row = SendMessageW(macros_.hwnd(), LB_GETCURSEL, 0, 0);
    // No selected macro gives the no-selection result; the plain empty PanelResult is only for a
    // list that was never created.
    if (row == LB_ERR) {
        return MacroSetResult(std::nullopt);
    }
    const LRESULT id = SendMessageW(macros_.hwnd(), LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    return MacroSetResult(static_cast<std::uint32_t>(id));
}

bool CDlgMacroSet::OnPanelMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
    if (msg != kMsgListSelection) {
        return false;
    }
    // wp is the sending list's id and lp is compared with gameRow_, so picking the same game again
    // does nothing; the row is then read again from the games list, and a negative row leaves the
    // macros as they were.
    if (wp == kGamesId && static_cast<int>(lp) != gameRow_) {
        const auto row = static_cast<int>(SendMessageW(games_.hwnd(), LB_GETCURSEL, 0, 0));
        if (row >= 0) {
            gameRow_ = row;
            FillMacros(gameRow_);
        }
    }
    // Every selection message is treated as handled, including those from the macros list.
    return true;
}

}  // namespace q350::pages
