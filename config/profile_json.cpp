/*
 * Converts a profile file, either a bare profile record or an export file with its slot after it,
 * into a JSON document and back. ProfileJsonForm writes every readable field through ModeJson,
 * ButtonJson and SlotJson. It then reads its own document back with a lax DocumentReader and adds
 * "reserved" entries for the bytes no field covers, so that the document gives the file back byte
 * for byte. A strict read of the same document supplies the optional notes. ReadProfileJson parses
 * text and runs the strict DocumentReader, which checks ranges and DPI consistency before it
 * assembles the file bytes.
 */
#include "config/profile_json.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "base/utf.h"
#include "config/function_catalog.h"
#include "config/key_tables.h"
#include "config/macro_file.h"
#include "config/strict_json.h"

namespace q350 {

namespace {

// Labels only: the reader checks "name" just for being a string, so editing it in a document
// changes nothing.
constexpr const char* kModeNames[kModeCount] = {"office", "MOBA", "FPS"};
// Indexed by the effect value 0..kLedEffectMax; the assertion below keeps one name for each
// effect.
constexpr const char* kEffectNames[] = {"off", "constant", "breathing", "APM breathing cycle",
                                        "spectrum cycle"};
static_assert(std::size(kEffectNames) == static_cast<std::size_t>(kLedEffectMax) + 1,
              "a name for every effect");
// The four level slots start at kDpiLevelSlotFirst and appear in the document as levelsX and
// levelsY.
constexpr int kDpiLevelSlots = 4;     // slots 10..13
// Slots from here to kDpiSlots - 1 have no key of their own; ReservedMask marks them, so a nonzero
// value there travels in a "reserved" entry.
constexpr int kDpiUsedSlots = 14;     // slots 14..19 are reserved
constexpr std::uint32_t kColourMax = 0x00FFFFFF;
// Caps one "reserved" entry at 4096 bytes, that is 8192 hex digits, so a long stretch of differing
// bytes is split over several entries.
constexpr std::size_t kHexBytesPerEntry = 4096;  // longest stretch of one "reserved" entry

// Values as a refusal text lists them: "8, 4, 2 or 1".
template <std::size_t N>
std::string Choices(const std::array<std::int32_t, N>& values) {
    // For {8, 4, 2, 1} the separators run "", ", ", ", ", " or ", giving "8, 4, 2 or 1"; a single
    // value comes out alone, two as "a or b".
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        out += i == 0 ? "" : i + 1 == N ? " or " : ", ";
        out += std::to_string(values[i]);
    }
    return out;
}

// Lower-case digits, high nibble first, two per byte, so the output is always 2*n characters long.
std::string Hex(const std::uint8_t* p, std::size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 15];
    }
    return out;
}

