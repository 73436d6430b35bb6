/*
 * Holds the popup's edit of one profile slot's program path and auto-switch flag apart from the
 * slot itself. The constructor copies the slot's name, path and switch state, and the edit methods
 * change only these copies. Only ok writes them back into the ConfigInfo table, before calling the
 * given store function. controlName builds the screen-reader names of the popup and its controls.
 */
#include "pages/profile_popup_model.h"

#include "base/utf.h"
#include "lang/language_table.h"
#include "skin/looks.h"

namespace q350::pages {

namespace {
// The blanks storedPath trims from both ends, including the full-width space of Chinese input.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000;  // ideographic space
}
}  // namespace

// An out-of-range slot is clamped to the nearest valid one, so -1 opens slot 0. The switch starts
// on only when AutoSwitchProgram finds a program for the slot.
ProfilePopupModel::ProfilePopupModel(const ConfigInfo& table, int slot)
    : slot_(slot < 0 ? 0 : (slot >= kSlotCount ? kSlotCount - 1 : slot)) {
    const ProfileSlot& s = table.slots[slot_];
    name_ = FieldText(s.name, kTextChars);
    path_ = AutoPathOf(s);
    on_ = !AutoSwitchProgram(s).empty();
}

void ProfilePopupModel::browsed(std::u16string path) {
    if (path.empty()) {
        return;
    }
    path_ = std::move(path);
    on_ = true;
}

void ProfilePopupModel::clear() {
    path_.clear();
    on_ = false;
}

std::u16string ProfilePopupModel::storedPath() const {
    std::u16string_view p(path_);
    // Blanks go first and the quotes after, so a typed path with spaces outside its quotes still
    // loses both. Blanks inside the quotes stay, and a lone quote character is kept.
    while (!p.empty() && IsBlank(p.front())) {
        p.remove_prefix(1);
    }
    while (!p.empty() && IsBlank(p.back())) {
        p.remove_suffix(1);
    }
    if (p.size() >= 2 && p.front() == u'"' && p.back() == u'"') {
        p = p.substr(1, p.size() - 2);
    }
    return std::u16string(p);
}

ProfilePopupModel::Outcome ProfilePopupModel::ok(ConfigInfo& table,
                                                 const std::function<bool()>& storeTable) const {
    const std::u16string path = storedPath();
    // A path with an embedded zero is turned away as TooLong too, since the field's terminator
    // would cut it short.
    if (path.size() > kMaxProgramPathChars || path.find(u'\0') != std::u16string::npos) {
        return Outcome::TooLong;
    }
    // Only the two fields change: a download may be reading the slot's macro ids meanwhile.
    SetAutoSwitch(table.slots[slot_], path, on_ && !path.empty());
    // An empty store function, or one returning false, gives NotSaved, although the slot in memory
    // already holds the new choice.
    return storeTable && storeTable() ? Outcome::Saved : Outcome::NotSaved;
}

std::u16string ProfilePopupModel::controlName(Control control, bool chinese) const {
    using lang::StringId;
    auto table = [chinese](StringId id, std::u16string_view english, std::u16string_view zh) {
        const std::u16string& text = lang::Str(id);
        return !text.empty() ? text : std::u16string(chinese ? zh : english);
    };
    using skin::PopupButton;
    using skin::PopupButtonText;
    switch (control) {
        case Control::Popup:
            // Reuses the Title name, so the popup reads "Profile: Profile2", with the full-width
            // colon in Chinese.
            return controlName(Control::Title, chinese) + (chinese ? u"\uFF1A" : u": ") + name_;
        case Control::Title:
            return table(StringId::str_profile_title, u"Profile", u"配置文件");
        case Control::Close:
            return std::u16string(PopupButtonText(PopupButton::Close, chinese));
        case Control::Path:
            return table(StringId::str_autopath, u"Program path", u"程序路径");
        case Control::Browse:
            return chinese ? u"浏览" : u"Browse";
        case Control::Clear:
            return chinese ? u"清除" : u"Clear";
        case Control::Switch:
            return table(StringId::str_autoswitch, u"Switch profile automatically", u"自动切换配置文件");
        case Control::Ok:
            return table(StringId::str_ok, PopupButtonText(PopupButton::Ok, false),
                         PopupButtonText(PopupButton::Ok, true));
        case Control::Cancel:
            return table(StringId::str_cancel, PopupButtonText(PopupButton::Cancel, false),
                         PopupButtonText(PopupButton::Cancel, true));
    }
    return {};
}

}  // namespace q350::pages
