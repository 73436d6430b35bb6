/*
 * Implements an owner-drawn list box with hover tracking, optional row pictures, in-place editing
 * and screen-reader support. The superclassed LISTBOX keeps the strings and item data; reflected
 * messages let DrawRow paint each row and post selection changes to the notify target. An in-place
 * edit is a child edit control laid over one row: StartEdit creates it, EndEdit notifies the
 * target and destroys it, and a file-wide pointer keeps at most one open across all lists. Ended
 * edits are retired rather than deleted, since EndEdit can run inside the edit's own message
 * handler.
 */
#include "skin/win/list_box_ex.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>

#include "skin/looks.h"
#include "skin/win/framework/gdiplus_include.h"
#include "skin/win/images.h"
#include "skin/win/skin_ids.h"

namespace q350::ui {

namespace {

const wchar_t* ListClass() {
    // The static local registers the class once, on the first call; the result is not checked.
    static const bool registered = RegisterSuperclass(L"Q350ListBox", L"LISTBOX");
    (void)registered;
    return L"Q350ListBox";
}

// Only one in-place edit exists in the program at a time.
CListBoxEx* gEditingList = nullptr;

}  // namespace

// The edit window over a row: Enter (on release) and focus loss end the edit with a notice,
// Escape ends it without one.
class CListBoxEx::InPlaceEdit : public Window {
public:
    explicit InPlaceEdit(CListBoxEx& list) : list_(list) {}

protected:
    bool OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
        switch (msg) {
            // Asking for all keys keeps the dialog manager from taking Enter, Escape or Tab away
            // from the edit.
            case WM_GETDLGCODE:
                result = DLGC_WANTALLKEYS;
                return true;
            case WM_KEYUP:
                // The Enter key-down and character are consumed below, so the edit ends on the
                // key's release.
                if (wp == VK_RETURN) {
                    list_.EndEdit(true);
                    return true;
                }
                return false;
            case WM_KEYDOWN:
                if (wp == VK_ESCAPE) {
                    // The row is read before EndEdit, which resets editRow_ to -1; the list row is
                    // then reselected and repainted.
                    CListBoxEx& list = list_;  // this edit is retired by EndEdit
                    const int row = list.editRow_;
                    list.EndEdit(false);
                    SendMessageW(list.hwnd(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
                    InvalidateRect(list.hwnd(), nullptr, TRUE);
                    return true;
                }
                return wp == VK_RETURN;
            case WM_CHAR:
                return wp == VK_RETURN || wp == VK_ESCAPE;  // no beep
            // Returning false lets the edit's default focus-loss handling run after the edit is
            // ended.
            case WM_KILLFOCUS:
                list_.EndEdit(true);
                return false;
            default:
                return false;
        }
    }

private:
    CListBoxEx& list_;
};

// The one font serves the rows and every in-place edit and lives as long as the list.
CListBoxEx::CListBoxEx() {
    accRole = ROLE_SYSTEM_LIST;
    font_.Reset(MakeFont(14, 400, L"MS Shell Dlg"));
}

// Any open edit ends without a notice; the retired edit is freed here.
CListBoxEx::~CListBoxEx() {
    EndEdit(false);
    delete retired_;
}

bool CListBoxEx::Create(HWND parent, const RECT& rect, UINT id, DWORD style) {
    if (!Window::Create(ListClass(), L"", style, 0, rect, parent, id))
        return false;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, skin::kListRowHeight);
    return true;
}

void CListBoxEx::SetRowHeight(int height) {
    // Ignored before Create or for a height of zero or less.
    if (hwnd_ != nullptr && height > 0) {
        SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, height);
    }
}

HWND CListBoxEx::Target() const {
    return target_ ? target_ : GetParent(hwnd_);
}

HWND CListBoxEx::editWindow() const {
    return edit_ ? edit_->hwnd() : nullptr;
}

int CListBoxEx::Count() const {
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
}

