// skindemo.exe: every skinned control and popup on one window, in its states, so that a person
// (and the screenshot test) can look at the toolkit. "/autoclose" ends it after ten seconds.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "config/limits.h"
#include "skin/win/avi_button.h"
#include "skin/win/bitmap_edit.h"
#include "skin/win/color_btn.h"
#include "skin/win/dpi_progress_dlg.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/framework/window.h"
#include "skin/win/gdi_bitmap_btn.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/irr_button.h"
#include "skin/win/list_box_ex.h"
#include "skin/win/png_h_progress_bar.h"
#include "skin/win/png_h_slider.h"
#include "skin/win/skin_ids.h"
#include "skin/win/skin_scroll.h"
#include "skin/win/wnd_popup.h"

namespace q350::ui {
namespace {

// Id of the timer that Build starts under "/autoclose"; WM_TIMER destroys the window only for this
// id.
constexpr UINT_PTR kCloseTimer = 1;

// The demo's main window: a popup cut to the shape of the main sheet that owns every demo control
// as a member. It builds them on WM_CREATE and dispatches WM_COMMAND by comparing the sender's
// handle with each control's.
class DemoWindow : public Window {
public:
    bool Open(bool autoClose) {
        autoClose_ = autoClose;
        SIZE size{};
        LoadPictureFile(SkinPath(L"Main_Normal.bmp").c_str(), normal_, size);
        LoadPictureFile(SkinPath(L"Main_Over.bmp").c_str(), over_, size);
        LoadPictureFile(SkinPath(L"Main_Down.bmp").c_str(), down_, size);
        // Without a normal sheet the window still opens, at 960 by 650 and with nothing blitted in
        // OnPaint.
        if (!normal_)
            size = {960, 650};
        size_ = size;
        RegisterWindowClass(L"Q350SkinDemo", CS_DBLCLKS, nullptr, nullptr);
        // Centred on the work area: a 1920-pixel-wide area and a 960-wide window give x = (1920 -
        // 960) / 2 = 480.
        const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2;
        const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2;
        return Create(L"Q350SkinDemo", L"Q350 Skin Demo", WS_POPUP | WS_CLIPCHILDREN, 0,
                      RECT{x, y, x + size.cx, y + size.cy}, nullptr, 0);
    }

protected:
    // A false return leaves the message to the default handling, so WM_CREATE and WM_DESTROY still
    // reach it after the work done here.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) override {
        switch (msg) {
            case WM_CREATE:
                Build();
                return false;
            case WM_COMMAND:
                OnCommand(reinterpret_cast<HWND>(lp));
                return true;
            // With lp 0 the window drops its menu pointer; any other lp asks the open menu to
            // close.
            case kMsgLanguageChoice:
                if (lp == 0) {
                    menu_ = nullptr;
                } else if (menu_) {
                    PostMessageW(menu_->hwnd(), WM_CLOSE, 0, 0);
                }
                return true;
            // The slider position drives two displays: at position 6 the bar gets pos 60 of its
            // 0..100, and the DPI indicator gets 6 * 8 + 1 = 49.
            case kMsgSliderPos:
                progress_.pos = static_cast<int>(wp) * 10;
                progress_.RedrawNow();
                SendMessageW(dpi_.hwnd(), kMsgProgress, wp * 8 + 1, 0);
                return true;
            case WM_TIMER:
                if (wp == kCloseTimer)
                    DestroyWindow(hwnd_);
                return true;
            // Posting quit ends the message loop in wWinMain with exit code 0.
            case WM_DESTROY:
                PostQuitMessage(0);
                return false;
            default:
                return false;
        }
    }

private:
    // Runs from WM_CREATE, when hwnd_ exists but the window is not yet shown.
    void Build() {
        Region shape(RegionFromKeyColour(normal_.get()));
        // After a successful SetWindowRgn the system owns the region, so it is released from the
        // guard; on failure the guard still frees it.
        if (shape && SetWindowRgn(hwnd_, shape.get(), TRUE))
            shape.Release();
        const HBITMAP n = normal_.get(), o = over_.get(), d = down_.get();

        // Each button takes the same rectangle from every sheet as its own place, so its pictures
        // line up with the background around it.
        minimise_.Create(hwnd_, RECT{888, 3, 921, 34});
        minimise_.SetSheetImages(n, o, d, n, RECT{888, 3, 921, 34});
        close_.Create(hwnd_, RECT{923, 3, 956, 35});
        close_.SetSheetImages(n, o, d, n, RECT{923, 3, 956, 35});
        language_.Create(hwnd_, RECT{15, 617, 57, 635});
        language_.SetSheetImages(n, o, d, n, RECT{15, 617, 57, 635});

        // The first five polygons are the top tab row, the next five the bottom row, and the last
        // stands apart.
        const std::vector<std::vector<POINT>> tabs = {
            {{27, 85}, {190, 85}, {212, 121}, {27, 121}},
            {{192, 84}, {374, 84}, {396, 121}, {210, 121}},
            {{375, 85}, {558, 85}, {581, 121}, {397, 121}},
            {{560, 85}, {743, 85}, {766, 121}, {581, 121}},
            {{746, 85}, {927, 85}, {927, 121}, {767, 121}},
            {{344, 606}, {438, 606}, {414, 634}, {321, 635}},
            {{440, 606}, {534, 606}, {510, 634}, {417, 635}},
            {{534, 606}, {628, 606}, {605, 635}, {511, 635}},
            {{629, 606}, {724, 606}, {700, 635}, {606, 635}},
            {{724, 608}, {820, 608}, {797, 635}, {701, 635}},
            {{837, 589}, {943, 589}, {943, 635}, {799, 635}},
        };
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            auto tab = std::make_unique<CIrrButton>();
            tab->CreateFromPolygon(tabs[i], hwnd_);
            tab->SetSheets(n, o, d, n);
            // The first ten tabs are made selectable and the eleventh is not; OnCommand skips it
            // too.
            tab->selectionMode = i < 10 ? 1 : 0;
            tabs_.push_back(std::move(tab));
        }
        // One tab starts selected in each row.
        tabs_[0]->SetSelected(true);
        tabs_[5]->SetSelected(true);

