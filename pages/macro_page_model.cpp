/*
 * Keeps the macro page's state between its window and the macro library: the rows of one game
 * group, the selected macro's events and repeat option, the event editor and the recorder. Every
 * change of events, repeat option or name goes through save or storeBlock, which stage an exchange
 * block in the library and start the write timer; writeNow writes what is staged. Rows made by
 * newMacro live only in rows_ and new_ until a save with a key event stores them. A recording is
 * tied to its macro through recordingId_, so listing a group, selecting or creating a macro ends
 * it first and saves it there.
 */
#include "pages/macro_page_model.h"

#include <algorithm>
#include <cstring>

#include "base/utf.h"
#include "config/function_catalog.h"
#include "config/key_tables.h"

namespace q350::pages {

namespace {

// One unit short of the field, so a stored name keeps room for its terminator.
constexpr std::size_t kNameMax = kMacroNameChars - 1;

bool IsKeyEvent(std::uint32_t event) {
    const std::uint32_t type = MacroEventType(event);
    return type == kMacroKeyDown || type == kMacroKeyUp;
}

bool IsPauseEvent(std::uint32_t event) {
    return MacroEventType(event) == kMacroPause;
}

// Caps both the added amount and the sum at kMacroPauseLimitMs, so a merged pause never holds more
// than a single pause may.
std::uint32_t AddPause(std::uint32_t pause, std::uint32_t ms) {
    const std::uint32_t sum = MacroEventValue(pause) + std::min(ms, kMacroPauseLimitMs);
    return MacroEvent(kMacroPause, std::min(sum, kMacroPauseLimitMs));
}

std::u16string CutName(std::u16string name) {
    if (name.size() > kNameMax) {
        name.resize(kNameMax);
    }
    return name;
}

}  // namespace

// Groups count from 1 and map to game row group - 1; group 13 in Chinese has its own name instead
// of the row text.
std::u16string_view GroupName(int group, bool chinese) {
    if (group < 1 || group > kGroupCount) {
        return {};
    }
    if (group == 13 && chinese) {
        return u"远古遗迹守卫2（Dota 2）";
    }
    return GameRowText(group - 1, chinese);
}

// The menu differs from the list for group 1 and, in Chinese, groups 5 and 13, some texts with a
// trailing space; any other group falls back to GroupName.
std::u16string_view GroupMenuText(int group, bool chinese) {
    if (group == 1) {
        return chinese ? u"战地 3 " : u"Battlefield 3 ";
    }
    if (chinese && group == 5) {
        return u"军团要塞2";
    }
    if (chinese && group == 13) {
        return u"远古遗迹守卫2（Dota 2） ";
    }
    return GroupName(group, chinese);
}

std::u16string_view NewMacroName(bool chinese) {
    return chinese ? u"新建宏" : u"New Macro";
}

std::u16string_view RecordCaption(bool recording, bool chinese) {
    if (recording) {
        return chinese ? u"停止录制" : u"Stop Record";
    }
    return chinese ? u"开始录制" : u"Start Record";
}

std::u16string_view MacroInUseText(bool chinese) {
    return chinese ? u"当前宏正在被使用，不能删除！"
                   : u"The macro is being applied and cannot be deleted!";
}

std::u16string_view LibraryFullText(bool chinese) {
    return chinese ? u"宏库已满，宏未保存" : u"Macro library full: not saved";
}

std::u16string_view NotSavedText(bool chinese) {
    return chinese ? u"无法写入 Macro.cfg，未保存" : u"Macro.cfg not writable: not saved";
}

std::u16string_view TooLongText(bool chinese) {
    // Built once from kMacroMaxEvents and kept in statics, so the returned views stay valid after
    // the call.
    static const std::u16string count = Utf8ToUtf16(std::to_string(kMacroMaxEvents));
    static const std::u16string english = u"A macro holds " + count + u" events at most";
    static const std::u16string inChinese = u"一个宏最多 " + count + u" 个事件";
    return chinese ? inChinese : english;
}

std::u16string_view LastKeyText(bool chinese) {
    return chinese ? u"宏至少要保留一个按键事件：请重新录制或删除该宏"
                   : u"A macro keeps at least one key event: record it again or delete the macro";
}

// 0 marks a word that is neither key down, key up nor pause; load stops reading a macro at such a
// word.
int EventRowKind(std::uint32_t event) {
    switch (MacroEventType(event)) {
        case kMacroKeyUp:
            return kRowKeyUp;
        case kMacroKeyDown:
            return kRowKeyDown;
        case kMacroPause:
            return kRowPause;
        default:
            return 0;
    }
}

// A pause shows its milliseconds, two spaces and "ms"; a key event shows the name of the key
// number it carries.
std::u16string EventText(std::uint32_t event) {
    if (IsPauseEvent(event)) {
        const std::string ms = std::to_string(MacroEventValue(event));
        return std::u16string(ms.begin(), ms.end()) + u"  ms";
    }
    return MacroKeyNames(static_cast<int>(MacroEventValue(event)));
}

// Each pair is a layout area and the hint shown for it; the loop option and its count box share
// hint 40.
std::vector<HintArea> MacroHintAreas() {
    using namespace macro_layout;
    return {{kRecord, 38},      {kNoPause, 39},     {kLoop, 40},        {kLoopCount, 40},
            {kToggle, 80},      {kHold, 81},        {kNewMacro, 33},    {kDeleteMacro, 34},
            {kInsertEvent, 35}, {kDeleteEvent, 36}, {kModifyEvent, 37}, {kKeyType, 41},
            {kPauseType, 42},   {kPictures[0], 43}, {kPictures[1], 44}, {kPictures[2], 45}};
}

// Checked before a registry copy is reused: the header needs the format tag, 1..kMacroMaxEvents
// events, and a size of exactly the header plus 4 bytes per event (3 events: kExchangeHeaderSize +
// 12) that fits inside the block.
bool IsUsableExchangeBlock(const std::vector<std::uint8_t>& block) {
    if (block.size() < kExchangeMinSize) {
        return false;
    }
    MacroExchangeHeader head;
    std::memcpy(&head, block.data(), sizeof(head));
    return head.tag == kMacroFormatTag && head.eventCount >= 1 &&
           head.eventCount <= kMacroMaxEvents &&
           head.size == kExchangeHeaderSize + 4 * std::size_t{head.eventCount} &&
           head.size <= block.size();
}

MacroPageModel::MacroPageModel(PageHost& host, WriteTimer& timer) : host_(host), timer_(timer) {}

// ---- groups and macros --------------------------------------------------------------------------

SaveOutcome MacroPageModel::listGroup(int group) {
    // A running recording is ended and saved into its own macro before the rows it belongs to are
    // replaced.
    const SaveOutcome out = stopRecording();
    closeEditor();
    group_ = group;
    rows_ = MacrosOfGame(host_.macros(), group - 1);
    // New rows of the old group are forgotten: a new macro never saved goes away with the group
    // change.
    new_.clear();
    selected_.reset();
    events_.clear();
    option_ = RepeatOption::Loop;
    loopText_ = u"1";
    return out;
}

void MacroPageModel::refresh() {
    // While recording, events_ is the recorder's buffer, and load would clear it.
    if (recording()) {
        return;
    }
    std::vector<MacroRow> rows = MacrosOfGame(host_.macros(), group_ - 1);
    // New rows without stored events are not in the library's list; carrying them over from the
    // old rows keeps an unsaved new macro through the refresh.
    for (const MacroRow& row : rows_) {
        const MacroRecord* stored = host_.macros().find(row.id);
        const bool isNew = std::find(new_.begin(), new_.end(), row.id) != new_.end();
        if (isNew && (stored == nullptr || !IsMacroInUse(*stored))) {
            rows.push_back(row);  // a new macro that has no event yet
        }
    }
    rows_ = std::move(rows);
    // A selection whose row is gone is dropped before load reads it.
    if (selectedRow() < 0) {
        selected_.reset();
    }
    load();
}

int MacroPageModel::selectedRow() const {
    if (!selected_) {
        return -1;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].id == *selected_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The row already selected is not reloaded, so its list and repeat option stay as shown.
SaveOutcome MacroPageModel::select(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()) ||
        (selected_ && rows_[static_cast<std::size_t>(row)].id == *selected_)) {
        return SaveOutcome::Nothing;
    }
    // The recording goes into the macro it was started for, whatever is selected now.
    const SaveOutcome out = stopRecording();
    selected_ = rows_[static_cast<std::size_t>(row)].id;
    load();
    return out;
}