// Accepts either case, so a document edited by hand may use upper-case digits; -1 marks any other
// character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An empty string succeeds with an empty result; callers that need bytes refuse that themselves.
// On a bad digit, out keeps the bytes decoded so far.
bool FromHex(std::string_view s, std::vector<std::uint8_t>& out) {
    if (s.size() % 2 != 0) {
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Used only by the strict reader: a code counts as known when it is kNone, has a catalogue entry,
// or has a name.
bool KnownFunction(int code) {
    return code == fn::kNone || FindFunction(code) != nullptr || !FunctionName(code, false).empty();
}

// The text goes into "functionName" for people to read; the reader checks it only for being a
// string, so the number in "function" is what counts.
std::string FunctionText(int code) {
    switch (code) {
        case fn::kNone:
            return "nothing";
        case fn::kKeyCombo:
            return "key combination";
        case fn::kMacro:
            return "macro";
        case fn::kAdvanced:
            return "advanced";
        default: {
            const std::u16string name = FunctionName(code, false);
            return name.empty() ? "unknown" : Utf16ToUtf8(name);
        }
    }
}

// Offsets within the file of the bytes that no readable field covers.
std::vector<bool> ReservedMask(std::size_t fileSize) {
    // The offsets assume a file at least kProfileSize long. No byte of the slot part is marked,
    // because every slot byte belongs to a field. The bytes after a text terminator are not marked
    // either: they travel in the field's "...Bytes" key.
    std::vector<bool> mask(fileSize, false);
    const auto mark = [&](std::size_t at, std::size_t n) {
        std::fill(mask.begin() + static_cast<std::ptrdiff_t>(at),
                  mask.begin() + static_cast<std::ptrdiff_t>(at + n), true);
    };
    for (int b = 0; b < kModeCount * kButtonCount; ++b) {
        // b walks modes times buttons as one run, matching the contiguous layout of
        // buttons[mode][button].
        const std::size_t base = offsetof(ProfileData, buttons) + b * sizeof(ButtonAssignment);
        mark(base + offsetof(ButtonAssignment, reserved1), sizeof(ButtonAssignment::reserved1));
        mark(base + offsetof(ButtonAssignment, reserved2), sizeof(ButtonAssignment::reserved2));
        mark(base + offsetof(ButtonAssignment, reserved3), sizeof(ButtonAssignment::reserved3));
    }
    for (int m = 0; m < kModeCount; ++m) {
        for (const std::size_t table : {offsetof(ProfileData, dpiX), offsetof(ProfileData, dpiY)}) {
            // For mode 1 this is table + (20 + 14) * 4 = table + 136, and the next line marks the
            // 6 unused slots, 24 bytes.
            const std::size_t at = table + (m * kDpiSlots + kDpiUsedSlots) * sizeof(std::int32_t);
            mark(at, (kDpiSlots - kDpiUsedSlots) * sizeof(std::int32_t));
        }
    }
    return mask;
}

// ---- writing -------------------------------------------------------------------------------

// A text field: its text, and its whole bytes as well when the text alone would not give them
// back (bytes after the terminator, no terminator, or UTF-16 that is not text).
void PutText(Json& obj, const std::string& key, const char16_t* field) {
    // Reads at most kTextChars - 1 units, so even a field with no terminator yields text.
    const std::string text = Utf16ToUtf8(FieldText(field, kTextChars - 1));
    obj[key] = text;
    char16_t rebuilt[kTextChars];
    // Rebuilds the field the way DocumentReader::text does when no bytes stand beside the text.
    SetField(rebuilt, kTextChars, Utf8ToUtf16(text));
    // The whole 520-byte field is compared, so anything past the terminator, a missing terminator
    // or text that does not survive UTF-8 adds the hex copy.
    if (std::memcmp(rebuilt, field, sizeof rebuilt) != 0) {
        obj[key + "Bytes"] = Hex(reinterpret_cast<const std::uint8_t*>(field), sizeof rebuilt);
    }
}

template <std::size_t N>
Json Numbers(const std::int32_t (&values)[N], std::size_t from = 0, std::size_t count = N) {
    Json out = Json::array();
    for (std::size_t i = from; i < from + count; ++i) {
        out.push_back(values[i]);
    }
    return out;
}

Json ButtonJson(const ButtonAssignment& b, int index) {
    Json j = Json::object();
    j["button"] = index;
    j["function"] = b.function;
    j["functionName"] = FunctionText(b.function);
    PutText(j, "label", b.label);
    // Written as unsigned and read back through the u32 check and a cast, so -1 appears as
    // 4294967295 and returns as -1.
    j["macroId"] = static_cast<std::uint32_t>(b.macroId);
    j["keyWord"] = HexWord(b.keyWord);
    // Display text only, like functionName; keyWord is the value that is read back.
    j["keyText"] = Utf16ToUtf8(ComboText(b.keyWord));
    j["actionWord"] = HexWord(b.actionWord);
    PutText(j, "path", b.path);
    return j;
}

Json ModeJson(const ProfileData& p, int m) {
    Json mode = Json::object();
    mode["mode"] = m;
    mode["name"] = kModeNames[m];
    Json buttons = Json::array();
    for (int k = 0; k < kButtonCount; ++k) {
        buttons.push_back(ButtonJson(p.buttons[m][k], k));
    }
    mode["buttons"] = std::move(buttons);
    Json dpi = Json::object();
    dpi["listMode"] = p.dpiListMode[m];
    dpi["topLevel"] = p.dpiTopLevel[m];
    // All four entries are written, whichever levels are on.
    dpi["levelOn"] = Numbers(p.dpiLevelOn[m]);
    dpi["xyIndependent"] = p.xyIndependent[m];
    // Preset slots 0..9 and level slots 10..13 get keys; slots 14..19 are left to the reserved
    // mask.
    dpi["presetsX"] = Numbers(p.dpiX[m], 0, kDpiPresetSlots);
    dpi["presetsY"] = Numbers(p.dpiY[m], 0, kDpiPresetSlots);
    dpi["levelsX"] = Numbers(p.dpiX[m], kDpiLevelSlotFirst, kDpiLevelSlots);
    dpi["levelsY"] = Numbers(p.dpiY[m], kDpiLevelSlotFirst, kDpiLevelSlots);
    mode["dpi"] = std::move(dpi);
    mode["reportRate"] = p.reportRate[m];
    mode["liftOff"] = p.liftHeight[m];
    mode["pointer"] = Json::object({{"speed", p.pointerSpeed[m]},
                                    {"scrollLines", p.scrollLines[m]},
                                    {"enhancePrecision", p.enhancePrecision[m]},
                                    {"doubleClickSpeed", p.doubleClickSpeed[m]}});
    Json zones = Json::array();
    for (int z = 0; z < kZoneCount; ++z) {
        // An out-of-range effect is still written as its number, with the name "unknown"; the
        // strict reader then refuses it, the lax one keeps it.
        const std::int32_t effect = p.ledEffect[z][m];
        zones.push_back(Json::object(
            {{"zone", z},
             {"effect", effect},
             {"effectName", effect >= 0 && effect <= kLedEffectMax ? kEffectNames[effect] : "unknown"},
             {"color", HexWord(p.ledColor[z][m])},
             {"swatch", p.ledSwatch[z][m]},
             {"speed", p.ledSpeed[z][m]},
             {"brightness", p.ledBrightness[z][m]}}));
    }
    // zoneSelected and proximitySensing are per mode, while each zone entry holds the per-zone
    // values of this mode.
    mode["lighting"] = Json::object({{"zoneSelected", p.ledZoneSel[m]},
                                     {"proximitySensing", p.proximitySensing[m]},
                                     {"zones", std::move(zones)}});
    return mode;
}

// autoSwitch and autoPath are always written; the reader also accepts documents that lack them.
Json SlotJson(const ProfileSlot& s) {
    Json j = Json::object();
    j["tag"] = s.tag;
    j["active"] = s.active;
    PutText(j, "name", s.name);
    PutText(j, "path", s.path);
    j["autoSwitch"] = s.autoSwitch;
    PutText(j, "autoPath", s.autoPath);
    Json ids = Json::array();
    for (int m = 0; m < kModeCount; ++m) {
        Json row = Json::array();
        for (int k = 0; k < kButtonCount; ++k) {
            // Unsigned, as in ButtonJson, so that the u32 check in slot() takes every stored
            // value.
            row.push_back(static_cast<std::uint32_t>(s.buttonMacroId[m][k]));
        }
        ids.push_back(std::move(row));
    }
    j["buttonMacroIds"] = std::move(ids);
    return j;
}

// ---- reading -------------------------------------------------------------------------------

// Reads a document into file bytes. strict: every value in the range the program uses, and the
// DPI fields consistent; otherwise only the shape and the types are checked (the exporter's own
// check that its document gives the file back).
class DocumentReader {
public:
    // strict selects the range checks; the shape and type checks run in both modes.
    explicit DocumentReader(bool strict) : strict_(strict) {}

    bool read(const Json& doc, std::vector<std::uint8_t>& file, std::string& problem);

private:
    // A number in [lo, hi] when strict, any 32-bit signed value otherwise.
    bool number(const Json& obj, const std::string& path, const char* key, std::int32_t lo,
                std::int32_t hi, std::int32_t& out) {
        // In lax mode lo and hi are ignored and any 32-bit value passes, so an out-of-range field
        // in a file still exports.
        return check_.i32(obj.at(key), JsonPath(path, key), strict_ ? lo : INT32_MIN,
                          strict_ ? hi : INT32_MAX, out);
    }
    bool text(const Json& obj, const std::string& path, const std::string& key, char16_t* field);
    void numbers(const Json& list, const std::string& path, std::int32_t lo, std::int32_t hi,
                 std::int32_t* out, std::size_t count);
    void button(const Json& j, const std::string& path, int index, ButtonAssignment& b);
    void dpi(const Json& j, const std::string& path, ProfileData& p, int m);
    void mode(const Json& j, const std::string& path, ProfileData& p, int m);
    void slot(const Json& j, ProfileSlot& s);
    void reserved(const Json& list, std::vector<std::uint8_t>& file);

    bool strict_;
    // Nothing here resets check_, and each caller builds a fresh reader for each read.
    JsonCheck check_;
};

bool DocumentReader::text(const Json& obj, const std::string& path, const std::string& key,
                          char16_t* field) {
    std::u16string value;
    // kTextChars bounds the text passed to the check, which writes the converted text into value.
    if (!check_.text(obj.at(key), JsonPath(path, key), kTextChars, value)) {
        return false;
    }
    const std::string bytesKey = key + "Bytes";
    // Bytes are optional. When present, they must be well-formed even if the text beside them was
    // edited.
    if (obj.contains(bytesKey)) {
        const std::string at = JsonPath(path, bytesKey);
        if (!check_.anyString(obj.at(bytesKey), at)) {
            return false;
        }
        std::vector<std::uint8_t> bytes;
        // The hex must decode to exactly 520 bytes, the size of one field.
        if (!FromHex(obj.at(bytesKey).get_ref<const std::string&>(), bytes) ||
            bytes.size() != kTextChars * sizeof(char16_t)) {
            return check_.fail(at, "must be the field's " +
                                       std::to_string(kTextChars * sizeof(char16_t)) +
                                       " bytes in hexadecimal");
        }
        char16_t raw[kTextChars];
        std::memcpy(raw, bytes.data(), sizeof raw);
        // The bytes stand only while the text beside them is the one they were written with; an
        // edited text replaces the whole field.
        if (Utf16ToUtf8(FieldText(raw, kTextChars - 1)) ==
            obj.at(key).get_ref<const std::string&>()) {
            std::memcpy(field, raw, sizeof raw);
            return true;
        }
    }
    // No bytes, or an edited text: the field is rebuilt from the text alone.
    SetField(field, kTextChars, value);
    return true;
}

void DocumentReader::numbers(const Json& list, const std::string& path, std::int32_t lo,
                             std::int32_t hi, std::int32_t* out, std::size_t count) {
    // The array must hold exactly count elements; if it does not, out keeps the zeros that read()
    // set.
    if (!check_.array(list, path, static_cast<long>(count))) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The loop goes on after a failed element; each failure is recorded in check_, which fails
        // the whole read.
        check_.i32(list.at(i), JsonPath(path, i), strict_ ? lo : INT32_MIN,
                   strict_ ? hi : INT32_MAX, out[i]);
    }
}

void DocumentReader::button(const Json& j, const std::string& path, int index,
                            ButtonAssignment& b) {
    // The first list names the keys that must be present, the second the ones that may be.
    if (!check_.object(j, path,
                       {"button", "function", "functionName", "label", "macroId", "keyWord",
                        "keyText", "actionWord", "path"},
                       {"labelBytes", "pathBytes"})) {
        return;
    }
    std::int32_t at = 0;
    // The index must equal the button's position. function is read only after that, and only
    // strict mode asks whether the code is known; a failed index fails the read anyway.
    if (check_.i32(j.at("button"), JsonPath(path, "button"), index, index, at) &&
        number(j, path, "function", INT32_MIN, INT32_MAX, b.function) && strict_ &&
        !KnownFunction(b.function)) {
        check_.fail(JsonPath(path, "function"),
                    std::to_string(b.function) + " is not a button function");
    }
    // Display strings are checked for type only, never compared with the codes.
    check_.anyString(j.at("functionName"), JsonPath(path, "functionName"));
    check_.anyString(j.at("keyText"), JsonPath(path, "keyText"));
    std::uint32_t macroId = 0;
    // Any 32-bit unsigned id passes, matching how ButtonJson writes it.
    if (check_.u32(j.at("macroId"), JsonPath(path, "macroId"), 0, UINT32_MAX, macroId)) {
        b.macroId = static_cast<std::int32_t>(macroId);
    }
    check_.hex32(j.at("keyWord"), JsonPath(path, "keyWord"), UINT32_MAX, b.keyWord);
    check_.hex32(j.at("actionWord"), JsonPath(path, "actionWord"), UINT32_MAX, b.actionWord);
    // label and path go through text(), so their optional Bytes keys are honoured.
    text(j, path, "label", b.label);
    text(j, path, "path", b.path);
}

// Reads every DPI value first, then checks that they agree with one another.
void DocumentReader::dpi(const Json& j, const std::string& path, ProfileData& p, int m) {
    if (!check_.object(j, path,
                       {"listMode", "topLevel", "levelOn", "xyIndependent", "presetsX", "presetsY",
                        "levelsX", "levelsY"})) {
        return;
    }
    number(j, path, "listMode", 0, 1, p.dpiListMode[m]);
    number(j, path, "topLevel", 0, kDpiLevels - 1, p.dpiTopLevel[m]);
    numbers(j.at("levelOn"), JsonPath(path, "levelOn"), 0, 1, p.dpiLevelOn[m], kDpiLevels);
    number(j, path, "xyIndependent", 0, 1, p.xyIndependent[m]);
    numbers(j.at("presetsX"), JsonPath(path, "presetsX"), 0, kDpiValueMax, p.dpiX[m],
            kDpiPresetSlots);
    numbers(j.at("presetsY"), JsonPath(path, "presetsY"), 0, kDpiValueMax, p.dpiY[m],
            kDpiPresetSlots);
    numbers(j.at("levelsX"), JsonPath(path, "levelsX"), 0, kDpiValueMax,
            p.dpiX[m] + kDpiLevelSlotFirst, kDpiLevelSlots);
    numbers(j.at("levelsY"), JsonPath(path, "levelsY"), 0, kDpiValueMax,
            p.dpiY[m] + kDpiLevelSlotFirst, kDpiLevelSlots);
    // The cross checks run only in strict mode and only when every value so far passed its range,
    // so they see 0/1 flags and in-range DPIs.
    if (!strict_ || !check_.ok()) {
        return;
    }
    // The preset slots hold preset values (or 0 where nothing was ever ticked).
    const std::pair<const char*, const std::int32_t*> presets[] = {{"presetsX", p.dpiX[m]},
                                                                   {"presetsY", p.dpiY[m]}};
    // A nonzero preset slot must hold one of kDpiPresets; 0 is an unticked slot. The first bad
    // slot ends the DPI checks with one message.
    for (const auto& [key, slots] : presets) {
        for (int s = 0; s < kDpiPresetSlots; ++s) {
            if (slots[s] != 0 && std::find(kDpiPresets.begin(), kDpiPresets.end(), slots[s]) ==
                                     kDpiPresets.end()) {
                check_.fail(JsonPath(JsonPath(path, key), static_cast<std::size_t>(s)),
                            std::to_string(slots[s]) + " is not a preset (" +
                                Choices(kDpiPresets) + ")");
                return;
            }
        }
    }
    const int top = p.dpiTopLevel[m];
    int on = 0;
    for (int l = 0; l < kDpiLevels; ++l) {
        on += p.dpiLevelOn[m][l];
    }
    // With levelOn limited to 0 or 1, on is the number of levels in use; it must be at least 1.
    if (on == 0) {
        check_.fail(JsonPath(path, "levelOn"), "at least one level must be on");
        return;
    }
    // In list mode, levels 1..top+1 are preset slots 0..top, so each must be filled in both X and
    // Y; top = 2 needs slots 0, 1 and 2.
    if (p.dpiListMode[m] == 1) {
        for (int l = 0; l <= top; ++l) {
            if (p.dpiX[m][l] == 0 || p.dpiY[m][l] == 0) {
                check_.fail(JsonPath(path, "topLevel"),
                            std::to_string(top) + " is above the ticked presets (presets" +
                                (p.dpiX[m][l] == 0 ? "X" : "Y") + " slot " + std::to_string(l) +
                                " is empty)");
                return;
            }
        }
    } else if (top != on - 1) {
        // In slider form, top must be one less than the levels switched on: levelOn [1, 1, 0, 1]
        // gives on = 3, so top must be 2.
        check_.fail(JsonPath(path, "topLevel"),
                    std::to_string(top) + " does not match the " + std::to_string(on) +
                        " level(s) switched on in levelOn (it must be " + std::to_string(on - 1) +
                        ")");
        return;
    }
    const std::pair<const char*, const std::int32_t*> levels[] = {
        {"levelsX", p.dpiX[m] + kDpiLevelSlotFirst}, {"levelsY", p.dpiY[m] + kDpiLevelSlotFirst}};
    // Only 0 is refused here, for a level in use; the upper bound was checked when the value was
    // read.
    for (int l = 0; l < kDpiLevels; ++l) {
        for (const auto& [key, values] : levels) {
            if (p.dpiLevelOn[m][l] != 0 && values[l] == 0) {
                check_.fail(JsonPath(JsonPath(path, key), static_cast<std::size_t>(l)),
                            "0 is out of range for a level in use (" +
                                std::to_string(kDpiValueMin) + " to " +
                                std::to_string(kDpiValueMax) + ")");
                return;
            }
        }
    }
}

void DocumentReader::mode(const Json& j, const std::string& path, ProfileData& p, int m) {
    if (!check_.object(
            j, path,
            {"mode", "name", "buttons", "dpi", "reportRate", "liftOff", "pointer", "lighting"})) {
        return;
    }
    std::int32_t index = 0;
    // index is scratch; the mode number must equal its position in "modes".
    check_.i32(j.at("mode"), JsonPath(path, "mode"), m, m, index);
    check_.anyString(j.at("name"), JsonPath(path, "name"));
    const std::string buttonsPath = JsonPath(path, "buttons");
    // A wrong button count skips all buttons of this mode; the array check has already failed the
    // read.
    if (check_.array(j.at("buttons"), buttonsPath, kButtonCount)) {
        for (int k = 0; k < kButtonCount; ++k) {
            button(j.at("buttons").at(k), JsonPath(buttonsPath, k), k, p.buttons[m][k]);
        }
    }
    dpi(j.at("dpi"), JsonPath(path, "dpi"), p, m);
    // Strict mode first bounds the value by the smallest and largest code, then requires one of
    // the codes themselves. In lax mode any integer passes.
    if (number(j, path, "reportRate", std::ranges::min(kReportRateCodes),
               std::ranges::max(kReportRateCodes), p.reportRate[m]) &&
        strict_ &&
        std::find(kReportRateCodes.begin(), kReportRateCodes.end(), p.reportRate[m]) ==
            kReportRateCodes.end()) {
        check_.fail(JsonPath(path, "reportRate"), std::to_string(p.reportRate[m]) +
                                                      " is not a report rate (" +
                                                      Choices(kReportRateCodes) + ")");
    }
    number(j, path, "liftOff", kLiftMin, kLiftMax, p.liftHeight[m]);
    const std::string pointerPath = JsonPath(path, "pointer");
    const Json& pointer = j.at("pointer");
    if (check_.object(pointer, pointerPath,
                      {"speed", "scrollLines", "enhancePrecision", "doubleClickSpeed"})) {
        number(pointer, pointerPath, "speed", kPointerSpeedMin, kPointerSpeedMax,
               p.pointerSpeed[m]);
        // The lower bound kScrollOneScreen admits the one-screen-at-a-time value below 0.
        number(pointer, pointerPath, "scrollLines", kScrollOneScreen, kLinesMax,
               p.scrollLines[m]);
        number(pointer, pointerPath, "enhancePrecision", 0, 1, p.enhancePrecision[m]);
        number(pointer, pointerPath, "doubleClickSpeed", kDoubleClickMin, kDoubleClickMax,
               p.doubleClickSpeed[m]);
    }
    const std::string lightPath = JsonPath(path, "lighting");
    const Json& light = j.at("lighting");
    // Without a valid lighting object the zones are not read; the read has already failed.
    if (!check_.object(light, lightPath, {"zoneSelected", "proximitySensing", "zones"})) {
        return;
    }
    number(light, lightPath, "zoneSelected", 0, kZoneCount - 1, p.ledZoneSel[m]);
    number(light, lightPath, "proximitySensing", 0, 1, p.proximitySensing[m]);
    const std::string zonesPath = JsonPath(lightPath, "zones");
    if (!check_.array(light.at("zones"), zonesPath, kZoneCount)) {
        return;
    }
    for (int z = 0; z < kZoneCount; ++z) {
        const Json& zone = light.at("zones").at(z);
        const std::string at = JsonPath(zonesPath, z);
        // A zone that is not an object ends the loop, leaving the later zones unread; the read
        // fails anyway.
        if (!check_.object(
                zone, at,
                {"zone", "effect", "effectName", "color", "swatch", "speed", "brightness"})) {
            return;
        }
        check_.i32(zone.at("zone"), JsonPath(at, "zone"), z, z, index);
        number(zone, at, "effect", 0, kLedEffectMax, p.ledEffect[z][m]);
        check_.anyString(zone.at("effectName"), JsonPath(at, "effectName"));
        // Strict mode keeps the top byte of the 0x00BBGGRR word at zero; lax mode takes any 32-bit
        // word.
        check_.hex32(zone.at("color"), JsonPath(at, "color"), strict_ ? kColourMax : UINT32_MAX,
                     p.ledColor[z][m]);
        number(zone, at, "swatch", 0, kLedSwatchCount - 1, p.ledSwatch[z][m]);
        number(zone, at, "speed", 0, kLedSpeedMax, p.ledSpeed[z][m]);
        number(zone, at, "brightness", 0, kLedBrightnessMax, p.ledBrightness[z][m]);
    }
}

void DocumentReader::slot(const Json& j, ProfileSlot& s) {
    // The slot is always looked for at "/slot", the top-level key read() passes in.
    const std::string path = "/slot";
    // Documents written before the program switch existed have neither autoSwitch nor autoPath.
    if (!check_.object(j, path, {"tag", "active", "name", "path", "buttonMacroIds"},
                       {"nameBytes", "pathBytes", "autoSwitch", "autoPath", "autoPathBytes"})) {
        return;
    }
    // The tag passes with any value, even in strict mode.
    number(j, path, "tag", INT32_MIN, INT32_MAX, s.tag);
    number(j, path, "active", 0, 1, s.active);
    text(j, path, "name", s.name);
    text(j, path, "path", s.path);
    // When absent, autoSwitch keeps the 0 from read(), which counts as off.
    if (j.contains("autoSwitch")) {
        number(j, path, "autoSwitch", strict_ ? 0 : INT32_MIN, strict_ ? 1 : INT32_MAX,
               s.autoSwitch);
    }
    // When absent, autoPath stays all zeros, which the slot reads as no program.
    if (j.contains("autoPath")) {
        text(j, path, "autoPath", s.autoPath);
    }
    const std::string idsPath = JsonPath(path, "buttonMacroIds");
    if (!check_.array(j.at("buttonMacroIds"), idsPath, kModeCount)) {
        return;
    }
    for (int m = 0; m < kModeCount; ++m) {
        const Json& row = j.at("buttonMacroIds").at(m);
        const std::string rowPath = JsonPath(idsPath, m);
        if (!check_.array(row, rowPath, kButtonCount)) {
            return;
        }
        for (int k = 0; k < kButtonCount; ++k) {
            std::uint32_t id = 0;
            // A failed id leaves that entry at 0; the failure is recorded and the read fails.
            if (check_.u32(row.at(k), JsonPath(rowPath, k), 0, UINT32_MAX, id)) {
                s.buttonMacroId[m][k] = static_cast<std::int32_t>(id);
            }
        }
    }
}

void DocumentReader::reserved(const Json& list, std::vector<std::uint8_t>& file) {
    const std::string path = "/reserved";
    // The array holds at most one entry per file byte.
    if (!check_.array(list, path, -1, file.size())) {
        return;
    }
    // The mask is built for the same size as the file, so a slot part is never marked as reserved.
    const std::vector<bool> mask = ReservedMask(file.size());
    // Stops at the first failed entry.
    for (std::size_t i = 0; i < list.size() && check_.ok(); ++i) {
        const Json& e = list.at(i);
        const std::string at = JsonPath(path, i);
        if (!check_.object(e, at, {"offset", "hex"})) {
            return;
        }
        std::uint32_t offset = 0;
        std::vector<std::uint8_t> bytes;
        // The offset must fall inside the file; the bytes after it are checked one by one below.
        if (!check_.u32(e.at("offset"), JsonPath(at, "offset"), 0,
                        static_cast<std::uint32_t>(file.size() - 1), offset) ||
            !check_.anyString(e.at("hex"), JsonPath(at, "hex"))) {
            return;
        }
        // An empty hex string is refused, like an odd digit count or a non-hex character.
        if (!FromHex(e.at("hex").get_ref<const std::string&>(), bytes) || bytes.empty()) {
            check_.fail(JsonPath(at, "hex"), "must be an even number of hexadecimal digits");
            return;
        }
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            const std::size_t where = offset + b;
            // Every byte must lie inside the file and be reserved, so an entry cannot override a
            // field. Entries that overlap simply overwrite one another, and the later one wins.
            if (where >= file.size() || !mask[where]) {
                check_.fail(at, "byte " + std::to_string(where) +
                                    " is not reserved; change the field that holds it instead");
                return;
            }
            file[where] = bytes[b];
        }
    }
}