        // Message box buttons cut from the compiled-in sheets, in three states.
        infoNormal_.Reset(LoadBitmapResource(IDB_INFO_QUESTION_NORMAL));
        infoOver_.Reset(LoadBitmapResource(IDB_INFO_QUESTION_OVER));
        infoDown_.Reset(LoadBitmapResource(IDB_INFO_QUESTION_DOWN));
        const wchar_t* captions[3] = {L"Normal", L"Hover", L"Checked"};
        for (int i = 0; i < 3; ++i) {
            auto& b = buttons_[i];
            const int x = 40 + i * 80;
            b.Create(hwnd_, RECT{x, 150, x + 66, 182});
            b.SetSheetImages(infoNormal_.get(), infoOver_.get(), infoDown_.get(), infoNormal_.get(),
                             RECT{178, 127, 244, 159});
            b.SetText(captions[i]);
            b.textColourNormal = RGB(83, 97, 103);
            b.textColourHover = RGB(255, 255, 255);
            b.textColourDown = RGB(255, 255, 255);
        }
        // The second button is forced into the hover look and the third into a checked toggle, so
        // all three states show at once.
        buttons_[1].hover = 1;
        buttons_[2].checkMode = 1;
        buttons_[2].SetCheck(1);
        buttons_[2].toggleOnClick = 1;
        infoButton_.Create(hwnd_, RECT{280, 150, 346, 182});
        infoButton_.SetSheetImages(infoNormal_.get(), infoOver_.get(), infoDown_.get(),
                                   infoNormal_.get(), RECT{245, 127, 311, 159});
        infoButton_.SetText(L"Message");
        infoButton_.textColourNormal = RGB(83, 97, 103);

        const COLORREF swatches[6] = {RGB(255, 0, 0),   RGB(0, 255, 0),    RGB(0, 0, 255),
                                      RGB(255, 255, 0), RGB(31, 161, 211), RGB(255, 255, 255)};
        for (int i = 0; i < 6; ++i) {
            colours_[i].Create(hwnd_, RECT{40 + i * 30, 200, 64 + i * 30, 224});
            colours_[i].colour = swatches[i];
            colours_[i].frameOn = 1;
        }
        // The second swatch shows the selected frame and the third the hover frame.
        colours_[1].selectedLook = 1;
        colours_[2].hover = 1;

        avi_.animationId = IDR_DBLCLICK_AVI;
        avi_.Create(hwnd_, RECT{240, 196, 293, 236});

