// q350ctl profile: create, inspect, export and import profile files.
//   profile new FILE [--chinese] [--force]
//   profile show FILE [--mode N] [--json]
//   profile export FILE.cfg OUT.json
//   profile import IN.json OUT.cfg
//   profile apply FILE [--macros Macro.cfg] [--virtual STATE | --device PATH]
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/utf.h"
#include "cli/commands.h"
#include "cli/profile_apply.h"
#include "config/function_catalog.h"
#include "config/key_tables.h"
#include "config/profile_data.h"
#include "config/profile_json.h"
#include "config/strict_json.h"

namespace q350::cli {

namespace {

// Printed whole on a usage error and at the top of the help text.
constexpr const char* kUsage =
    "profile new FILE [--chinese] [--force] | profile show FILE [--mode N] [--json] | "
    "profile export FILE.cfg OUT.json | profile import IN.json OUT.cfg | "
    "profile apply FILE [--macros Macro.cfg] [--virtual STATE | --device PATH]";

// A profile document is some tens of kilobytes; anything far larger is not one.
constexpr std::size_t kProfileJsonMaxBytes = 8 << 20;

// Indexed by mode number, and kEffectNames by effect code from 0 to kLedEffectMax. Callers check
// the range before indexing.
constexpr const char* kModeNames[kModeCount] = {"office", "MOBA", "FPS"};
constexpr const char* kEffectNames[kLedEffectMax + 1] = {"off", "constant", "breathing",
                                                         "APM breathing cycle", "spectrum cycle"};

// Always eight hex digits. Example: 255 becomes "0x000000FF".
std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

std::string Text(const char16_t* field) {
    return Utf16ToUtf8(FieldText(field, kTextChars));
}

// Joins the first count values, or all N by default, with sep between them. Example: {1,0,1} gives
// "1 0 1".
template <typename T, std::size_t N>
std::string List(const T (&values)[N], std::size_t count = N, const char* sep = " ") {
    std::ostringstream out;
    for (std::size_t i = 0; i < count; ++i) {
        out << (i ? sep : "") << values[i];
    }
    return out.str();
}

// What the mouse gets for a button, in words.
std::string WordText(const ButtonAssignment& b) {
    // A macro button shows its macro id rather than a word, since the slot it uses is chosen when
    // the profile is applied.
    if (b.function == fn::kMacro) {
        return "macro " + std::to_string(b.macroId) + " (slot chosen when applied)";
    }
    const auto word = DeviceWord(b);
    return word ? Hex(*word) : std::string("none");
}

// Only key combos, shown through ComboText, and advanced buttons, shown as their path, have extra
// text. Any other function gives an empty string, and the caller then prints no brackets.
std::string ExtraText(const ButtonAssignment& b) {
    if (b.function == fn::kKeyCombo) {
        return Utf16ToUtf8(ComboText(b.keyWord));
    }
    if (b.function == fn::kAdvanced) {
        return Text(b.path);
    }
    return {};
}

// Shows where a code sits among the known report rate codes, counting from 1. Example: a code at
// index 1 of four codes gives "(choice 2 of 4)". A code that is not in the table gives "(no
// choice)".
std::string ReportRateText(std::int32_t code) {
    const std::size_t n = kReportRateCodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (kReportRateCodes[i] == code) {
            return std::to_string(code) + " (choice " + std::to_string(i + 1) + " of " +
                   std::to_string(n) + ")";
        }
    }
    return std::to_string(code) + " (no choice)";
}

// A code outside 0 to kLedEffectMax is shown as "unknown N" and is not used to index the names.
std::string EffectText(std::int32_t e) {
    return e >= 0 && e <= kLedEffectMax ? std::string(kEffectNames[e]) : "unknown " + std::to_string(e);
}

// The DPI levels the mouse receives, in units of 100.
std::vector<std::int32_t> Levels(const ProfileData& p, int m,
                                 const std::int32_t (&dpi)[kModeCount][kDpiSlots]) {
    // In preset list mode (dpiListMode 1), the first kDpiLevels slots are all sent. In slider
    // mode, only the levels switched on are sent, and they are read from the slots that start at
    // kDpiLevelSlotFirst. So the list can be shorter than kDpiLevels.
    std::vector<std::int32_t> levels;
    for (int l = 0; l < kDpiLevels; ++l) {
        if (p.dpiListMode[m] == 1) {
            levels.push_back(dpi[m][l]);
        } else if (p.dpiLevelOn[m][l]) {
            levels.push_back(dpi[m][kDpiLevelSlotFirst + l]);
        }
    }
    return levels;
}

std::string Dpi(const std::vector<std::int32_t>& levels, const char* sep) {
    std::ostringstream out;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Stored values count hundreds of DPI. Example: 16 is printed as 1600.
        out << (i ? sep : "") << levels[i] * 100;
    }
    return out.str();
}