// Starts from the defaults a new or deleted macro shows (no events, Loop with "1"); only a stored
// macro with events overrides them.
void MacroPageModel::load() {
    events_.clear();
    cutShort_ = false;
    option_ = RepeatOption::Loop;
    loopText_ = u"1";
    const MacroRecord* r = selected_ ? host_.macros().find(*selected_) : nullptr;
    if (r == nullptr || !IsMacroInUse(*r)) {
        return;
    }
    const std::size_t n = std::min<std::size_t>(r->eventCount, kMacroMaxEvents);
    for (std::size_t i = 0; i < n; ++i) {
        if (EventRowKind(r->events[i]) == 0) {
            cutShort_ = true;  // a word of another kind ends the list
            break;
        }
        events_.push_back(r->events[i]);
    }
    // Only the low 16 bits hold the rule: the two special words pick Toggle and Hold, any other
    // number is shown as the loop count.
    const std::uint32_t repeat = r->repeat & 0xFFFF;
    if (repeat == kRepeatWhileHeld) {
        option_ = RepeatOption::Toggle;
    } else if (repeat == kRepeatUntilPressed) {
        option_ = RepeatOption::Hold;
    } else {
        const std::string digits = std::to_string(repeat);
        loopText_.assign(digits.begin(), digits.end());
    }
}

