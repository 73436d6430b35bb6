/*
 * Runs the statistics page and its pointer sampler. OnInitDialog loads the stored counters into
 * the model, builds skinned controls from three layout sheets, starts a PointerSampler thread that
 * posts cursor positions back as kMsgPointerSample, and starts a timer. A driver event updates a
 * counter and redraws only the numbers showing it, plus the level display. Samples only feed the
 * model, and each timer tick redraws the distance and saves. Saving compares model_.revision()
 * with savedRevision_, so unchanged counters are not written. Finish stops the sampler and makes a
 * final blocking save, once, guarded by counting_ and finished_.
 */
#include "pages/win/sts_dlg.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "lang/language_table.h"
#include "pages/mouse_page_layout.h"
#include "skin/win/images.h"
#include "skin/win/info_dlg.h"
#include "skin/win/framework/win_helpers.h"

namespace q350::pages {

using ui::ToRect;

namespace {

// In the order of the Sheet enum: kNormal, kOver, kDown.
constexpr const wchar_t* kSheetFiles[] = {L"Sts_Normal.bmp", L"Sts_Over.bmp", L"Sts_Down.bmp"};
constexpr COLORREF kNumberColour = RGB(220, 220, 220);

// Positions travel as the message's parameters; screens left of or above the main one have
// negative coordinates.
WPARAM PackCoordinate(LONG v) {
    // Going through INT_PTR keeps the sign. For example, x = -1200 round-trips through WPARAM and
    // UnpackCoordinate gives back -1200.
    return static_cast<WPARAM>(static_cast<INT_PTR>(v));
}
int UnpackCoordinate(WPARAM v) {
    return static_cast<int>(static_cast<INT_PTR>(v));
}

}  // namespace

// ---- the sampler -------------------------------------------------------------------------------

void PointerSampler::Start(HWND target, UINT message, DWORD intervalMs) {
    // Stopping first means a second Start never leaves an old thread running; stopping_ is cleared
    // only after that thread is joined.
    Stop();
    stopping_ = false;
    // The thread holds mutex_ except while it waits. wait_for returns true only once stopping_ is
    // set, so each timeout posts one sample and a stop ends the loop at once.
    thread_ = std::thread([this, target, message, intervalMs] {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(intervalMs),
                               [this] { return stopping_; })) {
            POINT p{};
            if (GetCursorPos(&p)) {
                // PostMessageW does not wait for the window, so the thread never blocks on the
                // page; its result is not checked.
                PostMessageW(target, message, PackCoordinate(p.x),
                             static_cast<LPARAM>(PackCoordinate(p.y)));
            }
        }
    });
}