// Builds the record from the document; on any failure, file ends up empty and problem holds the
// check's text.
bool DocumentReader::read(const Json& doc, std::vector<std::uint8_t>& file, std::string& problem) {
    // On the heap: the record is 132,832 bytes.
    auto p = std::make_unique<ProfileData>();
    ZeroRecord(*p);
    // The magic has no key in the document; every file this reader makes starts with it.
    p->magic = kProfileMagic;
    ProfileSlot s;
    ZeroRecord(s);
    bool withSlot = false;
    // The document must be an object with format, version and modes; slot and reserved are
    // optional.
    if (check_.object(doc, "", {"format", "version", "modes"}, {"slot", "reserved"})) {
        if (!doc.at("format").is_string() ||
            doc.at("format").get_ref<const std::string&>() != kProfileJsonFormat) {
            check_.fail("/format", "must be \"" + std::string(kProfileJsonFormat) + "\"");
        }
        std::int32_t version = 0;
        // Only the current version is taken, in both modes.
        check_.i32(doc.at("version"), "/version", kProfileJsonVersion, kProfileJsonVersion,
                   version);
        if (check_.array(doc.at("modes"), "/modes", kModeCount)) {
            for (int m = 0; m < kModeCount; ++m) {
                mode(doc.at("modes").at(m), JsonPath("/modes", m), *p, m);
            }
        }
        // A slot makes the file an export file; without one it is a bare profile.
        withSlot = doc.contains("slot");
        if (withSlot) {
            slot(doc.at("slot"), s);
        }
    }
    // The bytes are assembled only once every field passed. Reserved entries come last, so they
    // land on bytes that are zero until then.
    if (check_.ok()) {
        file.assign(withSlot ? kExportFileSize : kProfileSize, 0);
        std::memcpy(file.data(), p.get(), kProfileSize);
        if (withSlot) {
            std::memcpy(file.data() + kProfileSize, &s, kSlotSize);
        }
        if (doc.contains("reserved")) {
            reserved(doc.at("reserved"), file);
        }
    }
    // This catches failures of the reserved entries as well as the earlier ones, and leaves no
    // partial file behind.
    if (!check_.ok()) {
        problem = check_.problem();
        file.clear();
        return false;
    }
    return true;
}

}  // namespace