// ---- repeat rule and saving ---------------------------------------------------------------------

SaveOutcome MacroPageModel::chooseRepeat(RepeatOption option) {
    // Each change of the option or of the loop text is saved at once.
    option_ = option;
    return save();
}

SaveOutcome MacroPageModel::editLoopText(std::u16string text) {
    loopText_ = std::move(text);
    return save();
}

// Loop text that is empty, longer than 9 characters or not all digits gives 1; nine digits stay
// below 10^9, so n cannot overflow 32 bits. "0" gives 1 and "70000" is capped at 0xFFFD.
std::uint32_t MacroPageModel::repeatRule() const {
    if (option_ == RepeatOption::Toggle) {
        return kRepeatWhileHeld;
    }
    if (option_ == RepeatOption::Hold) {
        return kRepeatUntilPressed;
    }
    if (loopText_.empty() || loopText_.size() > 9 ||
        !std::all_of(loopText_.begin(), loopText_.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return 1;
    }
    std::uint32_t n = 0;
    for (char16_t c : loopText_) {
        n = n * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    return n == 0 ? 1 : std::min<std::uint32_t>(n, 0xFFFD);
}

std::optional<std::uint32_t> MacroPageModel::targetId() const {
    // A running recording wins over the selection, so its events reach the macro they were
    // recorded for even after another row was selected.
    return recordingId_ ? recordingId_ : selected_;
}

SaveOutcome MacroPageModel::save() {
    const std::optional<std::uint32_t> id = targetId();
    if (!id || events_.empty()) {
        return SaveOutcome::Nothing;
    }
    // Pauses before the first key belong to nothing: they are not stored.
    const auto firstKey = std::find_if(events_.begin(), events_.end(), IsKeyEvent);
    const std::vector<std::uint32_t> stored(firstKey, events_.end());
    if (stored.empty()) {
        return SaveOutcome::Nothing;
    }
    if (stored.size() > kMacroMaxEvents) {
        return SaveOutcome::TooLong;
    }
    // The row's name comes first, so a name given to a new macro before its first save is stored
    // with it; the library record serves a macro not among the rows.
    std::u16string name;
    const auto row =
        std::find_if(rows_.begin(), rows_.end(), [&](const MacroRow& r) { return r.id == *id; });
    if (row != rows_.end()) {
        name = row->name;
    } else if (const MacroRecord* r = host_.macros().find(*id)) {
        name = FieldText(r->macroName, kMacroNameChars);
    }
    return storeBlock(MakeExchangeBlock(*id, repeatRule(), name, stored));
}

SaveOutcome MacroPageModel::storeBlock(const std::vector<std::uint8_t>& block) {
    // Only Done starts the write timer; Refused is reported as TooLong.
    switch (host_.macros().stageBlock(block)) {
        case MacroLibrary::Change::Done:
            changed();
            return SaveOutcome::Saved;
        case MacroLibrary::Change::Full:
            return SaveOutcome::LibraryFull;
        case MacroLibrary::Change::NotWritten:
            return SaveOutcome::NotWritten;
        case MacroLibrary::Change::Refused:
            break;
    }
    return SaveOutcome::TooLong;
}

void MacroPageModel::changed() {
    // The first change of a batch starts the timer and later ones leave it running, so a change
    // waits at most the delay however quickly the next ones follow.
    if (!timerRunning_) {
        timerRunning_ = true;
        timer_.start(kMacroWriteDelayMs);
    }
}

bool MacroPageModel::writePending() const {
    return host_.macros().hasStaged();
}

SaveOutcome MacroPageModel::writeNow() {
    // Stopping the timer here keeps it from firing again after this forced write; clearing
    // timerRunning_ lets the next change start it anew.
    if (timerRunning_) {
        timerRunning_ = false;
        timer_.stop();
    }
    if (!host_.macros().hasStaged()) {
        return SaveOutcome::Nothing;
    }
    if (host_.macros().writeStaged() == MacroLibrary::Change::Done) {
        return SaveOutcome::Saved;
    }
    refresh();  // the library went back to what the file holds: so do the lists
    return SaveOutcome::NotWritten;
}

// ---- new, delete, rename ------------------------------------------------------------------------

int MacroPageModel::newMacro(std::uint32_t tick) {
    // The group number fills the top byte and the tick's low bits the rest: group 3 gives an id of
    // the form 0x03xxxxxx.
    const auto group = static_cast<std::uint32_t>(group_) << 24;
    std::uint32_t low = tick & kMacroValueMask;
    // An id held by the library or by any row here counts as taken, so unsaved new rows are not
    // reused.
    auto taken = [&](std::uint32_t id) {
        return host_.macros().find(id) != nullptr ||
               std::any_of(rows_.begin(), rows_.end(),
                           [&](const MacroRow& r) { return r.id == id; });
    };
    // At most 500 entries and as many new rows are taken: a free id is always near.
    while (taken(group | low)) {
        // Wraps within kMacroValueMask, so the probe never touches the group byte.
        low = (low + 1) & kMacroValueMask;
    }
    const std::uint32_t id = group | low;
    const SaveOutcome ignored = stopRecording();
    (void)ignored;  // the record button disables this button while recording
    // Appended and selected; load then leaves the list empty, since no record carries this id.
    rows_.push_back({id, std::u16string(NewMacroName(host_.chinese()))});
    new_.push_back(id);
    selected_ = id;
    load();
    option_ = RepeatOption::Loop;
    return static_cast<int>(rows_.size()) - 1;
}

// A macro is in use when any mode and button refers to it in a stored profile slot, in the current
// profile with the macro function, or in an assignment the host holds pending; ids are compared as
// signed 32-bit values, as the profile keeps them.
bool MacroPageModel::macroInUse(std::uint32_t id) const {
    const auto signedId = static_cast<std::int32_t>(id);
    ConfigInfo& table = host_.configInfo();
    ProfileData& profile = host_.profile();
    for (int m = 0; m < kModeCount; ++m) {
        for (int k = 0; k < kButtonCount; ++k) {
            for (const ProfileSlot& slot : table.slots) {
                if (slot.buttonMacroId[m][k] == signedId) {
                    return true;
                }
            }
            const ButtonAssignment& b = profile.buttons[m][k];
            if ((b.function == fn::kMacro && b.macroId == signedId) ||
                host_.pendingMacroId(m, k) == signedId) {
                return true;
            }
        }
    }
    return false;
}

DeleteOutcome MacroPageModel::deleteSelected() {
    const int row = selectedRow();
    if (row < 0 || recording()) {
        return DeleteOutcome::Nothing;
    }
    const std::uint32_t id = *selected_;
    if (macroInUse(id)) {
        return DeleteOutcome::InUse;
    }
    const MacroRecord* stored = host_.macros().find(id);
    // Only a macro with stored events is erased from the library; a new row never saved just
    // leaves the list.
    if (stored != nullptr && IsMacroInUse(*stored)) {
        if (host_.macros().stageErase(id) != MacroLibrary::Change::Done) {
            return DeleteOutcome::NotWritten;
        }
        changed();
    }
    rows_.erase(rows_.begin() + row);
    selected_.reset();
    events_.clear();
    closeEditor();
    return DeleteOutcome::Deleted;
}

RenameOutcome MacroPageModel::rename(int row, std::u16string name) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return RenameOutcome::Kept;
    }
    MacroRow& target = rows_[static_cast<std::size_t>(row)];
    name = CutName(std::move(name));
    MacroLibrary& library = host_.macros();
    const MacroRecord* stored = library.find(target.id);
    std::vector<std::uint8_t> block;
    // The block comes from the stored record when it has events, else from a registry copy that
    // passes the checks and carries the same id, cut to its stated size.
    if (stored != nullptr && IsMacroInUse(*stored)) {
        block = MakeExchangeBlock(*stored);  // its own events and repeat rule
    } else if (auto copy = library.readRegistryCopy(target.id);
               copy && IsUsableExchangeBlock(*copy) &&
               reinterpret_cast<const MacroExchangeHeader*>(copy->data())->id == target.id) {
        block.assign(
            copy->begin(),
            copy->begin() + static_cast<std::ptrdiff_t>(
                                reinterpret_cast<const MacroExchangeHeader*>(copy->data())->size));
    } else {
        target.name = name;  // stored with the macro's first save
        return RenameOutcome::Kept;
    }
    auto* head = reinterpret_cast<MacroExchangeHeader*>(block.data());
    // Zeroing first leaves no characters of a longer old name after the new one.
    std::memset(head->name, 0, sizeof(head->name));
    SetField(head->name, kMacroNameChars, name);
    if (storeBlock(block) != SaveOutcome::Saved) {
        // On failure the row shows the stored name again; without a stored record it keeps the
        // name it had.
        if (stored != nullptr) {
            target.name = FieldText(stored->macroName, kMacroNameChars);
        }
        return RenameOutcome::Failed;
    }
    target.name = name;
    // Reloading shows the stored events and repeat rule, such as those restored from a registry
    // copy; during a recording events_ is the recorder's and stays untouched.
    if (selected_ == target.id && !recording()) {
        load();
    }
    return RenameOutcome::Renamed;
}

