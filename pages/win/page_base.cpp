/*
 * Implements the page base and its key filter. A page is a modeless child dialog; Create holds its
 * dialog keys and places it. OnMessage posts hover hints on mouse moves, destroys the page on
 * close and releases the keys on destroy, then passes every message except WM_CLOSE on to
 * OnPageMessage. OnPaint copies the sheet under the client area and then lets the page draw over
 * it. DialogKeys keeps one thread-local list of held windows that Drops checks each message
 * against.
 */
#include "pages/win/page_base.h"

#include <algorithm>

#include "skin/win/framework/gdi.h"
#include "skin/win/framework/keyboard.h"
#include "skin/win/framework/win_helpers.h"
#include "skin/win/images.h"

namespace q350::pages {

namespace {
// The style has no WS_VISIBLE, so a created page stays invisible until Show is called.
ui::Dialog::Template PageTemplate() {
    ui::Dialog::Template t;
    t.style = WS_CHILD | WS_CLIPSIBLINGS | DS_SETFONT;
    return t;
}

// The class name is read into 16 characters and compared without case, so "EDIT" and "edit" both
// count and a longer name never matches.
bool IsEditControl(HWND hwnd) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return lstrcmpiW(name, L"Edit") == 0;
}

// The windows of this thread whose keys are filtered.
thread_local std::vector<HWND> tHeldWindows;
}  // namespace

CPageBase::CPageBase(WinPageHost& host) : Dialog(PageTemplate()), host_(host) {
    accRole = ROLE_SYSTEM_PROPERTYPAGE;  // named by its tab's name by the main window
}

bool CPageBase::Create(HWND parent, const RECT& rect) {
    if (!CreateModeless(parent)) {
        return false;
    }
    // Keys are held as soon as the window exists, so none of the four keys reaches the dialog
    // manager before the page is placed.
    keys_.Hold(hwnd_);
    SetWindowPos(hwnd_, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CPageBase::Show(bool shown) {
    if (hwnd_ != nullptr) {
        ShowWindow(hwnd_, shown ? SW_SHOW : SW_HIDE);
    }
}

bool CPageBase::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_MOUSEMOVE:
            for (int hint : HintsFor(ui::PointFromLParam(lp))) {
                PostHint(hint);
            }
            break;
        case WM_CLOSE:
            // A page that closes (the mouse page without its menu library) is gone for the run.
            DestroyWindow(hwnd_);
            return true;
        case WM_DESTROY:
            // Removes the window from the thread's list so Drops stops matching a window that is
            // going away; the message still goes on to the page.
            keys_.Release();
            break;
        default:
            break;
    }
    return OnPageMessage(msg, wp, lp, result);
}

void CPageBase::OnPaint() {
    ui::PaintDc dc(hwnd_);
    // The sheet is drawn at origin {0,0} over the whole client area, so sheet pixel (x,y) lands on
    // client pixel (x,y).
    DrawSheet(dc.get(), Background(), POINT{0, 0}, ClientRect());
    PaintOver(dc.get());
}

bool CPageBase::OnPageMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

void CPageBase::PostHint(int code) const {
    // No hint is posted while the host has no main window.
    if (const HWND main = host_.mainWindow()) {
        PostMessageW(main, kMsgHint, 0, code);
    }
}

void DrawSheet(HDC dc, HBITMAP sheet, POINT origin, const RECT& area) {
    if (sheet == nullptr) {
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    ui::MemoryDc mem(dc);
    ui::SelectGuard keep(mem.get(), sheet);
    // The source is offset by origin; with origin {100,50} and area left 10, top 20, sheet pixel
    // (110,70) is copied to dc pixel (10,20).
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem.get(),
           origin.x + area.left, origin.y + area.top, SRCCOPY);
}

std::wstring LayoutSkinPath(const std::wstring& name, bool chineseLayout) {
    if (chineseLayout) {
        std::wstring chinese = ui::SkinPath(L"chs\\" + name);
        // Without the file in the chs folder the Chinese layout falls back to the common skin
        // picture.
        if (GetFileAttributesW(chinese.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return chinese;
        }
    }
    return ui::SkinPath(name);
}

SIZE LoadLayoutSheets(std::span<const wchar_t* const> names, bool chineseLayout,
                      ui::Bitmap* sheets) {
    // Stays zero-sized when names is empty; sheets must have room for names.size() bitmaps.
    SIZE first{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SIZE size{};
        ui::LoadPictureFile(LayoutSkinPath(names[i], chineseLayout).c_str(), sheets[i], size);
        if (i == 0) {
            first = size;
        }
    }
    return first;
}

bool IsDialogKey(UINT message, WPARAM vk) {
    return (message == WM_KEYDOWN || message == WM_KEYUP) &&
           (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE || vk == VK_F1);
}

void DialogKeys::Hold(HWND window) {
    // Releasing first means a second Hold moves the hold instead of adding a second entry for this
    // object.
    Release();
    if (window == nullptr) {
        return;
    }
    window_ = window;
    tHeldWindows.push_back(window);
    keyboard_ = std::make_unique<ui::KeyboardUse>();
    ui::SetKeyDropper(&DialogKeys::Drops);
}

void DialogKeys::Release() {
    if (window_ == nullptr) {
        return;
    }
    // Only one entry is removed, matching the one pushed by this object's Hold; another holder of
    // the same window keeps its own entry.
    const auto it = std::find(tHeldWindows.begin(), tHeldWindows.end(), window_);
    if (it != tHeldWindows.end()) {
        tHeldWindows.erase(it);
    }
    window_ = nullptr;
    keyboard_.reset();
}

bool DialogKeys::Drops(const MSG& m) {
    // The cheap key test runs before the class-name lookup; edit controls keep the keys even
    // inside a held window.
    if (!IsDialogKey(m.message, m.wParam) || m.hwnd == nullptr || IsEditControl(m.hwnd)) {
        return false;
    }
    return std::any_of(tHeldWindows.begin(), tHeldWindows.end(), [&](HWND held) {
        // IsChild also matches deeper descendants, so controls inside panels of a held page are
        // covered.
        return m.hwnd == held || IsChild(held, m.hwnd);
    });
}

}  // namespace q350::pages
