/*
 * Runs the modal button setting panel. Run shows it over the page window. OnInitDialog loads the
 * skin sheets, centres and shapes the window, creates the close, OK, Restore, Disable and four tab
 * buttons, and creates the four sub-panels hidden in one rectangle. Every click goes through the
 * SettingPanelModel, which decides which tab button is set and which sub-panel shows, and answers
 * with a Hook that starts or stops key capture. captureWanted_ holds what the model asked for and
 * capturing_ what the host was last told, so key delivery is switched only on a change. OK and
 * Restore store the model's PanelResult before Finish ends the dialog.
 */
#include "pages/win/setting_dlg.h"

#include "skin/win/framework/keyboard.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"

namespace q350::pages {

namespace {
// Client coordinates inside the panel's sheet; the buttons cut their looks from the sheets at
// these same rectangles.
constexpr RECT kCloseRect{383, 1, 411, 24};
constexpr RECT kOkRect{316, 254, 393, 289};
constexpr RECT kRestoreRect{238, 254, 315, 289};
constexpr RECT kDisableRect{23, 258, 42, 277};
// Four tab strips side by side, in the same order as kTabTexts, tabs_ and the sub-panels combo_,
// macroSet_, basic_, advanced_.
constexpr RECT kTabRects[4] = {
    {0, 37, 110, 64}, {111, 37, 207, 64}, {208, 37, 303, 64}, {304, 37, 412, 64}};
// All four sub-panels share this rectangle; only the one the model shows is visible.
constexpr RECT kSubPanelRect{21, 74, 391, 243};
// Used when the normal sheet gave no width, so the panel still gets a size.
constexpr SIZE kDefaultSize{412, 296};  // without pictures

constexpr RECT kTitleRect{135, 1, 277, 20};
constexpr RECT kCurrentRect{5, 16, 180, 38};
constexpr RECT kDisableTextRect{46, 258, 106, 278};
constexpr COLORREF kTitleColour = RGB(88, 95, 105);
constexpr COLORREF kTextColour = RGB(189, 189, 200);
constexpr COLORREF kTabText = RGB(83, 97, 103);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One English and Chinese pair per label; of() picks by the language passed at the time of the
// call.
struct Texts {
    const wchar_t* english;
    const wchar_t* chinese;
    const wchar_t* of(bool zh) const { return zh ? chinese : english; }
};
constexpr Texts kTabTexts[4] = {
    {L"Singlecomb", L"组合键"}, {L"Macro Set", L"宏设置"}, {L"Base", L"基本功能"},
    {L"Advanced", L"高级功能"}};
constexpr Texts kOkText{L"OK", L"确定"};
constexpr Texts kRestoreText{L"Restore", L"恢复默认"};
constexpr Texts kTitleText{L"Key setting panel", L"按键设定面板"};
constexpr Texts kCurrentText{L"Current function: ", L"当前功能: "};
constexpr Texts kDisableText{L"Disable key", L"禁用按键"};

// A popup with no caption or frame: the panel draws its own sheet and is dragged by its body (see
// WM_LBUTTONDOWN).
ui::Dialog::Template PanelTemplate() {
    ui::Dialog::Template t;
    t.style = WS_POPUP | DS_SETFONT;
    return t;
}
}  // namespace

// The model takes the button and the host's mode as they are at construction, so the panel works
// on the mode that was current when it opened.
CSettingDlg::CSettingDlg(WinPageHost& host, int button, std::wstring currentFunction)
    : Dialog(PanelTemplate()),
      host_(host),
      model_(button, host.currentMode()),
      currentFunction_(std::move(currentFunction)),
      macroSet_(host.macros(), host.chinese()),
      advanced_(button) {}

CSettingDlg::~CSettingDlg() {
    // However the panel went, the hook no longer delivers keys to its windows.
    host_.setKeyDelivery(false);
}

// page_ must be set before DoModal, because OnInitDialog reads its rectangle to centre the panel.
// Delivery is switched off again after DoModal, whichever way the dialog ended.
bool CSettingDlg::Run(HWND page) {
    page_ = page;
    const INT_PTR end = DoModal(page);
    host_.setKeyDelivery(false);
    return end == IDOK;
}

bool CSettingDlg::OnInitDialog() {
    keys_.Hold(hwnd_);
    SetWindowTextW(hwnd_, L"QuorvQ300Setting");
    sheets_.Load(L"setting", L"Setting");
    const SIZE size = sheets_.size.cx > 0 ? sheets_.size : kDefaultSize;
    RECT page{};
    GetWindowRect(page_, &page);
    // Centred over the page window's screen rectangle and cut to the shape of the normal sheet.
    PlacePanel(hwnd_, page, size, sheets_.normal());
    font_.Reset(MakePanelFont());

    const bool zh = host_.chinese();
    CreateSheetButton(close_, hwnd_, kCloseRect, sheets_, false);
    CreateSheetButton(ok_, hwnd_, kOkRect, sheets_, false);
    ok_.SetText(kOkText.of(zh));
    CreateSheetButton(restore_, hwnd_, kRestoreRect, sheets_, false);
    restore_.SetText(kRestoreText.of(zh));
    // tabs_, kTabRects and kTabTexts each hold four entries, so the index stays in range.
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        CreateSheetButton(tabs_[i], hwnd_, kTabRects[i], sheets_, true);
        tabs_[i].SetText(kTabTexts[i].of(zh));
        tabs_[i].textColourNormal = kTabText;
        tabs_[i].textColourHover = kWhite;
        tabs_[i].textColourDown = kWhite;
    }
    // Two-state, like the tabs: its check follows model_.disabled() through ShowTabs, not the
    // click itself.
    CreateSheetButton(disable_, hwnd_, kDisableRect, sheets_, true);
    WireClicks();

