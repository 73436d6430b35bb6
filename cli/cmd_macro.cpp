// q350ctl macro: read and change a macro library file, and move single macros in and out of it as
// readable text or JSON files that can be shared and edited by hand.
//   macro list LIBRARY
//   macro show LIBRARY ID
//   macro export LIBRARY ID OUT [--json]
//   macro import LIBRARY IN
//
// The two file forms are described in config/macro_file.h (text) and config/macro_json.h (JSON).
// Import reads the whole file first and refuses it, naming the line or the JSON path, unless every
// item is one the library holds and the mouse can play; the library file is written only then.
#include "config/macro_library.h"  // first: it reads the device headers

#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/utf.h"
#include "cli/commands.h"
#include "config/key_tables.h"
#include "config/macro_file.h"
#include "config/macro_json.h"

namespace q350::cli {

namespace {

constexpr const char* kUsage =
    "macro list LIBRARY | macro show LIBRARY ID | macro export LIBRARY ID OUT [--json] | "
    "macro import LIBRARY IN";

// Files read by import: a macro of 1,000 events is far smaller than this.
constexpr std::size_t kImportMaxBytes = 1 << 20;

// A library file loaded into memory; a missing file gives an empty library.
struct LoadedLibrary {
    MemorySettingsStore settings;
    SilentNotifier notifier;
    FakeClock clock;
    MacroLibrary library{".", settings, notifier, clock};
    // The library's own saves go nowhere: the command writes the file it was given itself.
    LoadedLibrary() {
        library.setFileWriter([](const std::filesystem::path&, std::span<const std::uint8_t>,
                                 FileError*) { return true; });
    }
};

bool LoadLibrary(const std::string& path, LoadedLibrary& lib, bool allowMissing,
                 std::string& problem) {
    std::vector<std::uint8_t> image;
    FileError error = FileError::None;
    if (!ReadInputFile(path, kMacroFileSize, image, problem, &error)) {
        if (allowMissing && error == FileError::NotFound) {
            problem.clear();
            return true;
        }
        return false;
    }
    if (image.size() > kMacroFileSize) {
        problem = path + " is not a macro library (it holds more than " +
                  std::to_string(kMacroFileSize) + " bytes)";
        return false;
    }
    if (!image.empty()) {
        std::memcpy(&lib.library.entry(0), image.data(), image.size());
    }
    return true;
}

std::string RepeatText(std::uint32_t repeat) {
    switch (repeat & 0xFFFF) {
        case kRepeatWhileHeld:
            return std::to_string(kRepeatWhileHeld) + " (plays while held)";
        case kRepeatUntilPressed:
            return std::to_string(kRepeatUntilPressed) + " (plays until pressed again)";
        default:
            return std::to_string(repeat & 0xFFFF) + " time(s)";
    }
}

std::string KeyText(std::uint32_t vk) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(vk));
    const std::string name = Utf16ToUtf8(KeyName(static_cast<int>(vk)));
    return hex + (name.empty() ? "" : "  # " + name);
}

// An entry in the text form as it is, events of unknown types included as comments.
std::string ShowText(const MacroRecord& r) {
    std::string out = "id " + HexWord(r.id) + "\nname " +
                      Utf16ToUtf8(FieldText(r.macroName, kMacroNameChars)) + "\nrepeat " +
                      std::to_string(r.repeat & 0xFFFF) + "\n";
    for (std::uint32_t i = 0; i < r.eventCount && i < kMacroMaxEvents; ++i) {
        const std::uint32_t e = r.events[i];
        const std::uint32_t v = MacroEventValue(e);
        switch (MacroEventType(e)) {
            case kMacroKeyDown:
                out += "down " + KeyText(v) + "\n";
                break;
            case kMacroKeyUp:
                out += "up " + KeyText(v) + "\n";
                break;
            case kMacroPause:
                out += "pause " + std::to_string(v) + "\n";
                break;
            default:
                out += "# unknown event " + HexWord(e) + "\n";
                break;
        }
    }
    return out;
}

