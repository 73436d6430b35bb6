/*
 * Turns a panel's choice into the assignment of one button in the host's current mode, and builds
 * the texts the mouse page shows for buttons. apply first asks keepsClick, so that no edit leaves
 * the mode without a left click; it then writes the function, its data and the label into the
 * profile. It also resets the button's pending macro id and, on a restore, clears the button's
 * macro id in active slots.
 */
#include "pages/mouse_page_model.h"

#include "base/utf.h"
#include "config/function_catalog.h"
#include "config/key_tables.h"
#include "lang/button_names.h"

namespace q350::pages {

// True when the button's function in the current mode differs from that mode's default code.
bool MousePageModel::labelSelected(int button) const {
    const int mode = host_.currentMode();
    return host_.profile().buttons[mode][button].function != kDefaultButtonCodes[mode][button];
}

// For the combo, macro, advanced and disable kinds, the kind number itself is returned as the
// function; for any other kind, the value is the function.
std::int32_t MousePageModel::FunctionOf(const PanelResult& result) {
    switch (result.kind) {
        case kResultCombo:
        case kResultMacro:
        case kResultAdvanced:
        case kResultDisable:
            return result.kind;
        default:
            return result.value;
    }
}

// Refuses only when no button of the current mode would keep the left click: for example, giving
// the only left-click button another function returns false, while any button may become left.
bool MousePageModel::keepsClick(int button, std::int32_t function) const {
    if (function == fn::kLeft) {
        return true;
    }
    const auto& row = host_.profile().buttons[host_.currentMode()];
    for (int k = 0; k < kButtonCount; ++k) {
        if (k != button && row[k].function == fn::kLeft) {
            return true;
        }
    }
    return false;
}

// Scans every library entry and takes the first one in use with this id; empty when none matches.
std::u16string MousePageModel::macroName(std::uint32_t id) const {
    const MacroLibrary& library = host_.macros();
    for (std::size_t i = 0; i < kMacroLibraryEntries; ++i) {
        const MacroRecord& r = library.entry(i);
        if (r.id == id && IsMacroInUse(r)) {
            return FieldText(r.macroName, kMacroNameChars);
        }
    }
    return {};
}

// Empty for a button outside 0..kButtonCount-1.
std::u16string_view MousePageModel::ButtonName(int button, bool chinese) {
    struct Name {
        std::u16string_view english;
        std::u16string_view chinese;
    };
    static constexpr Name kNames[kButtonCount] = {
        {u"Left", u"左键"},         {u"Right", u"右键"},         {u"Middle", u"中键"},
        {u"Wheel up", u"滚轮前滚"}, {u"Wheel down", u"滚轮后滚"}, {u"Fire key", u"火力键"},
        {u"DPI key", u"DPI键"},     {u"Back", u"后退键"},         {u"Forward", u"前进键"},
        {u"Side 1", u"侧键1"},      {u"Side 2", u"侧键2"},        {u"Side 3", u"侧键3"},
        {u"Side 4", u"侧键4"},      {u"Side 5", u"侧键5"},
    };
    if (button < 0 || button >= kButtonCount) {
        return {};
    }
    const Name& n = kNames[button];
    return chinese ? n.chinese : n.english;
}

// The stored label is replaced by its translation when the translation lookup returns one; the
// result reads like "Left: " followed by that text.
std::u16string MousePageModel::labelName(int button) const {
    if (button < 0 || button >= kButtonCount) {
        return {};
    }
    const bool chinese = host_.chinese();
    const ButtonAssignment& b = host_.profile().buttons[host_.currentMode()][button];
    std::u16string function = FieldText(b.label, kTextChars);
    if (const auto translated = lang::TranslateDefaultButtonName(function, button, chinese)) {
        function = std::u16string(*translated);
    }
    std::u16string name(ButtonName(button, chinese));
    name += chinese ? u"：" : u": ";
    return name + function;
}

std::u16string_view MousePageModel::clickRuleText() const {
    return host_.chinese() ? kClickRuleTextChinese : kClickRuleText;
}

EditOutcome MousePageModel::apply(int button, const PanelResult& result) {
    const std::int32_t function = FunctionOf(result);
    if (!keepsClick(button, function)) {
        return EditOutcome::Refused;
    }
    const int mode = host_.currentMode();
    ButtonAssignment& b = host_.profile().buttons[mode][button];
    // Cleared for every kind, so only a macro choice leaves a pending id behind.
    std::int32_t& pending = host_.pendingMacroId(mode, button);
    pending = 0;
    std::u16string label;
    switch (result.kind) {
        case kResultCombo:
            b.function = fn::kKeyCombo;
            b.keyWord = static_cast<std::uint32_t>(result.value);
            label = ComboText(b.keyWord);
            break;
        case kResultMacro:
            b.function = fn::kMacro;
            b.macroId = result.value;
            pending = result.value;
            label = macroName(static_cast<std::uint32_t>(result.value));
            break;
        case kResultAdvanced:
            b.function = fn::kAdvanced;
            b.actionWord = static_cast<std::uint32_t>(result.value);
            SetField(b.path, kTextChars, result.path);
            label = result.path;
            break;
        case kResultDisable:
            b.function = fn::kDisabled;
            label = FunctionName(fn::kDisabled, host_.chinese());
            break;
        default:
            b.function = result.value;
            label = FunctionName(result.value, host_.chinese());
            break;
    }
    // Every kind writes its label, and the label also replaces what the button showed before.
    SetField(b.label, kTextChars, label);
    if (result.restored) {
        // The button's macro goes with the restore, in every slot marked active.
        ConfigInfo& table = host_.configInfo();
        for (ProfileSlot& slot : table.slots) {
            if (slot.active == 1) {
                slot.buttonMacroId[mode][button] = 0;
            }
        }
    }
    return EditOutcome::Applied;
}

}  // namespace q350::pages