        const RECT sliderRect{40, 250, 300, 280};
        slider_.Init(SkinPath(L"Slider.png"), hwnd_, 5, sliderRect);
        // The range is set on both the bar and its thumb, and travel ends five pixels short of the
        // bar's right edge.
        slider_.min = slider_.thumb().min = 0;
        slider_.max = slider_.thumb().max = 10;
        slider_.travel = RECT{40, 250, 295, 280};
        // The background is cut from the main sheet under the slider's own rectangle, so the
        // slider blends into the page.
        slider_.SetBackground(PartOfSheet(sliderRect));
        slider_.thumb().SetPos(6);
        disabledSlider_.Init(SkinPath(L"SliderDisable.PNG"), hwnd_, 6, RECT{40, 285, 300, 315});
        disabledSlider_.min = disabledSlider_.thumb().min = 0;
        disabledSlider_.max = disabledSlider_.thumb().max = 10;
        disabledSlider_.SetBackground(PartOfSheet(RECT{40, 285, 300, 315}));
        disabledSlider_.SetEnabled(0);
        disabledSlider_.thumb().SetPos(3);

        progressBack_ = LoadImageFile(ProgramFolder() + L"skins\\ProgressBar\\Progress_Normal.png");
        progressFill_ = LoadImageFile(ProgramFolder() + L"skins\\ProgressBar\\Progress_Over.png");
        progress_.Create(RECT{40, 330, 300, 339}, hwnd_);
        progress_.SetPictures(35, 47, 260, 9, progressBack_.get(), progressFill_.get());
        progress_.min = 0;
        progress_.max = 100;
        // The bar starts at 60; kMsgSliderPos later sets pos to ten times the slider position, so
        // the slider's 0..10 covers 0..100.
        progress_.pos = 60;
        progress_.disabledInput = 1;

        edit_.Create(hwnd_, RECT{320, 252, 380, 276}, 9);
        edit_.min = 0;
        edit_.max = 255;
        // The edit keeps values in 0..255, and its background is the 60 by 24 patch of the main
        // sheet at its own position.
        edit_.SetBackground(normal_.get(), 320, 252, 60, 24);
        SetWindowTextW(edit_.hwnd(), L"128");

