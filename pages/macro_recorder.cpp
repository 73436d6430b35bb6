#include "pages/macro_recorder.h"

#include <algorithm>

#include "config/macro_library.h"

namespace q350::pages {

void MacroRecorder::start(std::vector<std::uint32_t>& events) {
    events.clear();
    count_ = 0;
    lastTick_.reset();
    held_.clear();
    recording_ = true;
}

void MacroRecorder::stop(std::vector<std::uint32_t>& events) {
    if (recording_) {
        for (auto key = held_.rbegin(); key != held_.rend(); ++key) {
            events.push_back(MacroEvent(kMacroKeyUp, static_cast<std::uint32_t>(*key) & 0xFF));
        }
    }
    held_.clear();
    recording_ = false;
}

void MacroRecorder::setCapture(bool on) {
    capturing_ = on;
    if (on) {
        captured_ = 0;
    }
}

KeyUse MacroRecorder::onKey(int virtualKey, unsigned flags, std::uint32_t tick, bool noPause,
                            std::vector<std::uint32_t>& events, std::size_t maxEvents) {
    const bool released = (flags & kKeyReleasedFlag) != 0;
    if (last_ && last_->first == virtualKey && last_->second == released) {
        return KeyUse::Ignored;  // auto-repeat of a held key, or a repeated release
    }
    if (capturing_) {
        captured_ = virtualKey;
        return KeyUse::Captured;
    }
    if (!recording_) {
        return KeyUse::Ignored;  // a key still queued when the recording stopped
    }
    const auto heldAt = std::find(held_.begin(), held_.end(), virtualKey);
    const bool releasesHeld = released && heldAt != held_.end();
    // What the list must keep free for the releases of the keys held once this key is taken.
    std::size_t reserve = held_.size();
    if (releasesHeld) {
        --reserve;
    } else if (!released && heldAt == held_.end()) {
        ++reserve;
    }
    // The first key of a list starts it without a pause: it is never stored before a key.
    bool withPause = !noPause && lastTick_.has_value() && !events.empty();
    if (releasesHeld) {
        // Always taken: it is what stopping would append anyway.
        withPause = withPause && events.size() + 2 + reserve <= maxEvents;
    } else if (count_ >= kRecordKeyLimit ||
               events.size() + (withPause ? 2 : 1) + reserve > maxEvents) {
        return KeyUse::Dropped;
    }
    if (!noPause) {
        if (withPause) {
            const std::uint32_t elapsed = tick - *lastTick_;  // unsigned: right across a wrap
            events.push_back(MacroEvent(kMacroPause, std::min(elapsed, kMacroPauseLimitMs)));
        }
        lastTick_ = tick;
    }
    events.push_back(MacroEvent(released ? kMacroKeyUp : kMacroKeyDown,
                                static_cast<std::uint32_t>(virtualKey) & 0xFF));
    if (releasesHeld) {
        held_.erase(heldAt);
    } else if (!released && heldAt == held_.end()) {
        held_.push_back(virtualKey);
    }
    ++count_;
    last_ = std::pair{virtualKey, released};
    return KeyUse::Recorded;
}

}  // namespace q350::pages
