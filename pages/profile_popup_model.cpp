#include "pages/profile_popup_model.h"

#include "base/utf.h"

namespace q350::pages {

namespace {
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000;  // ideographic space
}
}  // namespace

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
    if (path.size() > kMaxProgramPathChars || path.find(u'\0') != std::u16string::npos) {
        return Outcome::TooLong;
    }
    // Only the two fields change: a download may be reading the slot's macro ids meanwhile.
    SetAutoSwitch(table.slots[slot_], path, on_ && !path.empty());
    return storeTable && storeTable() ? Outcome::Saved : Outcome::NotSaved;
}

}  // namespace q350::pages