// ---- event editor -------------------------------------------------------------------------------

void MacroPageModel::closeEditor() {
    // Key capture ends with the editor, so a closed editor catches no keys.
    recorder_.setCapture(false);
    editor_ = EditorMode::Hidden;
    modify_ = false;
}

void MacroPageModel::showTypes() {
    // The type chooser opens only from a hidden editor and never during a recording.
    if (editor_ == EditorMode::Hidden && !recording()) {
        editor_ = EditorMode::Types;
    }
}

void MacroPageModel::keyMode() {
    if (recording()) {
        return;  // the keys are the recording's
    }
    editor_ = EditorMode::Key;
    recorder_.setCapture(true);
}

void MacroPageModel::pauseMode() {
    editor_ = EditorMode::Pause;
    recorder_.setCapture(false);
}

void MacroPageModel::modifyEvent(int selected) {
    if (recording()) {
        return;
    }
    modify_ = true;
    recorder_.setCapture(false);
    if (selected < 0 || selected >= static_cast<int>(events_.size())) {
        return;
    }
    // The editor follows the kind of the event changed: a key event gets key capture, a pause the
    // pause editor.
    if (IsKeyEvent(events_[static_cast<std::size_t>(selected)])) {
        keyMode();
    } else {
        pauseMode();
    }
}

