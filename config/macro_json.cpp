/*
 * Writes a MacroDraft as JSON and reads it back. The writer turns each event word into a
 * one-member object named by its type and holding its 24-bit value. The reader parses strictly,
 * checks every field through one JsonCheck tagged with JSON paths, and fills a local draft. Only
 * then does it hand the draft to AcceptMacroDraft, so the caller's draft changes only when the
 * whole document passes.
 */
#include "config/macro_json.h"

#include "base/utf.h"
#include "config/strict_json.h"

namespace q350 {

std::string MacroJsonForm(const MacroDraft& d) {
    Json events = Json::array();
    for (const std::uint32_t e : d.events) {
        const std::uint32_t type = MacroEventType(e);
        // Any type other than key pressed or key released is written as "pause".
        const char* kind = type == kMacroKeyDown ? "down" : type == kMacroKeyUp ? "up" : "pause";
        events.push_back(Json::object({{kind, MacroEventValue(e)}}));
    }
    Json doc = Json::object();
    doc["id"] = d.id;
    doc["name"] = Utf16ToUtf8(d.name);
    doc["repeat"] = d.repeat;
    doc["events"] = std::move(events);
    return JsonText(doc);
}

bool ReadMacroJson(std::string_view text, MacroDraft& draft, std::string& problem) {
    Json parsed;
    if (!ParseStrictJson(text, parsed, problem)) {
        return false;
    }
    const Json& doc = parsed;
    JsonCheck check;
    MacroDraft d;
    if (check.object(doc, "", {"id", "name", "repeat", "events"})) {
        check.u32(doc.at("id"), "/id", 1, 0xFFFFFFFFu, d.id);
        if (check.text(doc.at("name"), "/name", kMacroNameChars, d.name)) {
            if (const std::string p = MacroNameProblem(d.name); !p.empty()) {
                check.fail("/name", p);
            }
        }
        check.u32(doc.at("repeat"), "/repeat", 1, 0xFFFF, d.repeat);
        check.array(doc.at("events"), "/events", -1, kMacroMaxEvents);
    }
    bool keySeen = false;
    // check.ok() is tested first, so doc.at("events") is never reached when the top-level object
    // failed. The loop also stops at the first event that fails.
    for (std::size_t i = 0; check.ok() && i < doc.at("events").size(); ++i) {
        const Json& e = doc.at("events").at(i);
        const std::string at = JsonPath("/events", i);
        if (!check.object(e, at, {}, {"down", "up", "pause"})) {
            break;
        }
        // The object check lets only these three names through; this test demands exactly one of
        // them, so {"down": 65, "pause": 30} is refused.
        if (e.size() != 1) {
            check.fail(at, "an event holds exactly one of \"down\", \"up\" or \"pause\"");
            break;
        }
        const std::string& kind = e.begin().key();
        const Json& value = e.begin().value();
        std::uint32_t v = 0;
        if (kind == "pause") {
            // keySeen turns true only after a key, so a pause as the first event fails at its own
            // path.
            if (check.u32(value, JsonPath(at, kind), 0, kMacroPauseMaxMs, v) && !keySeen) {
                check.fail(JsonPath(at, kind), "a pause before the first key has no key to follow");
            }
            d.events.push_back(MacroEvent(kMacroPause, v));
        } else if (check.u32(value, JsonPath(at, kind), 0, 0xFFFFFFFFu, v)) {
            if (const std::string p = MacroKeyProblem(v); !p.empty()) {
                check.fail(JsonPath(at, kind), p);
            }
            keySeen = true;
            d.events.push_back(MacroEvent(kind == "down" ? kMacroKeyDown : kMacroKeyUp, v));
        }
    }
    if (!check.ok()) {
        problem = check.problem();
        return false;
    }
    return AcceptMacroDraft(std::move(d), draft, problem);
}

}  // namespace q350
