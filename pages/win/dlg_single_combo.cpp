/*
 * Key-combination tab. BuildControls creates four modifier toggles and an invisible CKeyBox, and
 * ComboCapture holds the modifier state and the captured key. Keys arrive as kMsgHookKey messages
 * in OnPanelMessage, which passes them to ComboCapture::onKeyEvent. Depending on the change
 * reported, it then refreshes the toggles or the key name. PaintOver draws the key's name on the
 * tab itself; the box only carries that name for screen readers and takes keyboard focus.
 */
#include "pages/win/dlg_single_combo.h"

#include "config/key_tables.h"
#include "outside/KeyCapture/key_capture.h"
#include "skin/win/framework/keyboard.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

namespace {
// Toggles in ComboCapture's order: Ctrl, Alt, Shift, Win.
constexpr RECT kToggleRects[ComboCapture::kModifierCount] = {
    {59, 45, 72, 58}, {59, 70, 72, 83}, {59, 94, 72, 108}, {58, 119, 72, 133}};
constexpr RECT kKeyTextRect{169, 78, 310, 99};
// One pixel above and left of the text rectangle, and wider (168..328 against 169..310), so an
// invalidation also covers the previous, possibly longer name.
constexpr RECT kKeyRedrawRect{168, 77, 328, 102};
constexpr COLORREF kKeyColour = RGB(23, 148, 195);
}  // namespace

bool CKeyBox::Create(HWND parent, const RECT& rect) {
    // The class is registered once per process. If registration failed, the Create below fails.
    static const bool registered = ui::RegisterWindowClass(L"Q350KeyBox", 0, nullptr, nullptr);
    (void)registered;
    return Window::Create(L"Q350KeyBox", L"", WS_CHILD | WS_VISIBLE, 0, rect, parent, 0);
}

void CKeyBox::SetKeyName(std::wstring name) {
    // An equal name returns here, so a repeated key raises no value-change event.
    if (name == keyName_) {
        return;
    }
    keyName_ = std::move(name);
    if (hwnd_ != nullptr) {
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    }
}

void CKeyBox::OnPaint() {
    ui::PaintDc dc(hwnd_);  // the tab below shows the key
}

bool CKeyBox::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
    switch (msg) {
        case WM_NCHITTEST:
            // The mouse passes through the box to the tab below.
            result = HTTRANSPARENT;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The tab below draws what the box shows: it is redrawn with or without the mark.
            if (const HWND parent = GetParent(hwnd_)) {
                // The box's rectangle in the parent's coordinates is invalidated without erasing
                // the background.
                RECT r = ui::RectIn<RECT>(hwnd_, parent);
                InvalidateRect(parent, &r, FALSE);
            }
            // Returns false so the default focus handling still runs.
            return false;
        default:
            return false;
    }
}

CDlgSingleCombo::CDlgSingleCombo()
    : CSubPanel(L"QuorvQ300SingleCombDlg", L"combo", L"Combo") {}

void CDlgSingleCombo::BuildControls() {
    font_.Reset(MakePanelFont());
    for (int i = 0; i < ComboCapture::kModifierCount; ++i) {
        auto& toggle = toggles_[static_cast<std::size_t>(i)];
        CreateSheetButton(toggle, hwnd_, kToggleRects[i], sheets_, true);
        // i is captured by value. The toggle at index i switches the modifier of the same index,
        // in kToggleRects' order.
        toggle.onClick = [this, i] {
            capture_.toggle(static_cast<ComboCapture::Modifier>(i));
            ShowToggles();
        };
    }
    keyBox_.Create(hwnd_, kKeyTextRect);
    // The toggles start from capture_'s current state.
    ShowToggles();
}

void CDlgSingleCombo::NameControls(bool chinese) {
    for (int i = 0; i < ComboCapture::kModifierCount; ++i) {
        toggles_[static_cast<std::size_t>(i)].SetAccessibleName(
            PanelControlName(PanelControl::Modifier, i, chinese));
    }
    keyBox_.SetAccessibleName(PanelControlName(PanelControl::KeyBox, 0, chinese));
}

void CDlgSingleCombo::ShowToggles() {
    for (int i = 0; i < ComboCapture::kModifierCount; ++i) {
        toggles_[static_cast<std::size_t>(i)].SetCheck(
            capture_.isOn(static_cast<ComboCapture::Modifier>(i)) ? 1 : 0);
    }
}

void CDlgSingleCombo::PaintOver(HDC dc) {
    // Key 0 means nothing is captured, so no name is drawn.
    if (capture_.key() == 0) {
        return;
    }
    const std::u16string name = KeyName(capture_.key());
    DrawPanelText(dc, font_.get(), std::wstring(name.begin(), name.end()), kKeyTextRect,
                  kKeyColour, true);
}

bool CDlgSingleCombo::OnPanelMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
    switch (msg) {
        case kMsgHookKey: {
            // Tab is only taken as leaving when focus marks are shown; otherwise it goes to the
            // capture like any other key.
            if (wp == VK_TAB && ui::FocusMarksShown()) {
                // A keyboard user leaving the key box, not a key to capture (nor the Shift
                // held for Shift+Tab).
                if (capture_.leaveByTab()) {
                    ShowToggles();
                }
                return true;
            }
            // Only the low eight bits of lp reach onKeyEvent.
            const auto change = capture_.onKeyEvent(static_cast<int>(wp),
                                                    static_cast<std::uint32_t>(lp & 0xFF));
            if (change == ComboCapture::Change::Modifier) {
                ShowToggles();
            } else if (change == ComboCapture::Change::Key) {
                const std::u16string name = KeyName(capture_.key());
                keyBox_.SetKeyName(std::wstring(name.begin(), name.end()));
                // The redraw rectangle is invalidated so PaintOver draws the new name over the
                // sheet.
                InvalidateRect(hwnd_, &kKeyRedrawRect, FALSE);
            }
            // Every hook key is reported handled, whatever change the capture reported.
            return true;
        }
        default:
            return false;
    }
}

}  // namespace q350::pages
