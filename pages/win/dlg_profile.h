#pragma once

// CDlgProfile: the popup a right click on a profile tab opens, in the look of the button setting
// panel. It shows the profile's name, the program the profile follows (typed, or chosen with the
// system's file dialog, or cleared) and whether the program switches to the profile while that
// program is in front. OK writes both into the slot and stores the slot table at once; Cancel,
// the close button, Escape and a close of the program write nothing.
#include <functional>
#include <string>

#include "pages/profile_popup_model.h"
#include "pages/win/sub_panel.h"
#include "skin/win/bitmap_edit.h"

namespace q350::pages {

inline constexpr wchar_t kProfilePopupTitle[] = L"QuorvQ350ProfileDlg";

class CDlgProfile : public ui::Dialog {
public:
    // The popup of slot 0..4 of table; storeTable keeps the table (the registry value).
    CDlgProfile(ConfigInfo& table, int slot, std::function<bool()> storeTable);

    // Runs the popup modally over owner; true when OK changed the slot (stored or not: a table
    // that could not be stored has been reported).
    bool Run(HWND owner);
    ProfilePopupModel::Outcome outcome() const { return outcome_; }

    // For tests.
    const ProfilePopupModel& model() const { return model_; }
    HWND pathBox() const { return path_.hwnd(); }
    HWND browseButton() const { return browse_.hwnd(); }
    HWND clearButton() const { return clear_.hwnd(); }
    HWND switchBox() const { return switch_.hwnd(); }
    HWND okButton() const { return ok_.hwnd(); }
    HWND cancelButton() const { return cancel_.hwnd(); }

protected:
    bool OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    // The system's file dialog for *.exe; empty when it was cancelled. Tests replace it.
    virtual std::u16string AskForProgram();

private:
    using Control = ProfilePopupModel::Control;
    // The popup's words in the current language.
    std::wstring Text(Control control) const;
    // Names the popup and the controls that show no word of their own for screen readers.
    void NameControls();
    // What a click on each of the popup's buttons does.
    void WireClicks();
    void OnOk();
    void ShowPath();
    std::u16string PathBoxText() const;
    bool DrawsItself() const override { return true; }
    void OnPaint() override;

    ConfigInfo& table_;
    ProfilePopupModel model_;
    std::function<bool()> storeTable_;
    ProfilePopupModel::Outcome outcome_ = ProfilePopupModel::Outcome::TooLong;
    bool written_ = false;
    bool showingPath_ = false;  // the box's text is being set from the model
    HWND owner_ = nullptr;

    PanelSheets sheets_;
    ui::Font font_, nameFont_;
    ui::CGDIBitmapBtn close_, browse_, clear_, switch_, ok_, cancel_;
    ui::CBitmapEdit path_;
};

}  // namespace q350::pages
