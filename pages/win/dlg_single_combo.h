#pragma once

// CDlgSingleCombo: the key-combination tab. Four modifier toggles and the last key captured
// through the keyboard hook (kMsgHookKey).
#include <array>
#include <string>

#include "pages/setting_panel_model.h"
#include "pages/win/sub_panel.h"

namespace q350::pages {

// The captured key as a control of its own over the place where the tab draws the key's name: it
// draws nothing and lets clicks through to the tab, but a screen reader finds it there (a hot-key
// field whose value is the key's name) and the keyboard can stop on it.
class CKeyBox : public ui::Window {
public:
    CKeyBox() {
        accRole = ROLE_SYSTEM_HOTKEYFIELD;
        tabLeavesHook = true;  // with the keyboard, Tab and Shift+Tab leave the capture
    }
    bool Create(HWND parent, const RECT& rect);
    // The name of the captured key; empty while none is.
    void SetKeyName(std::wstring name);
    long AccessibleState() const override { return STATE_SYSTEM_FOCUSABLE; }
    bool AccessibleValue(std::wstring& value) const override {
        value = keyName_;
        return true;
    }

protected:
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    bool DrawsItself() const override { return true; }
    void OnPaint() override;

    std::wstring keyName_;
};

class CDlgSingleCombo : public CSubPanel {
public:
    CDlgSingleCombo();
    PanelResult Result() const { return capture_.result(); }
    const ComboCapture& capture() const { return capture_; }
    HWND keyBox() const { return keyBox_.hwnd(); }
    void NameControls(bool chinese) override;

protected:
    void BuildControls() override;
    void PaintOver(HDC dc) override;
    bool OnPanelMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void ShowToggles();

    ComboCapture capture_;
    std::array<ui::CGDIBitmapBtn, ComboCapture::kModifierCount> toggles_;
    CKeyBox keyBox_;
    ui::Font font_;
};

}  // namespace q350::pages
