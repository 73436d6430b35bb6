/*
 * Holds the 500-entry library as one heap array whose bytes are exactly the Macro.cfg image, and
 * copies exchange blocks into entries through FillEntry. store and remove change an entry and save
 * at once. The stage calls change memory only, keeping each touched entry's earlier state in
 * staged_ so that writeStaged can put it back when the save fails; every successful save, and
 * clear, drops those copies. Separately, EncodeMacroEvents packs event words into the compact
 * device program that UploadMacro writes to a slot.
 */
#include "config/macro_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "base/utf.h"
#include "config/key_tables.h"
#include "config/profile_files.h"

namespace q350 {

namespace {

// Used only when Macro.cfg already exists; creating a missing file does not wait.
constexpr std::uint32_t kSaveSettleMs = 100;  // pause before and after writing Macro.cfg
constexpr std::u16string_view kDefaultMissingText = u"Cannot open the macro file %s.";
constexpr std::uint16_t kEntryPressedBit = 0x0001;

// Little-endian: 0x1234 is stored as 0x34, 0x12.
void PutU16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint16_t GetU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// Copies an exchange block (already checked) into an entry.
void FillEntry(MacroRecord& entry, const MacroExchangeHeader& head,
               std::span<const std::uint8_t> block) {
    // Zeroes every event word first, so words past the new count are 0 even when the entry held a
    // longer macro before.
    std::memset(entry.events, 0, sizeof(entry.events));
    // Both callers have already checked that eventCount is at most 1,000 and that the block holds
    // that many words.
    std::memcpy(entry.events, block.data() + kExchangeHeaderSize,
                std::size_t{head.eventCount} * sizeof(std::uint32_t));
    entry.id = head.id;
    entry.eventCount = head.eventCount;
    entry.repeat = head.repeat;
    entry.reserved = head.reserved;
    // The name bytes are copied raw, so they stay exactly as the block holds them.
    std::memcpy(entry.macroName, head.name, sizeof(entry.macroName));
    entry.size = head.size;
    entry.formatTag = head.tag;
}

}  // namespace

// The lowercase hex is eight digits plus the terminator, which fits in hex[9]. For example, id
// 0x02000011 gives "Macro\02000011".
std::u16string MacroRegistryKey(std::uint32_t id) {
    char hex[9];
    std::snprintf(hex, sizeof(hex), "%08x", static_cast<unsigned>(id));
    std::u16string key(kMacroRegistryKey);
    for (const char* c = hex; *c; ++c) {
        key.push_back(static_cast<char16_t>(*c));
    }
    return key;
}

// Either test alone is enough. A zeroed entry (size 0, tag 0) is free, while an entry with tag
// 0xE8E8xxxx counts as a macro whatever its size.
bool IsMacroInUse(const MacroRecord& record) {
    return record.size > kMacroInUseMinSize || (record.formatTag >> 16) == kMacroFormatTagHigh;
}

std::vector<std::uint8_t> MakeExchangeBlock(std::uint32_t id, std::uint32_t repeat,
                                            std::u16string_view name,
                                            std::span<const std::uint32_t> events) {
    MacroExchangeHeader head{};
    // 104 header bytes plus 4 per event; three events give 116.
    head.size = static_cast<std::uint32_t>(kExchangeHeaderSize + 4 * events.size());
    head.tag = kMacroFormatTag;
    head.id = id;
    head.repeat = repeat;
    SetField(head.name, kMacroNameChars, name);
    head.eventCount = static_cast<std::uint32_t>(events.size());
    // head is value-initialized, so reserved and any unset bytes are 0 in the copied header.
    std::vector<std::uint8_t> block(head.size);
    std::memcpy(block.data(), &head, sizeof(head));
    // Skipped for an empty list, whose data() need not point at anything.
    if (!events.empty()) {
        std::memcpy(block.data() + kExchangeHeaderSize, events.data(), 4 * events.size());
    }
    return block;
}

std::vector<std::uint8_t> MakeExchangeBlock(const MacroRecord& record) {
    // Clamps the count to 1,000 so the span never reaches past the events array, even for an entry
    // read from a damaged file.
    const std::size_t n = std::min<std::size_t>(record.eventCount, kMacroMaxEvents);
    auto block = MakeExchangeBlock(record.id, record.repeat,
                                   FieldText(record.macroName, kMacroNameChars),
                                   std::span<const std::uint32_t>(record.events, n));
    // Keep the fields exactly as the entry holds them (a copy of a foreign entry stays foreign).
    auto* head = reinterpret_cast<MacroExchangeHeader*>(block.data());
    head->tag = record.formatTag;
    head->reserved = record.reserved;
    std::memcpy(head->name, record.macroName, sizeof(head->name));
    return block;
}

bool EncodeMacroEvents(std::span<const std::uint32_t> events, std::uint32_t repeat,
                       MacroProgram& out) {
    out.fill(0);
    // The repeat rule sits at offset 2; only its low 16 bits are kept.
    PutU16(out.data() + 2, static_cast<std::uint16_t>(repeat));
    std::size_t k = 0;
    for (std::uint32_t event : events) {
        const std::uint32_t type = MacroEventType(event);
        const std::uint32_t value = MacroEventValue(event);
        if (type == kMacroKeyDown || type == kMacroKeyUp) {
            if (value > 0xFF) {
                return false;  // no virtual key is this large
            }
            // keyToUsage gives 0 for a key that has no usage, and such a key makes the whole
            // encoding fail.
            const std::uint8_t usage = keyToUsage(static_cast<int>(value));
            if (usage == 0) {
                return false;
            }
            std::uint8_t* entry = out.data() + kMacroProgramHeader + k * kMacroProgramEntrySize;
            // The pressed bit goes in bit 0; the pause bits start at 0 until a following pause
            // sets them.
            PutU16(entry, type == kMacroKeyDown ? kEntryPressedBit : 0);
            entry[2] = usage;
            ++k;
        } else if (type == kMacroPause) {
            // A pause belongs to the key event before it; one that comes first has none and is
            // dropped. Pauses longer than the field holds play as the longest it can hold.
            if (k > 0) {
                std::uint8_t* entry =
                    out.data() + kMacroProgramHeader + (k - 1) * kMacroProgramEntrySize;
                // Milliseconds become tens, rounded down. A 35 ms pause after a pressed key gives
                // 3 units, stored as (3 << 1) | 1 = 7; anything from 327,670 ms up stays at 0x7FFF
                // units.
                const std::uint32_t units =
                    std::min(value / kMacroPauseUnitMs, kMacroMaxPauseUnits);
                const auto bits = static_cast<std::uint16_t>(units << 1);
                PutU16(entry, static_cast<std::uint16_t>(bits | (GetU16(entry) & kEntryPressedBit)));
            }
        } else {
            return false;
        }
        // Checked after each event, so the key event that would make k 1,364 fails the whole
        // program.
        if (k > kMacroProgramMaxEntries) {
            return false;
        }
    }
    // L = header plus one entry per key event, written last because k is known only here; two keys
    // give 4 + 3 * 2 = 10.
    PutU16(out.data(), static_cast<std::uint16_t>(kMacroProgramHeader + kMacroProgramEntrySize * k));
    return true;
}

bool EncodeMacro(const MacroRecord& record, MacroProgram& out) {
    // Needs the exact format tag, which is stricter than IsMacroInUse, which accepts any tag with
    // the high half 0xE8E8.
    if (record.formatTag != kMacroFormatTag || record.eventCount > kMacroMaxEvents) {
        return false;
    }
    return EncodeMacroEvents(std::span<const std::uint32_t>(record.events, record.eventCount),
                             record.repeat, out);
}

std::uint16_t MacroProgramLength(const MacroProgram& program) { return GetU16(program.data()); }

bool UploadMacro(DeviceCommands& device, int slot, const MacroRecord& record) {
    if (record.size == 0 || slot < 0 || slot >= kMacroSlotCount) {
        return false;
    }
    MacroProgram program{};
    if (!EncodeMacro(record, program)) {
        return false;
    }
    // Sends only the L bytes the program uses, not the whole array.
    return device.writeBlock(MacroSlotAddress(slot), program.data(), MacroProgramLength(program));
}

MacroLibrary::MacroLibrary(std::filesystem::path programFolder, SettingsStore& store,
                           Notifier& notifier, Clock& clock,
                           std::function<std::u16string()> missingFileText)
    : folder_(std::move(programFolder)),
      store_(store),
      notifier_(notifier),
      clock_(clock),
      missingFileText_(std::move(missingFileText)),
      writer_([](const std::filesystem::path& p, std::span<const std::uint8_t> d, FileError* e) {
          // The default writer; setFileWriter replaces it.
          return WriteFileAtomic(p, d, e);
      }),
      records_(std::make_unique<std::array<MacroRecord, kMacroLibraryEntries>>()) {
    // Starts with a zeroed library, every entry free.
    clear();
}

std::span<const std::uint8_t> MacroLibrary::bytes() const {
    // The static_asserts in the header make kMacroFileSize exactly the array's size, so the view
    // covers every entry and nothing past it.
    return {reinterpret_cast<const std::uint8_t*>(records_->data()), kMacroFileSize};
}

void MacroLibrary::clear() {
    std::memset(records_->data(), 0, kMacroFileSize);
    staged_.clear();
}

bool MacroLibrary::load() {
    std::vector<std::uint8_t> data;
    FileError error = FileError::None;
    // A failed read returns before clear(), so the library keeps what it held.
    if (!ReadFileBytes(filePath(), data, &error, kMacroFileSize)) {
        // Only a missing file is reported; other read errors return false silently.
        if (error == FileError::NotFound) {
            const std::u16string text =
                missingFileText_ ? missingFileText_() : std::u16string(kDefaultMissingText);
            notifier_.show(MessageForm::SkinnedNotice,
                           FormatMessage(text, Utf16FromPath(filePath())));
        }
        return false;
    }
    clear();
    // A file shorter than the image fills only the leading entries; the zeroed rest stays free.
    if (!data.empty()) {  // an empty file gives an empty library
        std::memcpy(records_->data(), data.data(), std::min(data.size(), kMacroFileSize));
    }
    for (MacroRecord& r : *records_) {
        // Clamps every count so that later spans over events stay inside the 1,000-word array.
        r.eventCount = std::min<std::uint32_t>(r.eventCount, kMacroMaxEvents);
    }
    return true;
}

bool MacroLibrary::save() {
    const std::filesystem::path path = filePath();
    std::error_code ec;
    // An error from the query counts as a missing file, so the file is then created.
    const bool exists = std::filesystem::is_regular_file(path, ec);
    lastSaveError_ = FileError::None;
    if (!exists) {
        // The file was deleted while the program ran: say so, then create it from the library.
        notifier_.show(MessageForm::StandardInfo,
                       FormatMessage(kMsgOpenFailed, Utf16FromPath(path)));
        if (!writer_(path, bytes(), &lastSaveError_)) {
            // A writer that fails without giving a reason is recorded as Other, so lastSaveError()
            // is never None after a failure.
            if (lastSaveError_ == FileError::None) {
                lastSaveError_ = FileError::Other;
            }
            if (lastSaveError_ == FileError::AccessDenied) {
                notifier_.show(MessageForm::SkinnedNotice, kMsgCreateFailed);
            }
            return false;
        }
        // The file now matches memory, so the undo copies are no longer needed.
        staged_.clear();
        return true;
    }
    clock_.sleepMs(kSaveSettleMs);
    const bool written = writer_(path, bytes(), &lastSaveError_);
    clock_.sleepMs(kSaveSettleMs);
    if (!written && lastSaveError_ == FileError::None) {
        lastSaveError_ = FileError::Other;
    }
    if (written) {
        staged_.clear();
    }
    return written;
}

bool MacroLibrary::store(std::span<const std::uint8_t> block) {
    // Reset first, so a block refused below reports None rather than an older failure.
    lastSaveError_ = FileError::None;
    if (block.size() < kExchangeHeaderSize) {
        return false;
    }
    MacroExchangeHeader head;
    std::memcpy(&head, block.data(), sizeof(head));
    if (head.eventCount > kMacroMaxEvents ||
        block.size() < kExchangeHeaderSize + std::size_t{head.eventCount} * 4) {
        return false;
    }
    MacroRecord* target = nullptr;
    for (MacroRecord& r : *records_) {
        // An entry with the block's id is reused, so storing the same id twice replaces the entry
        // instead of adding a second one.
        if (r.id == head.id) {
            target = &r;
            break;
        }
    }
    if (!target) {
        for (MacroRecord& r : *records_) {
            // Only an entry with format tag 0 counts as free here.
            if (r.formatTag == 0) {
                target = &r;
                break;
            }
        }
    }
    if (!target) {
        return false;
    }
    // The entry is filled before the save, so a failed save leaves the block in memory.
    FillEntry(*target, head, block);
    return save();
}

bool MacroLibrary::remove(std::uint32_t id) {
    for (MacroRecord& r : *records_) {
        if (r.id == id) {
            // Zeroing the whole entry makes it free, with size, tag and id all 0.
            std::memset(&r, 0, sizeof(r));
            return save();
        }
    }
    lastSaveError_ = FileError::None;
    return false;
}

MacroLibrary::Change MacroLibrary::commitBlock(std::span<const std::uint8_t> block) {
    const Change staged = stageBlock(block);
    // A refused or full stage is returned as it is, without touching the file.
    return staged == Change::Done ? writeStaged() : staged;
}

MacroLibrary::Change MacroLibrary::eraseMacro(std::uint32_t id) {
    const Change staged = stageErase(id);
    return staged == Change::Done ? writeStaged() : staged;
}

void MacroLibrary::keepForUndo(const MacroRecord& entry) {
    // The index comes from the entry's position in the array, which is stable because the array
    // never moves.
    const auto index = static_cast<std::size_t>(&entry - records_->data());
    for (const auto& kept : staged_) {
        if (kept.first == index) {
            return;  // the oldest state is the one the file holds
        }
    }
    staged_.emplace_back(index, std::make_unique<MacroRecord>(entry));
}

MacroLibrary::Change MacroLibrary::stageBlock(std::span<const std::uint8_t> block) {
    if (block.size() < kExchangeHeaderSize) {
        return Change::Refused;
    }
    MacroExchangeHeader head;
    std::memcpy(&head, block.data(), sizeof(head));
    if (head.eventCount > kMacroMaxEvents ||
        block.size() < kExchangeHeaderSize + std::size_t{head.eventCount} * 4) {
        return Change::Refused;
    }
    auto target = std::find_if(records_->begin(), records_->end(),
                               [&](const MacroRecord& r) { return r.id == head.id; });
    if (target == records_->end()) {
        target = std::find_if(records_->begin(), records_->end(),
                              [](const MacroRecord& r) { return r.formatTag == 0; });
    }
    if (target == records_->end()) {
        return Change::Full;
    }
    // The undo copy must be taken before FillEntry overwrites the entry.
    keepForUndo(*target);
    FillEntry(*target, head, block);
    return Change::Done;
}

MacroLibrary::Change MacroLibrary::stageErase(std::uint32_t id) {
    auto target = std::find_if(records_->begin(), records_->end(),
                               [&](const MacroRecord& r) { return r.id == id; });
    if (target == records_->end()) {
        return Change::Refused;
    }
    keepForUndo(*target);
    // Frees the entry exactly as remove does, but without saving.
    std::memset(&*target, 0, sizeof(MacroRecord));
    return Change::Done;
}

MacroLibrary::Change MacroLibrary::writeStaged() {
    if (staged_.empty()) {
        return Change::Done;
    }
    // save() clears staged_ itself when it succeeds; only failure needs the loop.
    if (!save()) {
        for (const auto& [index, before] : staged_) {
            (*records_)[index] = *before;
        }
        staged_.clear();
        return Change::NotWritten;
    }
    return Change::Done;
}

const MacroRecord* MacroLibrary::find(std::uint32_t id) const {
    for (const MacroRecord& r : *records_) {
        // Free entries have id 0, so looking up id 0 finds the first free entry.
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> MacroLibrary::readRegistryCopy(std::uint32_t id) {
    std::vector<std::uint8_t> value;
    // u"" names the key's default value, where the copy is stored.
    if (store_.readBinary(MacroRegistryKey(id), u"", value) != StoreResult::Ok) {
        return std::nullopt;
    }
    return value;
}

}  // namespace q350