    // Created after the buttons and all hidden; SelectTab then lets the model choose the visible
    // one.
    for (CSubPanel* panel : std::initializer_list<CSubPanel*>{&combo_, &macroSet_, &basic_,
                                                              &advanced_}) {
        panel->Create(hwnd_, kSubPanelRect);
        panel->Show(false);
    }
    NameControls();
    // Goes through the model like a tab click, so the first tab's hook, button state and sub-panel
    // are set the same way as later clicks.
    SelectTab(kTabCombo);
    // The panel starts at its open tab.
    SetFocus(tabs_[0].hwnd());
    // False keeps the focus just set on the first tab instead of letting the dialog pick a
    // control.
    return false;
}

void CSettingDlg::NameControls() {
    const bool zh = host_.chinese();
    accRole = ROLE_SYSTEM_DIALOG;
    SetAccessibleName(PanelControlName(PanelControl::Panel, 0, zh));
    close_.SetAccessibleName(PanelControlName(PanelControl::Close, 0, zh));
    ok_.SetAccessibleName(PanelControlName(PanelControl::Ok, 0, zh));
    restore_.SetAccessibleName(PanelControlName(PanelControl::Restore, 0, zh));
    disable_.SetAccessibleName(PanelControlName(PanelControl::DisableKey, 0, zh));
    // Same order as tabs_, so tab i and its sub-panel get one name.
    CSubPanel* panels[4] = {&combo_, &macroSet_, &basic_, &advanced_};
    for (int i = 0; i < 4; ++i) {
        // Tab ids run up from kTabCombo; for example, the third tab (i = 2) is kTabCombo + 2.
        const std::u16string name = PanelControlName(PanelControl::Tab, kTabCombo + i, zh);
        tabs_[static_cast<std::size_t>(i)].accRole = ROLE_SYSTEM_PAGETAB;
        tabs_[static_cast<std::size_t>(i)].SetAccessibleName(name);
        panels[i]->SetAccessibleName(name);
        panels[i]->NameControls(zh);
    }
}

void CSettingDlg::ApplyHook(SettingPanelModel::Hook hook) {
    // Start and Stop only record the wish; UpdateCapture decides with the focus. Unchanged returns
    // before it.
    switch (hook) {
        case SettingPanelModel::Hook::Start:
            captureWanted_ = true;
            break;
        case SettingPanelModel::Hook::Stop:
            captureWanted_ = false;
            break;
        case SettingPanelModel::Hook::Unchanged:
            return;
    }
    UpdateCapture();
}