std::wstring CListBoxEx::ItemText(int index) const {
    // An out-of-range index gives LB_ERR and an empty string. The buffer has room for the
    // terminating null and is then trimmed: for "abc", n = 3, the buffer holds 4, and the result
    // has 3.
    const LRESULT n = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == LB_ERR)
        return {};
    std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

int CListBoxEx::AddItem(const std::wstring& text, int kind, DWORD data, bool startEditing) {
    // Any open edit ends without a notice before the row is added.
    EndEdit(false);
    const int index = static_cast<int>(
        SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // A negative list box error is passed back and nothing else changes.
    if (index < 0)
        return index;
    // A nonzero kind is packed with the data and turns pictures on for the whole list; kind 0
    // stores the data alone and turns them off, so the last row added decides.
    if (kind != 0) {
        SendMessageW(hwnd_, LB_SETITEMDATA, index, skin::PackRowData(kind, data));
        showPictures = 1;
    } else {
        SendMessageW(hwnd_, LB_SETITEMDATA, index, data);
        showPictures = 0;
    }
    SendMessageW(hwnd_, LB_SETCURSEL, index, 0);
    if (startEditing)
        StartEdit(index);
    Invalidate(true);
    return index;
}

int CListBoxEx::InsertItem(int index, int kind, const std::wstring& text, DWORD data) {
    // Unlike AddItem, this always packs the kind, even 0, and leaves showPictures and any open
    // edit as they are.
    const int at = static_cast<int>(
        SendMessageW(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())));
    if (at < 0)
        return at;
    SendMessageW(hwnd_, LB_SETITEMDATA, at, skin::PackRowData(kind, data));
    SendMessageW(hwnd_, LB_SETCURSEL, at, 0);
    return at;
}

int CListBoxEx::ReplaceItem(int index, int kind, const std::wstring& text, DWORD data) {
    // Replacing is deleting and inserting at the same index; with no row at index, LB_ERR comes
    // back and nothing is inserted.
    if (SendMessageW(hwnd_, LB_DELETESTRING, index, 0) == LB_ERR)
        return LB_ERR;
    const int at = static_cast<int>(
        SendMessageW(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())));
    if (at < 0)
        return at;
    SendMessageW(hwnd_, LB_SETITEMDATA, at, kind != 0 ? skin::PackRowData(kind, data) : data);
    SendMessageW(hwnd_, LB_SETCURSEL, index, 0);
    return at;
}