// Turns file bytes into document text; notes, when given, receives what the strict reader would
// refuse, while the export itself still succeeds.
bool ProfileJsonForm(std::span<const std::uint8_t> file, std::string& json, std::string& problem,
                     std::string* notes) {
    // Sizes accepted are exactly kExportFileSize or anything up to kProfileSize; a 100-byte file
    // passes, a 133,000-byte one is refused.
    const bool withSlot = file.size() == kExportFileSize;
    if (!withSlot && file.size() > kProfileSize) {
        problem = "the file holds " + std::to_string(file.size()) +
                  " bytes: a profile file holds " + std::to_string(kProfileSize) +
                  " and an export file " + std::to_string(kExportFileSize);
        return false;
    }
    auto p = std::make_unique<ProfileData>();
    // A short file is zero-padded to a full record.
    FillRecord(*p, file.first(std::min(file.size(), kProfileSize)));
    // Fewer than 4 bytes cannot hold the magic; such a file fails even if its bytes happen to
    // match.
    if (file.size() < sizeof(std::uint32_t) || p->magic != kProfileMagic) {
        problem = "not a Q350 profile (it does not start with the profile magic " +
                  HexWord(kProfileMagic) + ")";
        return false;
    }
    ProfileSlot s;
    ZeroRecord(s);
    if (withSlot) {
        FillRecord(s, file.subspan(kProfileSize));
    }

    Json doc = Json::object();
    doc["format"] = std::string(kProfileJsonFormat);
    doc["version"] = kProfileJsonVersion;
    Json modes = Json::array();
    for (int m = 0; m < kModeCount; ++m) {
        modes.push_back(ModeJson(*p, m));
    }
    doc["modes"] = std::move(modes);
    if (withSlot) {
        doc["slot"] = SlotJson(s);
    }

    // The file as the readable fields give it back; the reserved bytes that differ are added.
    std::vector<std::uint8_t> original(withSlot ? kExportFileSize : kProfileSize, 0);
    std::copy(file.begin(), file.end(), original.begin());
    std::vector<std::uint8_t> rebuilt;
    // The first lax read has no reserved entries, so rebuilt holds zeros in every reserved byte.
    if (!DocumentReader(false).read(doc, rebuilt, problem) || rebuilt.size() != original.size()) {
        problem = "internal: the profile's own document does not read back (" + problem + ")";
        return false;
    }
    const std::vector<bool> mask = ReservedMask(original.size());
    Json reserved = Json::array();
    for (std::size_t i = 0; i < original.size();) {
        if (original[i] == rebuilt[i]) {
            ++i;
            continue;
        }
        // A difference outside the reserved bytes would mean a field does not survive the
        // document, and the export is refused.
        if (!mask[i]) {
            problem = "internal: byte " + std::to_string(i) + " of a field does not read back";
            return false;
        }
        // One entry per stretch of differing reserved bytes; short equal gaps are taken along.
        std::size_t end = i + 1;
        // The scan ends at a non-reserved byte, after 16 equal bytes in a row, or at 4096 bytes.
        // With differences at 100 and 105, the scan runs on to 121 before the gap reaches 16.
        for (std::size_t gap = 0;
             end < original.size() && mask[end] && gap < 16 && end - i < kHexBytesPerEntry; ++end) {
            gap = original[end] == rebuilt[end] ? gap + 1 : 0;
        }
        // The trailing equal bytes are trimmed; in the example, end drops back to 106, giving one
        // entry of 6 bytes at offset 100. The trim never passes i, whose byte differs.
        while (original[end - 1] == rebuilt[end - 1]) {
            --end;
        }
        reserved.push_back(Json::object({{"offset", i}, {"hex", Hex(&original[i], end - i)}}));
        i = end;
    }
    if (!reserved.empty()) {
        doc["reserved"] = std::move(reserved);
    }
    // The second read includes the reserved entries and must match original in every byte.
    if (!DocumentReader(false).read(doc, rebuilt, problem) || rebuilt != original) {
        problem = "internal: the document does not give the file back byte for byte";
        return false;
    }
    if (notes) {
        std::vector<std::uint8_t> unused;
        notes->clear();
        // A strict read of the same document; notes is cleared first and is set only when the
        // strict read fails.
        DocumentReader(true).read(doc, unused, *notes);
    }
    json = JsonText(doc);
    return true;
}

// Parses the text strictly and reads it with the strict reader, so only values the program uses
// get into the file.
bool ReadProfileJson(std::string_view text, std::vector<std::uint8_t>& file, std::string& problem) {
    Json doc;
    if (!ParseStrictJson(text, doc, problem)) {
        return false;
    }
    return DocumentReader(true).read(doc, file, problem);
}

}  // namespace q350
