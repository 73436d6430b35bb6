#pragma once

// CMacroDlg: the macro page. The macros of one game group (chosen from the menu library's menu),
// the events of the selected macro, the repeat rule, the recorder with its mouse-button pictures
// and the event editor; every change is stored in the macro library at once, and a change that
// could not be stored is told.
#include <array>

#include "pages/macro_page_model.h"
#include "pages/win/page_base.h"
#include "pages/win/skin_menu_library.h"
#include "skin/win/framework/accessible.h"
#include "skin/win/framework/gdi.h"
#include "skin/win/gdi_bitmap_btn.h"
#include "skin/win/list_box_ex.h"

namespace q350::pages {

inline constexpr UINT kMacroListId = 256;
inline constexpr UINT kEventListId = 257;
inline constexpr UINT kLoopEditId = 1000;
inline constexpr UINT kKeyEditId = 1001;
inline constexpr UINT kPauseEditId = 1002;

class CMacroDlg : public CPageBase, private WriteTimer {
public:
    // chineseLayout: the page's pictures of the Chinese layout (fixed for the page's life).
    CMacroDlg(WinPageHost& host, bool chineseLayout);

    // A recording in progress is stopped and stored, and Macro.cfg written.
    void SessionEnding() override;
    void LanguageChanged() override;

protected:
    bool OnInitDialog() override;
    bool OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    HBITMAP Background() const override { return sheets_[kNormal].get(); }
    std::vector<int> HintsFor(POINT p) const override;

private:
    enum Sheet { kNormal, kDown, kOver, kSheetCount };

    // WriteTimer: a window timer of the page.
    void start(std::uint32_t ms) override;
    void stop() override;
    // Writes Macro.cfg now and shows the lists again if the write failed.
    void WriteNow(bool tell);

    void LoadSheets();
    void BuildControls();
    // Names the page's controls for screen readers in the current language.
    void NameControls();
    HWND MakeEdit(const Rect& r, UINT id, DWORD style, int limit, const wchar_t* text);
    // What a click on each button does.
    void WireClicks();
    void OnKey(int virtualKey, unsigned flags);
    void OpenPauseBox();
    void OnPicture(WPARAM press, HWND picture);
    void OpenGroupMenu();
    void OnGroupChosen(int group);
    void OnRenamed(int row);
    void EndRename();
    void ToggleRecording();

    // Bring the windows in line with the model.
    void ShowGroup();
    void ShowMacros();
    void ShowEvents();
    void AppendNewEvents();
    void ShowRepeat();
    void ShowEditor();
    void ShowRecorder();
    void UpdateHook();
    void StopEverything();
    // Tells the user about a change that was not stored.
    void Report(SaveOutcome outcome);
    int SelectedEvent() const;

    MacroPageModel model_;
    bool chineseLayout_;
    ui::Bitmap sheets_[kSheetCount];
    ui::Brush listBrush_;
    ui::Brush editBrush_;
    ui::Bitmap scrollSkin_;
    ui::CGDIBitmapBtn record_, group_, noPause_, loop_, toggle_, hold_;
    ui::CGDIBitmapBtn newMacro_, deleteMacro_, insertEvent_, deleteEvent_, modifyEvent_;
    ui::CGDIBitmapBtn keyType_, keyOk_, pauseType_, pauseOk_;
    std::array<ui::CGDIBitmapBtn, 3> pictures_;  // left, middle, right
    ui::CListBoxEx macroList_, eventList_;
    HWND loopEdit_ = nullptr, keyEdit_ = nullptr, pauseEdit_ = nullptr;
    ui::AccessibleEdit loopBox_, keyBox_, pauseBox_;  // the three edits, named for screen readers
    SkinMenuLibrary menus_;
    bool hookOn_ = false;
    // Set while the page writes into the loop count box: its change notice is not an edit.
    bool loading_ = false;
};

}  // namespace q350::pages