void CListBoxEx::StartEdit(int row) {
    // Any open edit, in this list or another, ends with a notice first.
    if (gEditingList)
        gEditingList->EndEdit(true);
    RECT r{};
    // A row without a rectangle opens no edit, though the previous edit has already ended.
    if (SendMessageW(hwnd_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return;
    static const bool registered = RegisterSuperclass(L"Q350InPlaceEdit", L"EDIT");
    (void)registered;
    // The unique_ptr frees the edit if its window cannot be created; on success ownership passes
    // to edit_.
    auto edit = std::make_unique<InPlaceEdit>(*this);
    if (!edit->Create(L"Q350InPlaceEdit", ItemText(row).c_str(), 0x50801080, 0, r, hwnd_, 0)) {
        return;
    }
    editRow_ = row;
    edit_ = edit.release();
    gEditingList = this;
    SendMessageW(edit_->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageW(edit_->hwnd(), EM_LIMITTEXT, skin::kInPlaceEditLimit, 0);
    // Selecting all the text lets typing replace the row's text.
    SendMessageW(edit_->hwnd(), EM_SETSEL, 0, -1);
    SetFocus(edit_->hwnd());
}

void CListBoxEx::EndEdit(bool notify) {
    if (edit_ == nullptr || ending_)
        return;
    // Destroying the edit moves the focus away, which sends the edit WM_KILLFOCUS and would call
    // EndEdit(true) again.
    ending_ = true;  // no second end from the focus loss while the window goes
    const int row = editRow_;
    if (notify && hwnd_) {
        // The target reads the text from the edit window, so it is told before the window goes.
        SendMessageW(Target(), kMsgListEdited, GetDlgCtrlID(hwnd_), row);
    }
    // edit_ is cleared before Destroy so any re-entrant call sees no open edit.
    InPlaceEdit* edit = std::exchange(edit_, nullptr);
    editRow_ = -1;
    if (gEditingList == this)
        gEditingList = nullptr;
    edit->Destroy();
    // The edit may be inside its own message handler: free it at the next edit or with the list.
    delete std::exchange(retired_, edit);
    ending_ = false;
}

// lp holds client coordinates as in a mouse message; LB_ITEMFROMPOINT puts the row in the low word
// and a nonzero high word when the point is outside: 0x00010003 gives -1.
int CListBoxEx::RowAt(LPARAM lp) const {
    const LRESULT r = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, lp);
    if (HIWORD(r) != 0)
        return -1;  // outside every row
    return LOWORD(r);
}

int CListBoxEx::AccessibleItemCount() const {
    // -1 means no window; an LB_ERR count is clamped to 0.
    return hwnd_ != nullptr ? std::max(Count(), 0) : -1;
}

bool CListBoxEx::AccessibleItemAt(int index, AccessibleItem& item) const {
    if (index < 0 || index >= Count()) {
        return false;
    }
    item.name = ItemText(index);
    item.role = ROLE_SYSTEM_LISTITEM;
    item.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    // Only the current selection is marked, as one row at a time is current.
    if (index == static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0))) {
        item.state |= STATE_SYSTEM_SELECTED;
        if (GetFocus() == hwnd_) {
            item.state |= STATE_SYSTEM_FOCUSED;
        }
    }
    RECT row{};
    RECT shown{};
    RECT client = ClientRect();
    // A row counts as off screen when its rectangle is unavailable or does not meet the client
    // area, such as when it is scrolled out of view.
    if (!AccessibleItemRect(index, row) || !IntersectRect(&shown, &row, &client)) {
        item.state |= STATE_SYSTEM_OFFSCREEN;
    }
    return true;
}

bool CListBoxEx::AccessibleItemRect(int index, RECT& rect) const {
    return index >= 0 && SendMessageW(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(&rect)) != LB_ERR;
}

void CListBoxEx::AnnounceSelection() const {
    const LRESULT row = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
    if (row < 0) {
        return;
    }
    // Child ids for list items count from 1, since 0 stands for the list itself: row 0 is child 1.
    const LONG child = static_cast<LONG>(row) + 1;
    if (GetFocus() == hwnd_) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, child);
    }
    NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd_, OBJID_CLIENT, child);
}