// Prints only the modes listed in modes, which hold one mode or all of them, depending on --mode.
void ShowText(const ProfileData& p, const std::string& file, std::size_t size,
              const std::vector<int>& modes) {
    std::cout << "profile " << file << " (" << size << " bytes)\n";
    for (int m : modes) {
        std::cout << "\nmode " << m << " (" << kModeNames[m] << ")\n  buttons:\n";
        for (int k = 0; k < kButtonCount; ++k) {
            const ButtonAssignment& b = p.buttons[m][k];
            char line[160];
            // A line that would run past the 160-byte buffer, such as one with a long label, is
            // cut off by snprintf and is not overrun.
            std::snprintf(line, sizeof line, "    %2d  %-24s function %-3d word %s", k,
                          Text(b.label).c_str(), b.function, WordText(b).c_str());
            std::cout << line;
            const std::string extra = ExtraText(b);
            if (!extra.empty()) {
                std::cout << "  [" << extra << "]";
            }
            std::cout << "\n";
        }
        std::cout << "  dpi: X " << Dpi(Levels(p, m, p.dpiX), "/") << ", Y "
                  << Dpi(Levels(p, m, p.dpiY), "/") << " ("
                  << (p.dpiListMode[m] == 1 ? "preset list" : "sliders") << ", top level "
                  << p.dpiTopLevel[m] << ", levels on " << List(p.dpiLevelOn[m]) << ", X/Y "
                  << (p.xyIndependent[m] ? "separate" : "together") << ")\n";
        std::cout << "  report rate: " << ReportRateText(p.reportRate[m])
                  << "\n  lift-off: " << p.liftHeight[m] << "\n";
        std::cout << "  pointer: speed " << p.pointerSpeed[m] << ", scroll lines "
                  << (p.scrollLines[m] == -1 ? std::string("one screen")
                                             : std::to_string(p.scrollLines[m]))
                  << ", enhance precision " << (p.enhancePrecision[m] ? "on" : "off")
                  << ", double-click " << p.doubleClickSpeed[m] << "\n";
        for (int z = 0; z < kZoneCount; ++z) {
            // Zone 0 is labelled as the back and every other zone as the wheel.
            std::cout << "  lighting zone " << z << (z == 0 ? " (back)" : " (wheel)") << ": "
                      << EffectText(p.ledEffect[z][m]) << ", colour " << Hex(p.ledColor[z][m])
                      << ", speed " << p.ledSpeed[z][m] << ", brightness " << p.ledBrightness[z][m]
                      << "\n";
        }
        std::cout << "  proximity sensing: " << (p.proximitySensing[m] ? "on" : "off") << "\n";
    }
}

// The slot of an export file: its name and the program the profile follows.
Json SlotSummary(const ProfileSlot& slot) {
    Json s = Json::object();
    s["name"] = Text(slot.name);
    s["autoPath"] = Utf16ToUtf8(AutoPathOf(slot));
    s["autoSwitch"] = !AutoSwitchProgram(slot).empty();
    return s;
}

