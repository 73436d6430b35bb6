/*
 * Builds and runs the profile popup. OnInitDialog loads the panel sheets, sizes and places the
 * popup over its owner, creates the sheet buttons and the path edit box, and fills them from
 * ProfilePopupModel. While the popup is open, the model holds the typed path and the switch. The
 * edit box feeds the model on each EN_CHANGE, and the browse, clear and switch clicks change the
 * model and write it back to the controls. Only OnOk passes the choice into the table and calls
 * the store function. Run reports true only when the dialog ended with IDOK after OnOk set
 * written_.
 */
#include "pages/win/dlg_profile.h"

#include "config/profile_files.h"
#include "lang/language_table.h"
#include "pages/assign_panels_model.h"
#include "pages/win/dlg_advance.h"
#include "pages/win/page_base.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::Wide;

namespace {
// OnInitDialog uses this size when the sheets report no width. The rectangles below are positions
// in the popup's client area.
constexpr SIZE kDefaultSize{412, 236};  // without pictures
constexpr RECT kCloseRect{383, 1, 411, 24};
constexpr RECT kTitleRect{135, 1, 277, 20};
constexpr RECT kNameRect{20, 44, 392, 66};
constexpr RECT kPathLabelRect{20, 74, 392, 92};
constexpr RECT kPathEditRect{25, 101, 258, 118};  // inside the light box (20, 96, 262, 122)
constexpr RECT kBrowseRect{268, 96, 326, 122};
constexpr RECT kClearRect{332, 96, 392, 122};
constexpr RECT kSwitchRect{20, 134, 39, 153};
constexpr RECT kSwitchTextRect{46, 134, 392, 154};
constexpr RECT kCancelRect{238, 194, 315, 229};
constexpr RECT kOkRect{316, 194, 393, 229};
constexpr UINT kPathEditId = 101;
constexpr int kPathFontHeight = 14;
// Longer than a slot holds, so that a longer path is refused with a message, never cut short.
constexpr WPARAM kPathEditLimit = 1024;

constexpr COLORREF kTitleColour = RGB(88, 95, 105);
constexpr COLORREF kTextColour = RGB(189, 189, 200);
constexpr COLORREF kNameColour = RGB(31, 161, 211);
constexpr COLORREF kCaptionColour = RGB(83, 97, 103);
constexpr COLORREF kWhite = RGB(255, 255, 255);

constexpr wchar_t kSheetFolder[] = L"profile";
constexpr wchar_t kChineseSheetFolder[] = L"chs\\profile";
constexpr wchar_t kSheetStem[] = L"Profile";

constexpr BrowseSpec kProgramBrowse{u"(*.exe)|*.exe||", u".exe", u"", u""};

// OnOk shows this when the model answers TooLong. The language follows lang::ChineseTexts at the
// moment of the call.
std::wstring TooLongText() {
    return lang::ChineseTexts() ? L"程序路径不能超过 259 个字符。"
                                : L"The program path cannot be longer than 259 characters.";
}

// A popup with no system caption or border. The popup paints its own title and close button, and
// dragging comes from WM_LBUTTONDOWN posting a caption hit.
ui::Dialog::Template PopupTemplate() {
    ui::Dialog::Template t;
    t.style = WS_POPUP | DS_SETFONT;
    return t;
}

// The captions of OK and Cancel are grey at rest and white on hover and press.
void SetCaptionLooks(ui::CGDIBitmapBtn& button) {
    button.textColourNormal = kCaptionColour;
    button.textColourHover = kWhite;
    button.textColourDown = kWhite;
}
}  // namespace

// The table is held by reference, so it must outlive the popup. The model reads its slot from the
// same table.
CDlgProfile::CDlgProfile(ConfigInfo& table, int slot, std::function<bool()> storeTable)
    : Dialog(PopupTemplate()),
      table_(table),
      model_(table, slot),
      storeTable_(std::move(storeTable)) {}

// written_ is reset on each run, so a second Run never reports an earlier OK. A TooLong answer
// keeps the popup open, and a later Cancel then ends it with IDCANCEL.
bool CDlgProfile::Run(HWND owner) {
    owner_ = owner;
    written_ = false;
    const INT_PTR end = DoModal(owner);
    return end == IDOK && written_;
}