void CSettingDlg::UpdateCapture() {
    const HWND keyBox = combo_.keyBox();
    // Capture is on only when wanted and either focus marks are hidden (pointer use) or the key
    // box has the focus. For example, wanted, marks shown and focus on a tab gives off; moving the
    // focus to the key box gives on.
    const bool on = captureWanted_ &&
                    (!ui::FocusMarksShown() || (keyBox != nullptr && GetFocus() == keyBox));
    // The host is called only on a transition.
    if (on == capturing_) {
        return;
    }
    capturing_ = on;
    if (on) {
        // The receiver is set before delivery starts, so the first delivered key already goes to
        // the combination sub-panel.
        host_.setKeyReceiver(combo_.hwnd());
    }
    host_.setKeyDelivery(on);
}

void CSettingDlg::SelectTab(int tab) {
    ApplyHook(model_.selectTab(tab));
    ShowTabs();
}

// Copies the model's state to every tab check, sub-panel visibility and the Disable check; needed
// after each model change, because the buttons do not toggle themselves.
void CSettingDlg::ShowTabs() {
    CSubPanel* panels[4] = {&combo_, &macroSet_, &basic_, &advanced_};
    for (int i = 0; i < 4; ++i) {
        const int tab = kTabCombo + i;
        tabs_[static_cast<std::size_t>(i)].SetCheck(model_.tabButtonSet(tab) ? 1 : 0);
        panels[i]->Show(model_.panelShown(tab));
    }
    disable_.SetCheck(model_.disabled() ? 1 : 0);
}

void CSettingDlg::Finish(bool ok) {
    // Cleared together with delivery so capturing_ matches what the host was last told.
    capturing_ = false;
    host_.setKeyDelivery(false);
    End(ok ? IDOK : IDCANCEL);
}

void CSettingDlg::WireClicks() {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        // i is captured by value; the tab id follows the same kTabCombo + i mapping as
        // NameControls and ShowTabs.
        tabs_[i].onClick = [this, i] { SelectTab(kTabCombo + static_cast<int>(i)); };
    }
    disable_.onClick = [this] {
        ApplyHook(model_.clickDisable());
        ShowTabs();
    };
    close_.onClick = [this] { Finish(false); };
    // Restore always ends with IDOK, so Run returns true with the model's restored setting in
    // result_.
    restore_.onClick = [this] {
        result_ = model_.restore();
        Finish(true);
    };
    ok_.onClick = [this] {
        // The model gets callbacks rather than values, so it decides which sub-panels it reads.
        SettingPanelModel::SubPanels panels;
        panels.basic = [this] {
            PanelResult r;
            r.value = basic_.SelectedCode();
            return r;
        };
        panels.advanced = [this] { return advanced_.Result(); };
        panels.macro = [this] { return macroSet_.Result(); };
        panels.combo = [this] { return combo_.Result(); };
        result_ = model_.ok(panels);
        // Ends as IDOK only when the model says the result ends with OK; otherwise the panel
        // closes as cancelled and Run returns false.
        Finish(SettingPanelModel::EndsWithOk(result_));
    };
}

void CSettingDlg::OnPaint() {
    ui::PaintDc dc(hwnd_);
    const RECT client = ClientRect();
    DrawSheet(dc.get(), sheets_.normal(), POINT{0, 0}, client);
    const bool zh = host_.chinese();
    DrawPanelText(dc.get(), font_.get(), kTitleText.of(zh), kTitleRect, kTitleColour, true);
    // The stored name of the current function follows the localised label.
    DrawPanelText(dc.get(), font_.get(), std::wstring(kCurrentText.of(zh)) + currentFunction_,
                  kCurrentRect, kTextColour);
    DrawPanelText(dc.get(), font_.get(), kDisableText.of(zh), kDisableTextRect, kTextColour);
}

bool CSettingDlg::OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_HELP:
            result = 1;
            return true;
        case WM_LBUTTONDOWN:
            // A press on the panel body is posted back as a caption press, so dragging any area
            // without a control moves the frameless popup.
            PostMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, lp);
            return true;
        case WM_COMMAND:
            // Keyboard commands (Enter, Escape) never end the panel.
            return true;
        case WM_CLOSE:
            // Same path as the close button: the panel ends as cancelled with delivery off.
            Finish(false);
            return true;
        case WM_DESTROY:
            host_.setKeyDelivery(false);
            keys_.Release();
            // False lets the base dialog handle WM_DESTROY too.
            return false;
        default:
            return false;
    }
}

}  // namespace q350::pages