void CListBoxEx::DrawRow(const DRAWITEMSTRUCT& dis) {
    const HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    if (selected) {
        if (selectedFill != CLR_INVALID) {
            Brush fill(CreateSolidBrush(selectedFill));
            FillRect(dc, &r, fill.get());
        } else {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, selectedText != CLR_INVALID ? selectedText
                                                     : GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &r, background_ ? background_ : GetSysColorBrush(COLOR_WINDOW));
        SetTextColor(dc, textColour != CLR_INVALID ? textColour : GetSysColor(COLOR_WINDOWTEXT));
    }
    // The disabled colour overrides whichever text colour was set above.
    if (dis.itemState & ODS_DISABLED)
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    // An item id of -1 (an empty list drawing its focus) gets only the background.
    if (dis.itemID == static_cast<UINT>(-1))
        return;
    const int kind = skin::RowKind(static_cast<std::uint32_t>(dis.itemData));
    const bool pictures = showPictures == 1;
    if (pictures && kind >= 2 && kind <= 4) {
        // The picture name comes as 16-bit units and is viewed as wchar_t, which is 16 bits on
        // Windows.
        const std::wstring_view name16 = [&] {
            const auto n = skin::RowPictureName(kind, selected);
            return std::wstring_view(reinterpret_cast<const wchar_t*>(n.data()), n.size());
        }();
        // The picture file is loaded on each row paint; if loading fails, the row is drawn without
        // it, 5 pixels in and 1 down otherwise.
        if (auto picture = LoadImageFile(SkinPath(std::wstring(name16)))) {
            Gdiplus::Graphics g(dc);
            g.DrawImage(picture.get(), r.left + 5, r.top + 1, skin::kListPictureSize,
                        skin::kListPictureSize);
        }
    }
    const std::wstring text = ItemText(static_cast<int>(dis.itemID));
    SetBkMode(dc, TRANSPARENT);
    SelectGuard sel(dc, font_.get());
    // The text indent depends on the kind only while pictures are shown.
    RECT tr{skin::RowTextLeft(r.left, pictures ? kind : 0, pictures), r.top, r.right, r.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tr,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

bool CListBoxEx::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case kReflect + WM_DRAWITEM:
            DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            result = TRUE;
            return true;
        case kReflect + WM_COMMAND:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                AnnounceSelection();
                // While the pointer is over a row, that row is reported rather than the current
                // selection; returning false lets default handling continue.
                const int row = hotRow >= 0
                                    ? hotRow
                                    : static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
                PostMessageW(Target(), kMsgListSelection, GetDlgCtrlID(hwnd_), row);
            }
            return false;
        case kReflect + WM_CTLCOLORLISTBOX:
            // The owner's brush is used only while the list is enabled; otherwise, or with no
            // brush, the system inactive-border brush is used.
            result = reinterpret_cast<LRESULT>(IsWindowEnabled(hwnd_) && background_
                                                   ? background_
                                                   : GetSysColorBrush(COLOR_INACTIVEBORDER));
            return true;
        case LB_SETCURSEL: {
            // A row chosen by the program is heard as one chosen by keys or the pointer.
            const LRESULT before = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
            result = Default(msg, wp, lp);
            if (SendMessageW(hwnd_, LB_GETCURSEL, 0, 0) != before) {
                AnnounceSelection();
            }
            return true;
        }
        case WM_MOUSEMOVE: {
            // Hover tracking pauses while an edit is open.
            if (edit_)
                return false;
            // Leave tracking is requested once per entry; WM_MOUSELEAVE clears the flag so the
            // next move requests it again.
            if (!trackingLeave_) {
                TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, hwnd_, 0};
                trackingLeave_ = TrackMouseEvent(&t) != 0;
            }
            const int row = RowAt(lp);
            // Only the old and new hot rows are repainted; a repaint is skipped wherever
            // LB_GETITEMRECT fails for the row.
            if (row != hotRow) {
                RECT r{};
                if (SendMessageW(hwnd_, LB_GETITEMRECT, hotRow, reinterpret_cast<LPARAM>(&r)) !=
                    LB_ERR) {
                    InvalidateRect(hwnd_, &r, FALSE);
                }
                hotRow = row;
                if (SendMessageW(hwnd_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r)) !=
                    LB_ERR) {
                    InvalidateRect(hwnd_, &r, FALSE);
                }
            }
            return false;
        }
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            // With no hot row, selection reports fall back to the current selection.
            hotRow = -1;
            return false;
        case WM_LBUTTONDBLCLK:
            // The default handling runs first so the clicked row is selected before its edit
            // opens.
            result = Default(msg, wp, lp);
            if (editableByDoubleClick) {
                const int row = RowAt(lp);
                // RowAt can still return an index past the last row, so it is checked against the
                // count.
                if (row >= 0 && row < Count())
                    StartEdit(row);
            }
            return true;
        case WM_KILLFOCUS:
            return true;  // the list keeps its look without the focus
        case WM_ENABLE:
            // Repainting lets the background follow the enabled state chosen in the colour
            // message.
            Invalidate(true);
            return false;
        case WM_DESTROY:
            // An open edit ends without a notice before the list window goes.
            EndEdit(false);
            return false;
        default:
            return false;
    }
}

}  // namespace q350::ui