bool CDlgProfile::OnInitDialog() {
    SetWindowTextW(hwnd_, kProfilePopupTitle);
    // The Chinese layout is used only when Chinese texts are on and the Chinese normal sheet file
    // exists. Otherwise the default folder is used, so a missing Chinese skin still gives a
    // working popup.
    const bool chineseLayout =
        lang::ChineseTexts() &&
        GetFileAttributesW(ui::SkinPath(std::wstring(kChineseSheetFolder) + L"\\" + kSheetStem +
                                        L"_Normal.bmp")
                               .c_str()) != INVALID_FILE_ATTRIBUTES;
    sheets_.Load(chineseLayout ? kChineseSheetFolder : kSheetFolder, kSheetStem);
    const SIZE size = sheets_.size.cx > 0 ? sheets_.size : kDefaultSize;
    RECT over{};
    // With no owner, or an owner whose rectangle cannot be read, the full-screen area stands in as
    // the area to place over.
    if (owner_ == nullptr || !GetWindowRect(owner_, &over)) {
        over = RECT{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    }
    PlacePanel(hwnd_, over, size, sheets_.normal());
    font_.Reset(MakePanelFont());
    nameFont_.Reset(ui::MakeFont(18, 700, L"MS Shell Dlg"));

    CreateSheetButton(close_, hwnd_, kCloseRect, sheets_, false);
    CreateSheetButton(browse_, hwnd_, kBrowseRect, sheets_, false);
    CreateSheetButton(clear_, hwnd_, kClearRect, sheets_, false);
    CreateSheetButton(switch_, hwnd_, kSwitchRect, sheets_, true);
    CreateSheetButton(cancel_, hwnd_, kCancelRect, sheets_, false);
    cancel_.SetText(Text(Control::Cancel));
    SetCaptionLooks(cancel_);
    CreateSheetButton(ok_, hwnd_, kOkRect, sheets_, false);
    ok_.SetText(Text(Control::Ok));
    SetCaptionLooks(ok_);
    // Wired after every button exists, because the handlers capture the members.
    WireClicks();

    path_.fontHeight = kPathFontHeight;
    path_.Create(hwnd_, kPathEditRect, kPathEditId,
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL);
    SendMessageW(path_.hwnd(), EM_LIMITTEXT, kPathEditLimit, 0);
    // The box gets the part of the normal sheet under its own rectangle: left 25, top 101, width
    // 258-25=233, height 118-101=17.
    path_.SetBackground(sheets_.normal(), kPathEditRect.left, kPathEditRect.top,
                        kPathEditRect.right - kPathEditRect.left,
                        kPathEditRect.bottom - kPathEditRect.top);
    // ShowPath sets showingPath_ around its SetWindowTextW, so the EN_CHANGE this raises does not
    // feed the model back.
    ShowPath();
    switch_.SetCheck(model_.switchOn() ? 1 : 0);
    // The typing goes to the path at once, with the caret after it.
    NameControls();
    SetFocus(path_.hwnd());
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(path_.hwnd()));
    SendMessageW(path_.hwnd(), EM_SETSEL, end, static_cast<LPARAM>(end));
    return false;
}

std::wstring CDlgProfile::Text(Control control) const {
    return Wide(model_.controlName(control, lang::ChineseTexts()));
}

void CDlgProfile::NameControls() {
    accRole = ROLE_SYSTEM_DIALOG;
    SetAccessibleName(model_.controlName(Control::Popup, lang::ChineseTexts()));
    // OK and Cancel are left out; their captions were set in OnInitDialog.
    for (auto [control, which] : {std::pair{&close_, Control::Close},
                                  std::pair{&browse_, Control::Browse},
                                  std::pair{&clear_, Control::Clear},
                                  std::pair{&switch_, Control::Switch}}) {
        control->SetAccessibleName(model_.controlName(which, lang::ChineseTexts()));
    }
    path_.SetAccessibleName(model_.controlName(Control::Path, lang::ChineseTexts()));
}

// Starts the file dialog from the stored path, not the typed one, split at its last backslash or
// slash. For example, C:\Games\run.exe gives the folder C:\Games and the file run.exe. With no
// separator, as in an empty path, kProgramBrowse's own start values stay.
std::u16string CDlgProfile::AskForProgram() {
    const std::u16string current = model_.storedPath();
    const std::size_t cut = current.find_last_of(u"\\/");
    BrowseSpec browse = kProgramBrowse;
    std::u16string folder, file;
    if (cut != std::u16string::npos) {
        folder = current.substr(0, cut);
        file = current.substr(cut + 1);
        browse.startFolder = folder;
        browse.fileName = file;
    }
    return AskForFile(browse, hwnd_);
}

// Asks for the length first and allocates one more character for the terminator. The text is then
// cut to the count GetWindowTextW returned, so a read that fails or comes back shorter gives no
// padding. Each wchar_t is copied into a char16_t.
std::u16string CDlgProfile::PathBoxText() const {
    const int n = GetWindowTextLengthW(path_.hwnd());
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(path_.hwnd(), text.data(), n + 1);
    return std::u16string(text.begin(), text.begin() + (got > 0 ? got : 0));
}

