/*
 * Decides which profile slot the program in front asks for, when a switch to it is due, and builds
 * the texts that report it. setBindings stores one program per slot. foreground maps each new
 * front window's image path to a slot through ProgramMatches, and restarts the settle clock only
 * when that slot changes. due then checks the settle time, the active slot and the Conditions, and
 * records in hold_ why a switch waits. Path and name comparisons fold ASCII and Latin-1 letters
 * and treat / like \.
 */
#include "app/auto_switch.h"

#include <algorithm>

namespace q350::app {

namespace {

// Only a-z and the Latin-1 small letters change; every other code unit comes back as it is, so
// comparison is per unit and uses no locale.
char16_t Fold(char16_t c) {
    if (c >= u'a' && c <= u'z') {
        return static_cast<char16_t>(c - (u'a' - u'A'));
    }
    // Latin-1 letters: à...þ fold onto À...Þ, except the division sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

// Both separators count the same: "C:/Games/x.exe" names "C:\Games\x.exe".
bool SamePath(std::u16string_view a, std::u16string_view b) {
    // The lengths are checked first because std::equal walks only a; with them equal,
    // "C:/GAMES/X.EXE" matches "c:\games\x.exe" unit by unit.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               const auto norm = [](char16_t c) { return c == u'/' ? u'\\' : Fold(c); };
               return norm(x) == norm(y);
           });
}

}  // namespace

std::u16string_view ProgramFileName(std::u16string_view path) {
    // Example: "C:\Games\x.exe" gives "x.exe"; a bare "x.exe" has no separator and comes back
    // whole; a path ending in a separator gives an empty view.
    const std::size_t at = path.find_last_of(u"\\/");
    return at == std::u16string_view::npos ? path : path.substr(at + 1);
}

std::u16string AutoSwitchedText(std::u16string_view profile, std::u16string_view program,
                                bool chinese) {
    std::u16string text(profile);
    if (program.empty()) {
        // With no program, the profile alone is reported as in use.
        return text + (chinese ? u" \u5df2\u542f\u7528" : u" in use");
    }
    text += chinese ? u" \u8ddf\u968f " : u" follows ";
    // Only the file name is shown: "Profile 2" with "C:\Games\x.exe" gives "Profile 2 follows
    // x.exe".
    return text + std::u16string(ProgramFileName(program));
}

std::u16string AutoSwitchWaitsText(bool chinese) {
    return chinese ? u"\u81ea\u52a8\u5207\u6362\u7b49\u5f85\u5e94\u7528\u8bbe\u7f6e"
                   : u"Automatic switching waits for Apply";
}

std::u16string AutoSwitchFailedText(std::u16string_view profile, bool chinese) {
    return std::u16string(profile) +
           (chinese ? u" \u672a\u80fd\u5199\u5165\u9f20\u6807\uff0c\u4e0b\u6b21\u5e94\u7528\u5c06\u5168\u90e8\u5199\u5165"
                    : u" could not be written into the mouse; the next Apply writes everything");
}

std::u16string ProfileTabHintText(std::u16string_view hint, const ProfileSlot& slot,
                                  bool chinese) {
    const std::u16string path = AutoPathOf(slot);
    const std::u16string_view file = ProgramFileName(path);
    // When the slot's path has no file name, the hint stays as it is.
    if (file.empty()) {
        return std::u16string(hint);
    }
    std::u16string text(hint);
    // The dash only joins two texts, so an empty hint gives just the file name.
    text += hint.empty() ? u"" : u" - ";
    text += file;
    // The path is shown even when the switch is off; an empty AutoSwitchProgram is what marks that
    // case.
    if (AutoSwitchProgram(slot).empty()) {
        text += chinese ? u" (\u672a\u542f\u7528)" : u" (off)";
    }
    return text;
}

bool ProgramMatches(std::u16string_view bound, std::u16string_view image) {
    // An empty binding never matches, so slots without a program are skipped. An unreadable image
    // (empty) matches no slot and leads back to the hand-chosen one.
    if (bound.empty() || image.empty()) {
        return false;
    }
    // A separator in the binding means it is a full path, and it must equal the whole image path,
    // not just its end.
    if (bound.find_first_of(u"\\/") != std::u16string_view::npos) {
        return SamePath(bound, image);
    }
    return SameIgnoringCase(bound, ProgramFileName(image));
}

void AutoSwitcher::setBindings(const std::array<std::u16string, kSlotCount>& programs) {
    programs_ = programs;
}

void AutoSwitcher::setBindings(const ProfileSlot (&slots)[kSlotCount]) {
    for (int i = 0; i < kSlotCount; ++i) {
        programs_[static_cast<std::size_t>(i)] = AutoSwitchProgram(slots[i]);
    }
}

// Slots are tried from 0 up, so when two slots bind the same program the lower one wins.
std::optional<int> AutoSwitcher::slotFor(std::u16string_view image) const {
    for (int i = 0; i < kSlotCount; ++i) {
        if (ProgramMatches(programs_[static_cast<std::size_t>(i)], image)) {
            return i;
        }
    }
    return std::nullopt;
}

void AutoSwitcher::foreground(std::u16string_view image, bool ownWindow, std::uint64_t nowMs) {
    if (ownWindow) {
        return;  // the program's own windows in front change nothing
    }
    const std::optional<int> wanted = slotFor(image);
    // The clock restarts only when the wanted slot changes. Moving between two programs bound to
    // the same slot, or between two unbound ones, keeps the settle time running.
    if (!seen_ || wanted != bound_) {
        bound_ = wanted;
        sinceMs_ = nowMs;
        seen_ = true;
    }
}

std::uint64_t AutoSwitcher::settlesInMs(std::uint64_t nowMs) const {
    // Example: with sinceMs_ 1000 and 300 ms to settle, the result is 200 at 1100 and 0 from 1300
    // on.
    if (!seen_ || nowMs - sinceMs_ >= kAutoSwitchSettleMs) {
        return 0;
    }
    return kAutoSwitchSettleMs - (nowMs - sinceMs_);
}

std::optional<int> AutoSwitcher::due(const Conditions& c, std::uint64_t nowMs) {
    // Reset on every call, so hold() speaks only of the latest one.
    hold_ = Hold::None;
    // Nothing seen in front yet: the profile in use is the user's.
    if (!seen_ || target() == c.activeSlot || settlesInMs(nowMs) != 0) {
        return std::nullopt;
    }
    // Unapplied edits are checked before busy, so when both hold, hold_ reads WaitsForApply.
    if (c.unappliedEdits) {
        hold_ = Hold::WaitsForApply;
        return std::nullopt;
    }
    if (c.busy) {
        hold_ = Hold::Busy;
        return std::nullopt;
    }
    // With no bound program in front this is the hand-chosen slot, so leaving a bound program
    // switches back to it.
    return target();
}

}  // namespace q350::app