SaveOutcome MacroPageModel::confirmEditor(int selected, std::uint32_t pauseMs) {
    // Mode, modify flag and captured key are read before closeEditor resets them.
    const EditorMode mode = editor_;
    const bool modify = modify_;
    const int key = recorder_.capturedKey();
    closeEditor();
    // An empty list takes its first event at the top.
    const int at = events_.empty() && !modify ? 0 : selected;
    // Otherwise at must name an existing event, and a new one goes in before it; one past the end
    // passes only for an empty list.
    if (at < 0 || at > static_cast<int>(events_.size()) ||
        (at == static_cast<int>(events_.size()) && !events_.empty()) ||
        (mode != EditorMode::Key && mode != EditorMode::Pause)) {
        return SaveOutcome::Nothing;
    }
    const auto i = static_cast<std::size_t>(at);
    const std::uint32_t pause = std::min(pauseMs, kMacroPauseLimitMs);
    if (modify) {
        std::uint32_t& event = events_[i];
        // A key edit keeps the event's down or up type and changes only its key; an editor of the
        // other kind changes nothing.
        if (IsKeyEvent(event) && mode == EditorMode::Key) {
            if (key == 0) {
                return SaveOutcome::Nothing;  // no key was pressed: the item stays
            }
            event = MacroEvent(MacroEventType(event), static_cast<std::uint32_t>(key));
        } else if (IsPauseEvent(event) && mode == EditorMode::Pause) {
            event = MacroEvent(kMacroPause, pause);
        } else {
            return SaveOutcome::Nothing;
        }
        return save();
    }
    if (mode == EditorMode::Key) {
        if (key == 0) {
            return SaveOutcome::Nothing;
        }
        // A key goes in as a down and up pair, so room for two events is needed.
        if (events_.size() + 2 > kMacroMaxEvents) {
            return SaveOutcome::TooLong;
        }
        const auto vk = static_cast<std::uint32_t>(key);
        events_.insert(events_.begin() + at,
                       {MacroEvent(kMacroKeyDown, vk), MacroEvent(kMacroKeyUp, vk)});
        return save();
    }
    if (at == 0) {
        return SaveOutcome::Nothing;  // no pause before the first key
    }
    // A new pause beside an existing one merges into it: with [down A, up A, pause 50] and 30 ms
    // inserted at 2, events_[1] is no pause but events_[2] is, and becomes 80.
    if (IsPauseEvent(events_[i - 1])) {
        events_[i - 1] = AddPause(events_[i - 1], pause);
    } else if (IsPauseEvent(events_[i])) {
        events_[i] = AddPause(events_[i], pause);
    } else {
        if (events_.size() + 1 > kMacroMaxEvents) {
            return SaveOutcome::TooLong;
        }
        events_.insert(events_.begin() + at, MacroEvent(kMacroPause, pause));
    }
    return save();
}