void CDlgProfile::ShowPath() {
    showingPath_ = true;
    SetWindowTextW(path_.hwnd(), Wide(model_.pathText()).c_str());
    showingPath_ = false;
    const auto end = static_cast<WPARAM>(model_.pathText().size());
    SendMessageW(path_.hwnd(), EM_SETSEL, end, static_cast<LPARAM>(end));
}

void CDlgProfile::OnOk() {
    // The box's current text goes into the model before it decides, so OK judges exactly what is
    // shown.
    model_.setPathText(PathBoxText());
    outcome_ = model_.ok(table_, storeTable_);
    switch (outcome_) {
        case ProfilePopupModel::Outcome::TooLong:
            // The popup stays, with the path as typed, so it can be shortened.
            ui::ShowInfoBox(TooLongText(), 0, hwnd_);
            if (hwnd_ != nullptr) {
                SetFocus(path_.hwnd());
            }
            return;
        case ProfilePopupModel::Outcome::NotSaved:
            // The choice holds for this run; the next Apply stores the table again.
            written_ = true;
            ui::ShowInfoBox(Wide(kMsgSaveFailed), 0, hwnd_);
            break;
        case ProfilePopupModel::Outcome::Saved:
            written_ = true;
            break;
    }
    // End is called only while the window still exists, as after the message box above.
    if (hwnd_ != nullptr) {
        End(IDOK);
    }
}

void CDlgProfile::WireClicks() {
    browse_.onClick = [this] {
        // The typed text is stored first, so the model holds it before browsed() sees the dialog's
        // answer, which is empty when the dialog is cancelled.
        model_.setPathText(PathBoxText());
        const std::u16string chosen = AskForProgram();
        // A close of the program during the file dialog has ended this popup meanwhile.
        if (hwnd_ == nullptr || ui::ModalLoop::Closing()) {
            return;
        }
        model_.browsed(chosen);
        ShowPath();
        // Redrawn from the model, since browsed() may have changed the switch.
        switch_.SetCheck(model_.switchOn() ? 1 : 0);
        SetFocus(path_.hwnd());
    };
    clear_.onClick = [this] {
        model_.clear();
        ShowPath();
        switch_.SetCheck(0);
        SetFocus(path_.hwnd());
    };
    switch_.onClick = [this] {
        model_.setSwitch(!model_.switchOn());
        switch_.SetCheck(model_.switchOn() ? 1 : 0);
    };
    ok_.onClick = [this] { OnOk(); };
    // Close and Cancel leave written_ false and the table untouched, so Run returns false.
    close_.onClick = [this] { End(IDCANCEL); };
    cancel_.onClick = [this] { End(IDCANCEL); };
}

void CDlgProfile::OnPaint() {
    ui::PaintDc dc(hwnd_);
    const RECT client = ClientRect();
    // The whole normal sheet is drawn first; the four texts are painted over it.
    DrawSheet(dc.get(), sheets_.normal(), POINT{0, 0}, client);
    DrawPanelText(dc.get(), font_.get(), Text(Control::Title), kTitleRect, kTitleColour, true);
    DrawPanelText(dc.get(), nameFont_.get(), Wide(model_.profileName()), kNameRect, kNameColour);
    DrawPanelText(dc.get(), font_.get(), Text(Control::Path), kPathLabelRect, kTextColour);
    DrawPanelText(dc.get(), font_.get(), Text(Control::Switch), kSwitchTextRect, kTextColour);
}

bool CDlgProfile::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_HELP:
            // Handled here, so F1 does not travel on to the owner's help.
            result = 1;
            return true;
        case WM_LBUTTONDOWN:
            // A press on the popup's own surface is posted as a caption press, so the caption-less
            // popup can be dragged.
            PostMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, lp);
            return true;
        case WM_COMMAND:
            // A non-zero lp means a control sent the command. Of those, only the path box's
            // EN_CHANGE is acted on.
            if (lp != 0) {
                // The path box: each change of its text.
                if (reinterpret_cast<HWND>(lp) == path_.hwnd() && HIWORD(wp) == EN_CHANGE &&
                    !showingPath_) {
                    model_.setPathText(PathBoxText());
                }
            } else if (LOWORD(wp) == IDOK) {
                OnOk();  // Enter
            } else if (LOWORD(wp) == IDCANCEL) {
                End(IDCANCEL);  // Escape
            }
            return true;
        // The close of the window goes the same way as Cancel: nothing is written.
        case WM_CLOSE:
            End(IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace q350::pages