void PointerSampler::Stop() {
    // Returns when no thread runs, so both the destructor and Start can call it.
    if (!thread_.joinable()) {
        return;
    }
    {
        // Set under the lock so the waiting thread's predicate cannot miss it between its check
        // and its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// ---- the page ----------------------------------------------------------------------------------

CStsDlg::CStsDlg(WinPageHost& host, bool chineseLayout)
    : CPageBase(host), chineseLayout_(chineseLayout) {
    // Without a settings store there is no saver: SaveIfChanged does nothing and SaveNow reports
    // success.
    if (SettingsStore* store = host.settings()) {
        saver_ = std::make_unique<StatisticsSaver>(*store);
    }
}

CStsDlg::~CStsDlg() {
    // The window goes while this object can still keep the counters.
    Destroy();
    Finish();
}

bool CStsDlg::OnInitDialog() {
    if (SettingsStore* store = host_.settings()) {
        model_.setCounters(LoadCounters(*store));
    }
    // Marking the loaded revision as saved keeps the first timer tick from writing back what was
    // just read.
    savedRevision_ = model_.revision();
    counting_ = true;
    LoadSheets();
    font_.Reset(ui::MakeFont(14, 300, L"MS Shell Dlg"));
    BuildControls();
    // The controls have cut their looks out of the sheets; the level bar still reads the down one.
    sheets_[kOver].Reset();
    POINT cursor{};
    GetCursorPos(&cursor);
    // The first sample is the cursor at open, so travel is measured from here.
    model_.setLastSample({cursor.x, cursor.y});
    // Starts only after the window exists, because it posts to hwnd_.
    sampler_.Start(hwnd_, kMsgPointerSample, kPointerSampleMs);
    StartTimer(kTimerStatistics, kTimerStatisticsMs);
    ShowLevel();
    return true;
}

void CStsDlg::LoadSheets() {
    LoadLayoutSheets(kSheetFiles, chineseLayout_, sheets_);
}

void CStsDlg::BuildControls() {
    const HBITMAP n = sheets_[kNormal].get(), o = sheets_[kOver].get(), d = sheets_[kDown].get();
    // Each button cuts its looks from the sheets at its own rectangle, with the normal sheet as
    // its disabled look. checkMode without toggleOnClick means only SetCheck changes the lit
    // state.
    auto make = [&](ui::CGDIBitmapBtn& b, const Rect& r, HBITMAP over, HBITMAP down) {
        const RECT rect = ToRect(r);
        b.Create(hwnd_, rect);
        b.SetSheetImages(n, over, down, n, rect);
        b.checkMode = 1;
        b.toggleOnClick = 0;
    };
    // Uses the down sheet for both the over and down looks, and is checked.
    make(trophy_, kTrophyPictureRect, d, d);
    trophy_.SetCheck(1);
    for (int j = 0; j < kTrophyCount; ++j) {
        make(icons_[static_cast<std::size_t>(j)], TrophyIconRect(j), n, d);
    }
    make(bar_, kLevelBarRect, n, d);
    // The only control that uses the over sheet, which is why that sheet can be dropped once the
    // controls exist.
    make(reset_, kResetRect, o, d);
    reset_.onClick = [this] { Reset(); };
    // The pictures take no clicks; a lit icon (checked) is a trophy won.
    trophy_.accRole = ROLE_SYSTEM_GRAPHIC;
    for (auto& icon : icons_) {
        icon.accRole = ROLE_SYSTEM_GRAPHIC;
    }
    bar_.accRole = ROLE_SYSTEM_PROGRESSBAR;
    reset_.accRole = ROLE_SYSTEM_PUSHBUTTON;
    NameControls();
}

void CStsDlg::NameControls() {
    const bool zh = host_.chinese();
    trophy_.SetAccessibleName(TrophyPictureName(zh));
    for (int j = 0; j < kTrophyCount; ++j) {
        icons_[static_cast<std::size_t>(j)].SetAccessibleName(TrophyName(j, zh));
    }
    bar_.SetAccessibleName(TrophyLevelName(zh));
    reset_.SetAccessibleName(lang::Str(lang::StringId::str_resetSts));
}

void CStsDlg::LanguageChanged() {
    NameControls();
    CPageBase::LanguageChanged();
}

void CStsDlg::ShowLevel() {
    const int level = model_.level();
    // The picture is reloaded only when the level changes; kNoLevel in loadedLevel_ forces a load
    // on the first call and after a reset.
    if (level != loadedLevel_) {
        LoadTrophyPicture(level);
        loadedLevel_ = level;
        // Lights icons 0 to level; level must stay below kTrophyCount for this index. Icons above
        // it are not cleared here; Reset clears them.
        for (int j = 0; j <= level; ++j) {
            icons_[static_cast<std::size_t>(j)].SetCheck(1);
        }
    }
    const std::u16string value = TrophyLevelValue(level);
    bar_.accValue.assign(value.begin(), value.end());
    // The bar's window keeps its size; its filled look shows the level's share of it.
    const int width = std::min(LevelBarWidth(level), kLevelBarRect.Width());
    if (width != barWidth_) {
        CutLevelBar(width);
        barWidth_ = width;
    }
    // Checked, so the bar shows its down look, the filled one.
    bar_.SetCheck(1);
}

void CStsDlg::LoadTrophyPicture(int level) {
    // For example, level 3 reads skins\trophy\trophy3Down.bmp under the program folder.
    const std::wstring path =
        host_.programFolder() + L"skins\\trophy\\trophy" + std::to_wstring(level) + L"Down.bmp";
    // The button owns each of its four looks: the picture is read once for each.
    ui::Bitmap looks[4];
    for (ui::Bitmap& look : looks) {
        SIZE size{};
        ui::LoadPictureFile(path.c_str(), look, size);
    }
    // Release hands each handle to the button.
    trophy_.SetImages(looks[0].Release(), looks[1].Release(), looks[2].Release(),
                      looks[3].Release());
}

// Three empty looks are copies of the normal sheet at the bar's rectangle. The filled look is a
// fourth copy whose first width pixels are overwritten from the down sheet. For example, width 40
// on a 120-pixel bar takes the left 40 from the down sheet and the rest from the normal sheet.
void CStsDlg::CutLevelBar(int width) {
    const RECT rect = ToRect(kLevelBarRect);
    ui::WindowDc screen(nullptr);
    ui::Bitmap empty[3], filled;
    for (ui::Bitmap& look : empty) {
        ui::CopyBitmapPart(screen.get(), look, sheets_[kNormal].get(), rect);
    }
    ui::CopyBitmapPart(screen.get(), filled, sheets_[kNormal].get(), rect);
    // When the copy or the down sheet is missing, the filled look stays a plain normal copy.
    if (filled && sheets_[kDown]) {
        ui::MemoryDc target(screen.get()), source(screen.get());
        ui::SelectGuard keepTarget(target.get(), filled.get());
        ui::SelectGuard keepSource(source.get(), sheets_[kDown].get());
        BitBlt(target.get(), 0, 0, width, rect.bottom - rect.top, source.get(), rect.left, rect.top,
               SRCCOPY);
    }
    // The order is normal, over, down and disabled, so the filled look is the down one.
    bar_.SetImages(empty[0].Release(), empty[1].Release(), filled.Release(), empty[2].Release());
}

void CStsDlg::InvalidateNumbers(unsigned numbers) {
    // numbers is a bit mask with bit n for number n. For example, 0b101 invalidates numbers 0 and
    // 2 only, without erasing the background.
    for (int n = 0; n < kNumberCount; ++n) {
        if ((numbers & (1u << n)) != 0) {
            const RECT r = ToRect(NumberRect(n, chineseLayout_));
            InvalidateRect(hwnd_, &r, FALSE);
        }
    }
}

void CStsDlg::SaveIfChanged() {
    if (saver_ && model_.revision() != savedRevision_) {
        // post is the path used while counting; savedRevision_ moves on once the counters are
        // posted.
        saver_->post(model_.counters());
        savedRevision_ = model_.revision();
    }
}

bool CStsDlg::SaveNow() {
    if (!saver_) {
        return true;
    }
    // The revision is recorded before the blocking write.
    savedRevision_ = model_.revision();
    return saver_->saveNow(model_.counters());
}

void CStsDlg::SaveWithNotice(HWND owner) {
    if (!SaveNow()) {
        MessageBoxW(owner, kSaveFailedText, L"Error", MB_OK);
    }
}

void CStsDlg::SessionEnding() {
    // Windows may end the process once the session is over: no question, no waiting for a timer.
    if (counting_ && !finished_) {
        // SaveNow, not SaveWithNotice, so no message box appears while the session ends.
        SaveNow();
    }
}

void CStsDlg::Reset() {
    const wchar_t* question = host_.chinese() ? kResetQuestionChinese : kResetQuestion;
    // Only the answer 1 goes on to reset.
    if (ui::ShowInfoBox(question, 1, hwnd_) != 1) {
        return;
    }
    model_.reset();
    // Forces ShowLevel to reload the picture for the level after the reset.
    loadedLevel_ = kNoLevel;
    // Written at once, with a notice on failure, rather than at the next timer tick.
    SaveWithNotice(hwnd_);
    ShowLevel();
    Invalidate();
    // Level 0 is always reached: its icon stays lit.
    for (int j = 1; j < kTrophyCount; ++j) {
        icons_[static_cast<std::size_t>(j)].SetCheck(0);
    }
}

std::vector<int> CStsDlg::HintsFor(POINT p) const {
    // The areas are the reset button and trophy picture in client coordinates, worked out at each
    // call.
    const std::vector<HintArea> areas = {{ui::RectIn(reset_.hwnd(), hwnd_), kHintReset},
                                         {ui::RectIn(trophy_.hwnd(), hwnd_), kHintTrophy}};
    return HintsAt(Point{p.x, p.y}, areas);
}

void CStsDlg::PaintOver(HDC dc) {
    ui::SelectGuard keepFont(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kNumberColour);
    for (int n = 0; n < kNumberCount; ++n) {
        const std::u16string text = model_.numberText(n);
        const std::wstring wide(text.begin(), text.end());
        RECT r = ToRect(NumberRect(n, chineseLayout_));
        // Right-aligned in a rectangle that depends on the layout; the UTF-16 text is widened unit
        // by unit into wchar_t.
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

void CStsDlg::Finish() {
    // Before the counters were loaded there is nothing of this run to keep.
    if (!counting_ || finished_) {
        return;
    }
    finished_ = true;
    // The sampler is joined before the last save, so no sample arrives after it.
    sampler_.Stop();
    // The notice is owned by the main window, since this page is going.
    SaveWithNotice(host_.mainWindow());
}

bool CStsDlg::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case kMsgStatisticsEvent:
            // countEvent gives a counter only when the event was counted; then the numbers showing
            // it and the level are refreshed.
            if (const auto counter = model_.countEvent(static_cast<std::uint32_t>(wp))) {
                InvalidateNumbers(NumbersShowing(*counter));
                ShowLevel();
            }
            result = 0;
            return true;
        case kMsgPointerSample:
            // The travel is redrawn by the timer, not at every sample.
            model_.addSample({UnpackCoordinate(wp), UnpackCoordinate(static_cast<WPARAM>(lp))});
            result = 1;
            return true;
        case WM_TIMER:
            // Other timers are left to the base page.
            if (wp == kTimerStatistics) {
                InvalidateNumbers(1u << kNumberDistance);
                SaveIfChanged();
                return true;
            }
            return false;
        case WM_DESTROY:
            StopTimer(kTimerStatistics);
            // Returns false so CPageBase also handles WM_DESTROY.
            Finish();
            return false;
        default:
            return false;
    }
}

}  // namespace q350::pages