int List(const Args& a) {
    if (a.size() != 2)
        return Usage(kUsage);
    LoadedLibrary lib;
    std::string problem;
    if (!LoadLibrary(a[1], lib, false, problem))
        return Fail(problem);
    int count = 0;
    for (std::size_t i = 0; i < kMacroLibraryEntries; ++i) {
        const MacroRecord& r = lib.library.entry(i);
        if (!IsMacroInUse(r))
            continue;
        ++count;
        MacroProgram program{};
        const bool playable = EncodeMacro(r, program);
        std::cout << HexWord(r.id) << "  " << Utf16ToUtf8(FieldText(r.macroName, kMacroNameChars))
                  << "  (" << r.eventCount << " events, repeat " << RepeatText(r.repeat) << ")"
                  << (playable ? "" : "  [cannot be played by the mouse]") << "\n";
    }
    std::cout << count << " macro(s)\n";
    return 0;
}

// The macro that "macro show" and "macro export" name: entry a[2] of the library a[1], or null
// with problem.
const MacroRecord* FindNamedMacro(const Args& a, LoadedLibrary& lib, std::string& problem) {
    if (!LoadLibrary(a[1], lib, false, problem)) {
        return nullptr;
    }
    const auto id = ReadMacroNumber(a[2]);
    const MacroRecord* r = id ? lib.library.find(*id) : nullptr;
    if (!r || !IsMacroInUse(*r)) {
        problem = "no macro " + a[2] + " in " + a[1];
        return nullptr;
    }
    return r;
}

int Show(const Args& a) {
    if (a.size() != 3)
        return Usage(kUsage);
    LoadedLibrary lib;
    std::string problem;
    if (const MacroRecord* r = FindNamedMacro(a, lib, problem)) {
        std::cout << ShowText(*r);
        return 0;
    }
    return Fail(problem);
}

int Export(const Args& a) {
    if (a.size() != 4 && !(a.size() == 5 && a[4] == "--json"))
        return Usage(kUsage);
    LoadedLibrary lib;
    std::string problem;
    const MacroRecord* r = FindNamedMacro(a, lib, problem);
    if (!r)
        return Fail(problem);
    MacroDraft draft;
    if (!DraftFromRecord(*r, draft, problem)) {
        return Fail("macro " + a[2] + " cannot be exported: " + problem);
    }
    const std::string text = a.size() == 5 ? MacroJsonForm(draft) : MacroTextForm(draft);
    FileError error = FileError::None;
    if (!WriteFileAtomic(a[3],
                         std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         &error)) {
        return Fail("cannot write " + a[3] + FileErrorText(error));
    }
    return 0;
}

int Import(const Args& a) {
    if (a.size() != 3)
        return Usage(kUsage);
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadInputFile(a[2], kImportMaxBytes, bytes, problem)) {
        return Fail(problem);
    }
    if (bytes.size() > kImportMaxBytes) {
        return Fail(a[2] + ": larger than any macro file (more than 1 MiB); nothing imported");
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    MacroDraft draft;
    const auto first = text.find_first_not_of(" \t\r\n");
    const bool json = first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
    const bool read =
        json ? ReadMacroJson(text, draft, problem) : ReadMacroText(text, draft, problem);
    if (!read) {
        return Fail(a[2] + ": " + problem + "; nothing imported");
    }
    LoadedLibrary lib;
    if (!LoadLibrary(a[1], lib, true, problem))
        return Fail(problem);
    if (!lib.library.store(MakeExchangeBlock(draft.id, draft.repeat, draft.name, draft.events))) {
        return Fail(a[1] + " is full (" + std::to_string(kMacroLibraryEntries) +
                    " macros); nothing imported");
    }
    FileError error = FileError::None;
    if (!WriteFileAtomic(a[1], lib.library.bytes(), &error)) {
        return Fail("cannot write " + a[1] + FileErrorText(error) + "; the library is unchanged");
    }
    std::cout << "stored macro " << HexWord(draft.id) << " (" << draft.events.size()
              << " events) in " << a[1] << "\n";
    return 0;
}

}  // namespace

int RunMacro(const Args& args) {
    if (args.empty())
        return Usage(kUsage);
    if (args[0] == "list")
        return List(args);
    if (args[0] == "show")
        return Show(args);
    if (args[0] == "export")
        return Export(args);
    if (args[0] == "import")
        return Import(args);
    return Usage(kUsage);
}

}  // namespace q350::cli