        list_.Create(hwnd_, RECT{420, 150, 620, 330}, 20);
        list_.SetBackground(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const wchar_t* rows[] = {L"A down", L"Delay 30 ms", L"A up",
                                 L"B down", L"Delay 45 ms", L"B up"};
        const int kinds[] = {3, 4, 2, 3, 4, 2};
        // Six rows three times give 18 rows, enough to need the skinned scroll bar; LB_SETCURSEL 1
        // selects the second row.
        for (int rep = 0; rep < 3; ++rep) {
            for (int i = 0; i < 6; ++i)
                list_.AddItem(rows[i], kinds[i], 0, false);
        }
        SendMessageW(list_.hwnd(), LB_SETCURSEL, 1, 0);
        scrollSkin_.Reset(LoadBitmapResource(IDB_SCROLLBAR));
        SkinWndScroll(list_.hwnd(), scrollSkin_.get());

        // The hidden layered window is the DPI indicator's owner. The indicator is placed topmost
        // at 600, 440 from the main window's corner, without taking activation.
        layered_.Create(hwnd_);
        dpi_.Create(layered_.hwnd());
        dpi_.minimum = kDpiValueMin;
        dpi_.maximum = kDpiValueMax;
        const int bar[4] = {4, 36, 324, 85};
        std::copy(bar, bar + 4, dpi_.barRect);
        RECT wr{};
        GetWindowRect(hwnd_, &wr);
        SetWindowPos(dpi_.hwnd(), HWND_TOPMOST, wr.left + 600, wr.top + 440, 330, 94,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        SendMessageW(dpi_.hwnd(), kMsgProgress, 32, 0);

        // 10000 ms is the ten seconds "/autoclose" promises.
        if (autoClose_)
            StartTimer(kCloseTimer, 10000);
    }

    // Returns the part of the main sheet under r; for example {40, 250, 300, 280} gives 260 by 30
    // starting at (40, 250).
    std::unique_ptr<Gdiplus::Bitmap> PartOfSheet(const RECT& r) {
        std::unique_ptr<Gdiplus::Bitmap> sheet(
            Gdiplus::Bitmap::FromHBITMAP(normal_.get(), nullptr));
        return ImagePart(sheet.get(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    void OpenLanguageMenu() {
        // Any menu already open is asked to close before a new one replaces the pointer.
        if (menu_)
            PostMessageW(menu_->hwnd(), WM_CLOSE, 0, 0);
        RECT b{};
        GetWindowRect(language_.hwnd(), &b);
        auto* menu = new CMenuExA();
        menu->LoadFrameImage();
        // The menu's bottom edge sits at the language button's bottom, reaching 287 pixels up and
        // 4 pixels left of the button; if Create fails, the menu is deleted and the pointer stays
        // as it was.
        if (!menu->Create(hwnd_, RECT{b.left - 4, b.bottom - 287, b.right, b.bottom})) {
            delete menu;
            return;
        }
        menu_ = menu;
    }

    // from is the control handle that WM_COMMAND carries in lp.
    void OnCommand(HWND from) {
        if (from == close_.hwnd()) {
            DestroyWindow(hwnd_);
        } else if (from == minimise_.hwnd()) {
            ShowWindow(hwnd_, SW_MINIMIZE);
        } else if (from == language_.hwnd()) {
            OpenLanguageMenu();
        } else if (from == infoButton_.hwnd()) {
            ShowInfoBox(L"Every window of the program is drawn from pictures.", 1, hwnd_);
        } else {
            // A click on a tab selects it alone within its row of five. For index 7, first is 5,
            // so tabs 5..9 are updated and only 7 ends up selected; index 10 is passed over.
            for (std::size_t i = 0; i < tabs_.size(); ++i) {
                if (tabs_[i]->hwnd() != from || i == 10)
                    continue;
                const std::size_t first = i < 5 ? 0 : 5;
                for (std::size_t k = first; k < first + 5; ++k)
                    tabs_[k]->SetSelected(k == i);
            }
        }
    }

    // True means this window paints itself: OnPaint draws the sheet and the status caption.
    bool DrawsItself() const override { return true; }
    void OnPaint() override {
        PaintDc paint(hwnd_);
        if (normal_) {
            MemoryDc src(paint.get());
            SelectGuard sel(src.get(), normal_.get());
            // The sheet is copied at the window's size, which Open took from the sheets.
            BitBlt(paint.get(), 0, 0, size_.cx, size_.cy, src.get(), 0, 0, SRCCOPY);
        }
        Font font(MakeFont(14, 300, L"MS Shell Dlg"));
        SelectGuard sel(paint.get(), font.get());
        SetBkMode(paint.get(), TRANSPARENT);
        SetTextColor(paint.get(), RGB(83, 97, 103));
        RECT status{67, 598, 313, 631};
        DrawTextW(paint.get(), L"Skinned controls demo", -1, &status,
                  DT_VCENTER | DT_WORDBREAK | DT_NOCLIP | DT_EDITCONTROL | DT_END_ELLIPSIS);
    }

    bool autoClose_ = false;
    SIZE size_{};
    // The sheets live as long as the window, because the buttons and tabs are given their raw
    // handles.
    Bitmap normal_, over_, down_;
    Bitmap infoNormal_, infoOver_, infoDown_, scrollSkin_;
    CGDIBitmapBtn minimise_, close_, language_, infoButton_;
    CGDIBitmapBtn buttons_[3];
    std::vector<std::unique_ptr<CIrrButton>> tabs_;
    CColorBtn colours_[6];
    CAVIButton avi_;
    CPngHSliderBar slider_, disabledSlider_;
    std::unique_ptr<Gdiplus::Bitmap> progressBack_, progressFill_;
    CPngHProgressBar progress_;
    CBitmapEdit edit_;
    CListBoxEx list_;
    CUpLayeredDlg layered_;
    CDpiProgressDlg dpi_;
    // The open language menu, or null when none is known to be open.
    CMenuExA* menu_ = nullptr;
};

}  // namespace
}  // namespace q350::ui

// Common controls and OLE are set up before any window. GDI+ and the demo window live in an inner
// block: the window, declared later, is destroyed first, and both are gone before OleUninitialize.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmdLine, int) {
    INITCOMMONCONTROLSEX icc{sizeof(icc),
                             ICC_STANDARD_CLASSES | ICC_ANIMATE_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    OleInitialize(nullptr);
    q350::ui::SetProgramFolder(Q350_PROGRAM_FOLDER);
    int code = 0;
    {
        q350::ui::GdiplusSession gdiplus;
        q350::ui::DemoWindow demo;
        // The switch is matched anywhere in the command line, not only as a whole word.
        const bool autoClose =
            cmdLine && std::wstring(cmdLine).find(L"/autoclose") != std::wstring::npos;
        if (!demo.Open(autoClose))
            return 1;
        ShowWindow(demo.hwnd(), SW_SHOW);
        MSG m;
        // The loop stops on WM_QUIT, when GetMessageW returns 0, and also on its -1 error return.
        while (GetMessageW(&m, nullptr, 0, 0) > 0) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        // The exit code is the value given to PostQuitMessage, which is 0 here.
        code = static_cast<int>(m.wParam);
    }
    OleUninitialize();
    return code;
}