SaveOutcome MacroPageModel::deleteEvent(int index) {
    if (index < 0 || index >= static_cast<int>(events_.size()) || recording()) {
        return SaveOutcome::Nothing;
    }
    const auto at = events_.begin() + index;
    // Removing the only key event is refused, since save would then have nothing to store.
    if (IsKeyEvent(*at) && std::count_if(events_.begin(), events_.end(), IsKeyEvent) == 1) {
        return SaveOutcome::LastKey;
    }
    events_.erase(at);
    return save();
}

// ---- recorder -----------------------------------------------------------------------------------

bool MacroPageModel::startRecording() {
    // Needs a selected macro; recordingId_ then fixes the target for the whole recording, and the
    // recorder starts from the current events_.
    if (recording() || !selected_) {
        return false;
    }
    closeEditor();
    recordingId_ = selected_;
    recorder_.start(events_);
    return true;
}

SaveOutcome MacroPageModel::stopRecording() {
    if (!recording()) {
        return SaveOutcome::Nothing;
    }
    // recordingId_ stays set while save runs, so targetId picks the recorded macro; it is cleared
    // only afterwards.
    recorder_.stop(events_);
    if (recorder_.recordedKeys() == 0) {
        // Nothing was recorded: the macro keeps what it holds, and the list shows it again.
        recordingId_.reset();
        load();
        return SaveOutcome::Nothing;
    }
    const SaveOutcome out = save();
    recordingId_.reset();
    return out;
}

KeyUse MacroPageModel::onKey(int virtualKey, unsigned flags, std::uint32_t tick) {
    // Keys go to the recorder with the no-pause setting and the event limit; the returned KeyUse
    // is the recorder's.
    return recorder_.onKey(virtualKey, flags, tick, noPause, events_, kMacroMaxEvents);
}

}  // namespace q350::pages
