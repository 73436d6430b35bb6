#pragma once

// The profile popup without its window: the program a profile follows and whether it switches to
// it, as edited in the popup a right click on a profile tab opens. OK writes both into the slot
// and stores the slot table at once; Cancel leaves everything as it was.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "config/profile_data.h"

namespace q350::pages {

// The longest program path a slot holds (its field keeps a terminating 0 after it).
inline constexpr std::size_t kMaxProgramPathChars = kAutoPathChars - 1;

class ProfilePopupModel {
public:
    // The popup of slot 0..4: starts from what the slot holds (a path without its terminator
    // reads as none).
    ProfilePopupModel(const ConfigInfo& table, int slot);

    int slot() const { return slot_; }
    // The slot's name as stored ("Profile2").
    const std::u16string& profileName() const { return name_; }
    // The edit box's text, as typed.
    const std::u16string& pathText() const { return path_; }
    bool switchOn() const { return on_; }

    // The edit box changed.
    void setPathText(std::u16string text) { path_ = std::move(text); }
    // A program chosen in the system's file dialog: it becomes the path and the switch goes on.
    // An empty choice (the dialog was cancelled) changes nothing.
    void browsed(std::u16string path);
    // The clear button: no program, and nothing to switch for.
    void clear();
    // The check box.
    void setSwitch(bool on) { on_ = on; }

    // The path as it is stored: blanks around it and one pair of double quotes around it (as a
    // copied path carries) left out.
    std::u16string storedPath() const;
    bool pathTooLong() const { return storedPath().size() > kMaxProgramPathChars; }

    // The popup and its controls as a screen reader names them, and the words the popup shows
    // (Title, and Path and Switch as the labels of the box and the check box): the language
    // table's words where it has them, built-in ones otherwise (in Chinese while chinese is set).
    // The popup itself says whose it is ("Profile: Profile2").
    enum class Control { Popup, Title, Close, Path, Browse, Clear, Switch, Ok, Cancel };
    std::u16string controlName(Control control, bool chinese) const;

    enum class Outcome {
        Saved,     // the slot holds the choice and the table is stored
        TooLong,   // nothing written: the path is longer than a slot holds
        NotSaved,  // the slot holds the choice for this run, but the table could not be stored
    };
    // OK: the path and the switch into the slot of table (the switch stays off without a path),
    // then storeTable() keeps the table.
    Outcome ok(ConfigInfo& table, const std::function<bool()>& storeTable) const;

private:
    int slot_;
    std::u16string name_;
    std::u16string path_;
    bool on_ = false;
};

}  // namespace q350::pages