void ShowJson(const ProfileData& p, const std::string& file, const std::vector<int>& modes,
              const ProfileSlot* slot) {
    // Gives every stored field of each chosen mode, including the DPI slots and the LED swatch
    // that the text form leaves out. Colours and words are written as hex strings.
    Json doc = Json::object();
    doc["file"] = file;
    doc["magic"] = Hex(p.magic);
    Json list = Json::array();
    const auto numbers = [](const std::int32_t* values, std::size_t count) {
        Json out = Json::array();
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(values[i]);
        }
        return out;
    };
    for (const int m : modes) {
        Json mode = Json::object();
        mode["mode"] = m;
        mode["name"] = kModeNames[m];
        Json buttons = Json::array();
        for (int k = 0; k < kButtonCount; ++k) {
            const ButtonAssignment& b = p.buttons[m][k];
            // Macro buttons get a null word, as in the text form, because their slot is chosen
            // when the profile is applied.
            const auto word = b.function == fn::kMacro ? std::nullopt : DeviceWord(b);
            Json button = Json::object();
            button["index"] = k;
            button["label"] = Text(b.label);
            button["function"] = b.function;
            button["word"] = word ? Json(Hex(*word)) : Json(nullptr);
            button["macroId"] = b.macroId;
            button["keyWord"] = Hex(b.keyWord);
            button["actionWord"] = Hex(b.actionWord);
            button["path"] = Text(b.path);
            buttons.push_back(std::move(button));
        }
        mode["buttons"] = std::move(buttons);
        mode["dpiX"] = numbers(p.dpiX[m], kDpiSlots);
        mode["dpiY"] = numbers(p.dpiY[m], kDpiSlots);
        mode["dpiLevelOn"] = numbers(p.dpiLevelOn[m], kDpiLevels);
        mode["dpiListMode"] = p.dpiListMode[m];
        mode["xyIndependent"] = p.xyIndependent[m];
        mode["dpiTopLevel"] = p.dpiTopLevel[m];
        mode["liftHeight"] = p.liftHeight[m];
        mode["reportRate"] = p.reportRate[m];
        mode["pointerSpeed"] = p.pointerSpeed[m];
        mode["scrollLines"] = p.scrollLines[m];
        mode["enhancePrecision"] = p.enhancePrecision[m];
        mode["doubleClickSpeed"] = p.doubleClickSpeed[m];
        mode["proximitySensing"] = p.proximitySensing[m];
        mode["ledZoneSel"] = p.ledZoneSel[m];
        Json zones = Json::array();
        for (int z = 0; z < kZoneCount; ++z) {
            zones.push_back(Json::object({{"zone", z},
                                          {"effect", p.ledEffect[z][m]},
                                          {"color", Hex(p.ledColor[z][m])},
                                          {"speed", p.ledSpeed[z][m]},
                                          {"brightness", p.ledBrightness[z][m]},
                                          {"swatch", p.ledSwatch[z][m]}}));
        }
        mode["zones"] = std::move(zones);
        list.push_back(std::move(mode));
    }
    doc["modes"] = std::move(list);
    // Only export files carry a slot, so the "slot" key appears only for them.
    if (slot) {
        doc["slot"] = SlotSummary(*slot);
    }
    std::cout << JsonText(doc);
}

// Takes "export FILE.cfg OUT.json". The input is read up to the size of an export file.
int Export(const Args& args) {
    if (args.size() != 3) {
        return Usage(kUsage);
    }
    std::vector<std::uint8_t> bytes;
    std::string json, problem, notes;
    if (!ReadInputFile(args[1], kExportFileSize, bytes, problem)) {
        return Fail(problem);
    }
    if (!ProfileJsonForm(bytes, json, problem, &notes)) {
        return Fail(args[1] + ": " + problem);
    }
    // Values that import would refuse are reported on stderr, but the JSON is still written.
    if (!notes.empty()) {
        std::cerr << "q350ctl: warning: " << args[1] << " holds a value that import refuses ("
                  << notes << ")\n";
    }
    FileError error = FileError::None;
    if (!WriteFileAtomic(args[2],
                         std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()),
                         &error)) {
        return Fail("cannot write " + args[2] + FileErrorText(error));
    }
    std::cout << "wrote " << args[2] << " from " << args[1] << "\n";
    return 0;
}

// Takes "import IN.json OUT.cfg". OUT.cfg is written only after the whole document has been read
// and turned into a file image.
int Import(const Args& args) {
    if (args.size() != 3) {
        return Usage(kUsage);
    }
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadInputFile(args[1], kProfileJsonMaxBytes, bytes, problem)) {
        return Fail(problem);
    }
    // Anything above the limit is refused before the JSON is parsed.
    if (bytes.size() > kProfileJsonMaxBytes) {
        return Fail(args[1] + ": far larger than a profile document; nothing written");
    }
    std::vector<std::uint8_t> file;
    if (!ReadProfileJson(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file,
            problem)) {
        return Fail(args[1] + ": " + problem + "; nothing written");
    }
    FileError error = FileError::None;
    if (!WriteFileAtomic(args[2], file, &error)) {
        return Fail("cannot write " + args[2] + FileErrorText(error));
    }
    // The size of the written image tells which kind of file it is: an export file has exactly
    // kExportFileSize bytes, and any other image is reported as a profile.
    std::cout << "wrote " << (file.size() == kExportFileSize ? "export" : "profile") << " file "
              << args[2] << " (" << file.size() << " bytes)\n";
    return 0;
}

