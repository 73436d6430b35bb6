/*
 * Models the button setting panel: kBasicRows maps each basic-list row to a function code, and
 * ComboCapture turns keyboard-hook events and toggle clicks into four modifier toggles and one
 * captured key. SettingPanelModel keeps the chosen tab and the "Disable key" state. selectTab and
 * clickDisable report whether the caller is to start or stop key delivery, which is asked for only
 * when the key-combination tab is chosen. ok asks the one visible sub-panel for its PanelResult
 * through the supplied functions, and restore gives the button's default for the mode.
 * PanelControlName builds the screen-reader names of the panel's controls.
 */
#include "pages/setting_panel_model.h"

#include "config/function_catalog.h"
#include "config/key_tables.h"
#include "lang/language_table.h"
#include "pages/assign_panels_model.h"
#include "skin/looks.h"

namespace q350::pages {

using lang::StringId;

// Rows 10 and 11 read "Middle button" and "Right button": they give the middle (4) and the right
// (2) button, so that a row does what its text says.
const std::array<BasicRow, kBasicRowCount> kBasicRows = {{
    {StringId::str_close, 81},         {StringId::str_lock, 82},
    {StringId::str_run, 84},           {StringId::str_show, 85},
    {StringId::str_win8_classic, 123}, {StringId::str_win8_switch, 124},
    {StringId::str_win8_winp, 126},    {StringId::str_win8_winm, 127},
    {StringId::str_find, 125},         {StringId::str_mouseleft, 1},
    {StringId::str_mousemiddle, 4},    {StringId::str_mouseright, 2},
    {StringId::str_pre, 8},            {StringId::str_back, 16},
    {StringId::str_dbclick, 133},      {StringId::str_player, 40},
    {StringId::str_PL, 32},            {StringId::str_stop, 33},
    {StringId::str_pre_media, 34},     {StringId::str_next_media, 35},
    {StringId::str_vol_dw, 38},        {StringId::str_vol_up, 37},
    {StringId::str_mute, 39},          {StringId::str_dpi_up, 141},
    {StringId::str_dpi_dw, 138},       {StringId::str_snipe, 142},
    {StringId::str_twicefire, 143},    {StringId::str_threefoldfire, 144},
    {StringId::str_win, 145},          {StringId::str_DpiSwitch, 146},
    {StringId::str_InputSwitch, 147},  {StringId::str_MovetoEnd, 148},
    {StringId::str_MovetoHome, 149},   {StringId::str_number1, 150},
    {StringId::str_number2, 151},      {StringId::str_number3, 152},
}};

// Any row outside the list, such as -1 for no selection, gives 0, which EndsWithOk reads as
// Cancel.
std::int32_t BasicCodeOfRow(int row) {
    if (row < 0 || row >= kBasicRowCount) {
        return 0;
    }
    return kBasicRows[static_cast<std::size_t>(row)].code;
}

// ---- key combination ----------------------------------------------------------------------------

namespace {
// Flag bytes of a key press as the keyboard hook reports them (bit 0 extended key, bit 4
// injected, bit 5 Alt held); bit 7 marks a release.
bool IsPressFlags(std::uint32_t flags) {
    // Only these six exact values count as presses; any other value, including every one with bit
    // 7 set, is treated as a release.
    switch (flags) {
        case 0x00:
        case 0x01:
        case 0x10:
        case 0x11:
        case 0x20:
        case 0x21:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Both the generic and the left and right codes of each modifier map to one toggle; kModifierCount
// marks any other key for onKeyEvent.
ComboCapture::Modifier ComboCapture::ModifierOf(int vk) {
    switch (vk) {
        case 0x10:  // Shift, left and right
        case 0xA0:
        case 0xA1:
            return kShift;
        case 0x11:  // Ctrl
        case 0xA2:
        case 0xA3:
            return kCtrl;
        case 0x12:  // Alt
        case 0xA4:
        case 0xA5:
            return kAlt;
        case 0x5B:  // Windows keys
        case 0x5C:
            return kWin;
        default:
            return kModifierCount;
    }
}

ComboCapture::Change ComboCapture::onKeyEvent(int virtualKey, std::uint32_t flags) {
    const Modifier m = ModifierOf(virtualKey);
    if (m != kModifierCount) {
        // A release only clears held_; the toggle keeps the state the presses left, so pressing
        // and releasing Ctrl once leaves Ctrl on.
        if (!IsPressFlags(flags)) {
            held_[m] = false;
            return Change::None;
        }
        // Each press flips (a held key's repeats too); a leave by Tab undoes an odd number.
        held_[m] = !held_[m];
        toggle(m);
        return Change::Modifier;
    }
    // Any other key is captured whatever its flags, so the last such event seen, press or release,
    // is the key kept.
    key_ = virtualKey;
    return Change::Key;
}

// Undoes each toggle whose key is still held after an odd number of presses. Pressing Shift for
// Shift+Tab turned Shift on, and this turns it off again.
bool ComboCapture::leaveByTab() {
    bool changed = false;
    for (int m = 0; m < kModifierCount; ++m) {
        if (held_[m]) {
            toggle(static_cast<Modifier>(m));
            held_[m] = false;
            changed = true;
        }
    }
    return changed;
}

PanelResult ComboCapture::result() const {
    // The encoding is left to EncodeCombo; the result carries no path and is not a restore.
    const ComboResult c = EncodeCombo(on_[kShift], on_[kCtrl], on_[kAlt], on_[kWin], key_);
    PanelResult r;
    r.value = static_cast<std::int32_t>(c.value);
    r.kind = c.kind;
    return r;
}

// ---- the panel ----------------------------------------------------------------------------------

SettingPanelModel::Hook SettingPanelModel::selectTab(int tab) {
    // Only the key-combination tab asks for key delivery; any other tab, tab 1 included, stops it.
    if (disabled_) {
        return Hook::Unchanged;
    }
    tab_ = tab;
    return tab == kTabCombo ? Hook::Start : Hook::Stop;
}

SettingPanelModel::Hook SettingPanelModel::clickDisable() {
    // Flips first. Setting the box makes the following selectTab return Unchanged and keep the old
    // tab, while clearing it selects tab 1 and returns Stop.
    disabled_ = !disabled_;
    return selectTab(kTabNone);
}

bool SettingPanelModel::tabButtonSet(int tab) const {
    // Tab 0 means nothing chosen yet, so no button shows. Tab 1 shows as the key-combination tab,
    // so right after "Disable key" is cleared, tab 2's button is set.
    if (disabled_ || tab_ == 0) {
        return false;
    }
    const int shown = tab_ == kTabNone ? kTabCombo : tab_;
    return tab == shown;
}

PanelResult SettingPanelModel::ok(const SubPanels& panels) const {
    // Disable wins over any sub-panel, whichever tab was chosen before.
    if (disabled_) {
        PanelResult r;
        r.value = kWordDisabled;
        r.kind = kResultDisable;
        return r;
    }
    // The first visible sub-panel in the order basic, advanced, macro, key combination.
    const std::pair<int, const std::function<PanelResult()>*> order[] = {
        {kTabBasic, &panels.basic},
        {kTabAdvanced, &panels.advanced},
        {kTabMacro, &panels.macro},
        {kTabCombo, &panels.combo}};
    // At most one tab shows at a time, so the loop finds the shown one. An unset function or no
    // shown tab gives value 0, which ends the panel with Cancel.
    for (const auto& [tab, result] : order) {
        if (panelShown(tab)) {
            return *result ? (*result)() : PanelResult{};
        }
    }
    return {};
}

PanelResult SettingPanelModel::restore() const {
    PanelResult r;
    // The kind stays kResultBasic, which the result kinds also use for a restored default;
    // restored tells the two apart.
    r.value = kDefaultButtonCodes[mode_][button_];
    r.restored = true;
    return r;
}

// ---- names for screen readers ------------------------------------------------------------------

namespace {

// The language table's words, or these while the table has none.
std::u16string TableOr(StringId id, std::u16string_view english, std::u16string_view chinese,
                       bool zh) {
    // An empty table entry counts as missing, so the built-in words show until the table supplies
    // its own.
    const std::u16string& text = lang::Str(id);
    if (!text.empty()) {
        return text;
    }
    return std::u16string(zh ? chinese : english);
}

bool AdvancedRow(int row) {
    return row >= 0 && row < kAdvancedRowCount;
}

}  // namespace

std::u16string PanelControlName(PanelControl control, int index, bool chinese) {
    // The full-width colon in Chinese, ": " otherwise, joins a row to its path or browse button.
    const std::u16string_view separator = chinese ? u"\uFF1A" : u": ";
    switch (control) {
        case PanelControl::Panel:
            return chinese ? u"按键设定面板" : u"Key setting panel";
        case PanelControl::Tab:
            // Tab 1 and any other index outside 2..5 have no name.
            switch (index) {
                case kTabCombo:
                    return TableOr(StringId::str_combokey, u"Key combination", u"组合键", chinese);
                case kTabMacro:
                    return TableOr(StringId::str_mac_def, u"Macro Set", u"宏设置", chinese);
                case kTabBasic:
                    return TableOr(StringId::str_base_fun, u"Base", u"基本功能", chinese);
                case kTabAdvanced:
                    return TableOr(StringId::str_advance, u"Advanced", u"高级功能", chinese);
                default:
                    return {};
            }
        case PanelControl::DisableKey:
            return TableOr(StringId::str_disable, u"Disable key", u"禁用按键", chinese);
        case PanelControl::Ok:
            return TableOr(StringId::str_ok, skin::PopupButtonText(skin::PopupButton::Ok, false),
                           skin::PopupButtonText(skin::PopupButton::Ok, true), chinese);
        case PanelControl::Restore:
            return chinese ? u"恢复默认" : u"Restore";
        case PanelControl::Close:
            return std::u16string(skin::PopupButtonText(skin::PopupButton::Close, chinese));
        case PanelControl::Modifier:
            // Ctrl, Alt and Shift read the same in both languages; only Win comes from the table.
            switch (index) {
                case ComboCapture::kCtrl:
                    return u"Ctrl";
                case ComboCapture::kAlt:
                    return u"Alt";
                case ComboCapture::kShift:
                    return u"Shift";
                case ComboCapture::kWin:
                    return TableOr(StringId::str_win, u"Win", u"Win", chinese);
                default:
                    return {};
            }
        case PanelControl::KeyBox:
            return chinese ? u"按键" : u"Key";
        case PanelControl::BasicList:
            return TableOr(StringId::str_base_fun, u"Basic functions", u"基本功能", chinese);
        case PanelControl::GameList:
            return chinese ? u"游戏" : u"Games";
        case PanelControl::MacroList:
            return TableOr(StringId::str_macro_list, u"Macro list", u"宏列表", chinese);
        case PanelControl::AdvancedChoice:
        case PanelControl::AdvancedPath:
        case PanelControl::AdvancedBrowse: {
            // The table's row texts come from kAdvancedRowTexts, matched by index with the
            // built-in words below.
            if (!AdvancedRow(index)) {
                return {};
            }
            static constexpr std::u16string_view kEnglish[kAdvancedRowCount] = {
                u"Play sound", u"Run program", u"Open file", u"Open folder"};
            static constexpr std::u16string_view kChinese[kAdvancedRowCount] = {
                u"播放声音", u"运行程序", u"打开文件", u"打开文件夹"};
            const auto n = static_cast<std::size_t>(index);
            const std::u16string row = TableOr(kAdvancedRowTexts[n], kEnglish[n], kChinese[n], chinese);
            if (control == PanelControl::AdvancedChoice) {
                return row;
            }
            // The path and the browse button say which row they belong to.
            if (control == PanelControl::AdvancedPath) {
                // With the built-in English words, row 1's path reads "Run program: path" and its
                // button "Browse: Run program".
                return row + std::u16string(separator) + (chinese ? u"路径" : u"path");
            }
            return (chinese ? u"浏览" : u"Browse") + std::u16string(separator) + row;
        }
    }
    // Reached only for a control value outside the enumerators.
    return {};
}

}  // namespace q350::pages
