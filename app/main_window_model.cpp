/*
 * Holds the main window's page, profile-tab and status-line state on top of ProfileFiles. Profile
 * tab clicks load the slot through files_, and the marked tab is then read back from the config
 * table.
 */
#include "app/main_window_model.h"

#include "app/auto_switch.h"

namespace q350::app {

MainWindowModel::MainWindowModel(ProfileFiles& files) : files_(files) {}

void MainWindowModel::selectPage(int index) {
    // Indices outside 0..4 are ignored and the page stays as it was.
    if (index >= 0 && index < kPageCount) {
        page_ = index;
    }
}

bool MainWindowModel::clickPageTab(int tab) {
    const int index = PageIndexOfTab(tab);
    if (index < 0) {
        return false;
    }
    selectPage(index);
    return TabRefreshesPages(tab);
}

bool MainWindowModel::clickProfileTab(int tab) {
    if (tab < 0 || tab >= kProfileTabCount) {
        return false;
    }
    profileTab_ = tab;
    const bool loaded = files_.select(tab, windowHidden);
    // The mark comes from the config table, not from tab, so after a failed load the slot that
    // stayed active is marked.
    markActiveProfileTab();
    return loaded;
}

void MainWindowModel::markActiveProfileTab() {
    const ConfigInfo& table = files_.configInfo();
    profileTab_ = -1;
    for (int slot = 0; slot < kProfileTabCount; ++slot) {
        // The first active slot wins; with none, the mark is -1 and no tab shows as selected.
        if (table.slots[slot].active != 0) {
            profileTab_ = slot;
            break;
        }
    }
}

bool MainWindowModel::setHint(int hint, bool chinese) {
    std::u16string text =
        HintText(hint, &files_.profile(), files_.currentMode, chinese);
    // A profile tab names the program its profile follows.
    const int tab = hint - kHintProfileTabFirst;
    // Hints 0..4 are the profile tabs, since kHintProfileTabFirst is 0.
    if (tab >= 0 && tab < kProfileTabCount) {
        text = ProfileTabHintText(text, files_.configInfo().slots[tab], chinese);
    }
    // An unchanged text returns false and leaves status_ alone.
    if (text == status_) {
        return false;
    }
    status_ = std::move(text);
    return true;
}

bool MainWindowModel::setStatus(std::u16string text) {
    if (text == status_) {
        return false;
    }
    status_ = std::move(text);
    return true;
}

bool MainWindowModel::clearStatusOnMove() {
    if (status_.empty()) {
        return false;
    }
    status_.clear();
    return true;
}

}  // namespace q350::app