int New(const Args& args) {
    std::string file;
    bool chinese = false;
    bool force = false;
    // Only --chinese and --force are accepted after the file name. Any other argument is a usage
    // error.
    const bool understood = ReadFileAndOptions(args, 1, file, [&](std::size_t& i) {
        if (args[i] == "--chinese") {
            chinese = true;
        } else if (args[i] == "--force") {
            force = true;
        } else {
            return false;
        }
        return true;
    });
    if (!understood) {
        return Usage(kUsage);
    }
    const std::filesystem::path path(file);
    std::error_code ec;
    // Without --force an existing file is kept. If the existence check itself fails, the file
    // counts as absent and is written.
    if (!force && std::filesystem::exists(path, ec)) {
        return Fail(file + " already exists (use --force to replace it)");
    }
    auto profile = std::make_unique<ProfileData>();
    // BuildDefaults fills the record, and --chinese selects which set of defaults it uses. The
    // record's bytes are written in a single atomic write.
    BuildDefaults(*profile, chinese);
    FileError error = FileError::None;
    if (!WriteFileAtomic(path, RecordBytes(*profile), &error)) {
        return Fail("cannot write " + file +
                    (error == FileError::NotFound       ? ": no such folder"
                     : error == FileError::AccessDenied ? ": permission denied"
                                                        : ""));
    }
    std::cout << "wrote default profile " << file << " (" << kProfileSize << " bytes)\n";
    return 0;
}

int Show(const Args& args) {
    std::string file;
    bool json = false;
    std::optional<int> mode;
    const bool understood = ReadFileAndOptions(args, 1, file, [&](std::size_t& i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--mode" && i + 1 < args.size()) {
            const std::string& v = args[i + 1];
            // Takes only a single digit below kModeCount, so "--mode 10" and "--mode -1" are
            // refused.
            if (v.size() != 1 || v[0] < '0' || v[0] >= '0' + kModeCount) {
                return false;
            }
            mode = v[0] - '0';
            ++i;
        } else {
            return false;
        }
        return true;
    });
    if (!understood) {
        return Usage(kUsage);
    }
    std::vector<std::uint8_t> bytes;
    std::string problem;
    const auto profile = ReadProfileFile(file, bytes, problem);
    if (!profile) {
        return Fail(problem);
    }
    // Refuses a file too short to hold the magic, and a file whose first word is not the profile
    // magic.
    if (bytes.size() < sizeof(std::uint32_t) || profile->magic != kProfileMagic) {
        return Fail(file + " is not a Q350 profile (it does not start with the profile magic " +
                    Hex(kProfileMagic) + ")");
    }
    std::vector<int> modes;
    for (int m = 0; m < kModeCount; ++m) {
        if (!mode || *mode == m) {
            modes.push_back(m);
        }
    }
    std::unique_ptr<ProfileSlot> slot;
    // A file at least as large as an export file also carries the slot record that follows the
    // profile bytes. Its name and program are shown after the settings.
    if (bytes.size() >= kExportFileSize) {
        slot = std::make_unique<ProfileSlot>();
        FillRecord(*slot, std::span<const std::uint8_t>(bytes).subspan(kProfileSize, kSlotSize));
    }
    if (json) {
        ShowJson(*profile, file, modes, slot.get());
    } else {
        ShowText(*profile, file, bytes.size(), modes);
        if (slot) {
            const std::string program = Utf16ToUtf8(AutoPathOf(*slot));
            std::cout << "\nslot: " << Text(slot->name) << "\n  program path: "
                      << (program.empty() ? "none" : program) << "\n  switch profile automatically: "
                      << (AutoSwitchProgram(*slot).empty() ? "off" : "on") << "\n";
        }
    }
    return 0;
}

}  // namespace

// Reads at most one byte more than an export file. FillRecord is given whatever bytes were read,
// and the caller judges the size and the magic.
std::unique_ptr<ProfileData> ReadProfileFile(const std::string& file,
                                             std::vector<std::uint8_t>& bytes,
                                             std::string& problem) {
    FileError error = FileError::None;
    if (!ReadFileBytes(file, bytes, &error, kExportFileSize + 1)) {
        problem = "cannot read " + file + (error == FileError::NotFound ? ": no such file" : "");
        return nullptr;
    }
    auto profile = std::make_unique<ProfileData>();
    FillRecord(*profile, bytes);
    return profile;
}

// With no arguments it prints the help and returns 2. With --help or -h it prints the same help
// and returns 0.
int RunProfile(const Args& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << "usage: q350ctl " << kUsage << "\n"
                  << "  new    write a profile file holding the default settings\n"
                  << "  show   print every setting of a profile (or export) file\n"
                  << "  export write a profile (or export) file as an editable JSON document\n"
                  << "  import turn such a JSON document back into a profile (or export) file\n"
                  << "  apply  write a profile into the mouse\n";
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "new") {
        return New(args);
    }
    if (args[0] == "show") {
        return Show(args);
    }
    if (args[0] == "export") {
        return Export(args);
    }
    if (args[0] == "import") {
        return Import(args);
    }
    if (args[0] == "apply") {
        return RunProfileApply(args);
    }
    return Usage(kUsage);
}

}  // namespace q350::cli
