/*
 * Reads and writes replays as JSON. LoadReplay takes a file's text to ParseReplay, which checks
 * the top level, hands each array element to ReadEvent and gives out a replay only if no problem
 * was found. Reader does the typed member lookups for both and gathers problems in one list, so a
 * single pass can report many of them. In the other direction SaveReplay writes what ReplayToJson
 * builds from EventToJson. The two directions share their member names, so a change to the format
 * has to be made in both.
 */
#include "engine/input/Replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

// g++ 12 warns falsely about std::optional<double> values read only after has_value().
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace engine {

namespace {

using nlohmann::json;

// Collects problems with their JSON paths while one event or the top level is read.
class Reader {
public:
    Reader(std::string_view source, std::vector<std::string>& errors) : _source(source), _errors(errors) {}

    // Gives lines such as "run.json: $.events[3].x: too large".
    void Error(const std::string& path, const std::string& what) {
        _errors.push_back(fmt::format("{}: {}: {}", _source, path, what));
    }
    bool failed() const { return !_errors.empty(); }

    // The member as a finite number, or an error (when required) and none.
    std::optional<double> Number(const json& obj, const char* name, const std::string& path,
                                 bool required = true) {
        auto it = obj.find(name);
        // An optional member may be absent without an error, but one that is present and wrong is
        // still reported.
        if (it == obj.end()) {
            if (required) Error(path, fmt::format("missing \"{}\"", name));
            return std::nullopt;
        }
        // The type is tested first because get throws on a string.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Error(path + "." + name, "not a number");
            return std::nullopt;
        }
        return it->get<double>();
    }
    // Strict: 1 or "true" in quotes is refused.
    std::optional<bool> Bool(const json& obj, const char* name, const std::string& path) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            Error(path, fmt::format("missing \"{}\"", name));
            return std::nullopt;
        }
        if (!it->is_boolean()) {
            Error(path + "." + name, "not true or false");
            return std::nullopt;
        }
        return it->get<bool>();
    }
    std::optional<std::string> String(const json& obj, const char* name, const std::string& path) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            Error(path, fmt::format("missing \"{}\"", name));
            return std::nullopt;
        }
        if (!it->is_string()) {
            Error(path + "." + name, "not a string");
            return std::nullopt;
        }
        return it->get<std::string>();
    }
    // Reports members other than `allowed` (and "comment").
    void OnlyMembers(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
        // Reporting unknown names catches a misspelled member that would otherwise be ignored.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (it.key() == "comment") continue;
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) Error(path, fmt::format("unknown member \"{}\"", it.key()));
        }
    }
    // The member as a number a float holds (positions and scrolls are floats): a larger one would
    // become infinite and could not be written back.
    std::optional<float> Float(const json& obj, const char* name, const std::string& path) {
        auto v = Number(obj, name, path);
        // Compared as a double, before the cast: 1e39 is a valid double but lies above the float
        // limit of about 3.4e38.
        if (v && std::fabs(*v) > std::numeric_limits<float>::max()) {
            Error(path + "." + name, "too large");
            return std::nullopt;
        }
        return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
    }
    std::optional<glm::vec2> Position(const json& obj, const std::string& path) {
        // Both are read before either is tested, so a bad x does not hide a bad y.
        auto x = Float(obj, "x", path);
        auto y = Float(obj, "y", path);
        if (!x || !y) return std::nullopt;
        return glm::vec2(*x, *y);
    }

private:
    // A view and a reference: the source name and the error list must outlive the reader.
    std::string_view _source;
    std::vector<std::string>& _errors;
};

// The member that names the kind also holds its main value. Each entry needs its own branch in
// ReadEvent, where the last else takes whatever is left as quit.
constexpr const char* kKinds[] = {"key",  "axis",  "mouse", "scroll", "pointer",
                                  "text", "focus", "pause", "quit"};

// Goes on after a problem where it can, so one event may report several. A returned event is not
// proof of success: some problems are only recorded, and ParseReplay compares the error count to
// catch them.
std::optional<InputEvent> ReadEvent(Reader& r, const json& e, const std::string& path) {
    if (!e.is_object()) {
        r.Error(path, "not an object");
        return std::nullopt;
    }
    std::string kind;
    int kinds = 0;
    for (const char* k : kKinds)
        if (e.contains(k)) {
            // Keeps the first kind found while counting them all: an event with both "key" and
            // "quit" counts 2 and is refused below.
            if (kinds++ == 0) kind = k;
        }
    if (kinds != 1) {
        r.Error(path, kinds == 0
                          ? "no event kind (key, axis, mouse, scroll, pointer, text, focus, pause or quit)"
                          : "more than one event kind");
        return std::nullopt;
    }
    std::optional<double> t = r.Number(e, "t", path);
    if (t && *t < 0) {
        r.Error(path + ".t", "negative time");
        // With no time the branches below still check their own members, then return none.
        t.reset();
    }
    InputEvent ev;
    ev.t = t.value_or(0.0);
    const std::string kindPath = path + "." + kind;

    if (kind == "key") {
        r.OnlyMembers(e, path, {"t", "key", "down"});
        auto name = r.String(e, "key", path);
        auto down = r.Bool(e, "down", path);
        std::optional<KeyCode> key;
        // The lookup runs only if the name was read, so a missing name is reported once, not
        // twice.
        if (name && !(key = KeyCodeFromName(*name)))
            r.Error(kindPath, fmt::format("unknown key \"{}\"", *name));
        if (!t || !key || !down) return std::nullopt;
        ev = InputEvent::MakeKey(*t, *key, *down);
    } else if (kind == "axis") {
        r.OnlyMembers(e, path, {"t", "axis", "value"});
        auto name = r.String(e, "axis", path);
        auto value = r.Number(e, "value", path);
        std::optional<InputAxis> axis;
        if (name && !(axis = InputAxisFromName(*name)))
            r.Error(kindPath, fmt::format("unknown axis \"{}\" (\"Horizontal\" or \"Vertical\")", *name));
        // A file value such as 1.5 is an error here, although InputState would clamp a live one.
        if (value && std::fabs(*value) > 1.0) {
            r.Error(path + ".value", "outside -1..1");
            value.reset();
        }
        if (!t || !axis || !value) return std::nullopt;
        ev = InputEvent::MakeAxis(*t, *axis, static_cast<float>(*value));
    } else if (kind == "mouse") {
        // The allowed members depend on this value: "button" belongs to down and up but is unknown
        // for move.
        auto what = r.String(e, "mouse", path);
        if (what && *what == "move") {
            r.OnlyMembers(e, path, {"t", "mouse", "x", "y"});
            auto pos = r.Position(e, path);
            if (!t || !pos) return std::nullopt;
            ev = InputEvent::MakeMouseMove(*t, *pos);
        } else if (what && (*what == "down" || *what == "up")) {
            r.OnlyMembers(e, path, {"t", "mouse", "button", "x", "y"});
            auto pos = r.Position(e, path);
            // Without a "button" the left one is meant. A value that is not a number also becomes
            // 0 here, but Number has recorded the error and ParseReplay drops the event.
            auto button = r.Number(e, "button", path, false).value_or(0.0);
            // Tested as a double before the cast to int, so 1.5 is refused rather than cut to 1.
            bool buttonOk = button == std::floor(button) && button >= 0 && button <= 2;
            if (!buttonOk) r.Error(path + ".button", "not 0, 1 or 2");
            if (!t || !pos || !buttonOk) return std::nullopt;
            ev = InputEvent::MakeMouseButton(*t, static_cast<int>(button), *what == "down", *pos);
        } else {
            // If the value was missing or not a string, String has already reported it.
            if (what) r.Error(kindPath, fmt::format("\"{}\" is not down, up or move", *what));
            return std::nullopt;
        }
    } else if (kind == "scroll") {
        r.OnlyMembers(e, path, {"t", "scroll"});
        // Indexing a const object requires the key to exist, which the search for the kind has
        // shown.
        const json& s = e["scroll"];
        auto fitsFloat = [](const json& v) {
            return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
        };
        // The size is checked before the elements are touched.
        bool ok = s.is_array() && s.size() == 2 && fitsFloat(s[0]) && fitsFloat(s[1]);
        if (!ok) r.Error(kindPath, "not [x, y]");
        if (!t || !ok) return std::nullopt;
        ev = InputEvent::MakeScroll(*t, glm::vec2(s[0].get<float>(), s[1].get<float>()));
    } else if (kind == "pointer") {
        r.OnlyMembers(e, path, {"t", "pointer", "id", "x", "y"});
        auto what = r.String(e, "pointer", path);
        std::optional<PointerEventType> type;
        if (what && !(type = PointerEventTypeFromName(*what)))
            r.Error(kindPath, fmt::format("\"{}\" is not down, move, up or cancel", *what));
        auto id = r.Number(e, "id", path);
        // The range is checked before the cast to int. Negative ids are refused, as OnFinger
        // ignores them anyway.
        if (id && (*id != std::floor(*id) || *id < 0 || *id > 1000)) {
            r.Error(path + ".id", "not a whole number from 0 to 1000");
            id.reset();
        }
        auto pos = r.Position(e, path);
        if (!t || !type || !id || !pos) return std::nullopt;
        ev = InputEvent::MakePointer(*t, *type, static_cast<int>(*id), *pos);
    } else if (kind == "text") {
        r.OnlyMembers(e, path, {"t", "text"});
        auto text = r.String(e, "text", path);
        if (!t || !text) return std::nullopt;
        ev = InputEvent::MakeText(*t, *text);
    } else if (kind == "focus" || kind == "pause") {
        r.OnlyMembers(e, path, {"t", kind.c_str()});
        auto flag = r.Bool(e, kind.c_str(), path);
        if (!t || !flag) return std::nullopt;
        ev = kind == "focus" ? InputEvent::MakeFocus(*t, *flag) : InputEvent::MakePause(*t, *flag);
    } else {  // quit
        r.OnlyMembers(e, path, {"t", "quit"});
        // A false "quit" records an error but still yields an event below, which ParseReplay then
        // leaves out.
        if (!e["quit"].is_boolean() || !e["quit"].get<bool>()) r.Error(kindPath, "not true");
        if (!t) return std::nullopt;
        ev = InputEvent::MakeQuit(*t);
    }
    return ev;
}

// A float as the double of its shortest decimal form, so files say 540.5 and 0.016666668 rather than
// the float's full binary expansion; it reads back as the same float.
double Tidy(float f) {
    // The shortest text that reads back as the same float: 0.1f gives "0.1", while widening it
    // directly gives about 0.10000000149.
    std::string text = fmt::format("{}", f);
    // Starts as the plain widened value, which from_chars leaves in place if it cannot parse the
    // text.
    double d = f;
    std::from_chars(text.data(), text.data() + text.size(), d);  // locale-free, unlike stod
    return d;
}

// Writes just the members ReadEvent allows for the kind, as it refuses others. The ordered type
// keeps them in the order they are added, with the time first.
nlohmann::ordered_json EventToJson(const InputEvent& e) {
    nlohmann::ordered_json j;
    j["t"] = e.t;
    switch (e.kind) {
        case InputEventKind::Key:
            j["key"] = std::string(KeyCodeName(e.key));
            j["down"] = e.down;
            break;
        case InputEventKind::Axis:
            j["axis"] = std::string(InputAxisName(e.axis));
            j["value"] = Tidy(e.value);
            break;
        case InputEventKind::MouseButton:
            j["mouse"] = e.down ? "down" : "up";
            j["button"] = e.id;
            j["x"] = Tidy(e.position.x);
            j["y"] = Tidy(e.position.y);
            break;
        case InputEventKind::MouseMove:
            j["mouse"] = "move";
            j["x"] = Tidy(e.position.x);
            j["y"] = Tidy(e.position.y);
            break;
        case InputEventKind::Scroll:
            // Two numbers in braces make a JSON array, the [x, y] form ReadEvent expects.
            j["scroll"] = {Tidy(e.position.x), Tidy(e.position.y)};
            break;
        case InputEventKind::Pointer:
            j["pointer"] = std::string(PointerEventTypeName(e.pointer));
            j["id"] = e.id;
            j["x"] = Tidy(e.position.x);
            j["y"] = Tidy(e.position.y);
            break;
        case InputEventKind::Text:
            j["text"] = e.text;
            break;
        case InputEventKind::Focus:
            j["focus"] = e.flag;
            break;
        case InputEventKind::Pause:
            j["pause"] = e.flag;
            break;
        case InputEventKind::Quit:
            // Written as true because ReadEvent accepts no other value.
            j["quit"] = true;
            break;
    }
    return j;
}

}  // namespace

// Appends its problems to the caller's errors and leaves out untouched on failure.
bool ParseReplay(std::string_view text, std::string_view sourceName, Replay& out,
                 std::vector<std::string>& errors) {
    // The caller's list may already hold entries, so success means that it has not grown.
    std::size_t errorsBefore = errors.size();
    std::vector<std::string> found;
    Reader r(sourceName, found);
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Without a parsed document there is nothing more to check, so this returns at once.
        r.Error("$", fmt::format("not valid JSON (at byte {})", e.byte));
        errors.insert(errors.end(), found.begin(), found.end());
        return false;
    } catch (const json::out_of_range&) {  // a number too large for a double, such as 1e999
        r.Error("$", "not valid JSON (a number out of range)");
        errors.insert(errors.end(), found.begin(), found.end());
        return false;
    }
    if (!doc.is_object()) {
        r.Error("$", "not a JSON object");
        errors.insert(errors.end(), found.begin(), found.end());
        return false;
    }
    Replay replay;
    r.OnlyMembers(doc, "$", {"version", "frameSeconds", "events"});
    auto version = r.Number(doc, "version", "$");
    // Reading goes on after a wrong version, so the events' problems are reported too.
    if (version && *version != 1) r.Error("$.version", fmt::format("version {} is not 1", *version));
    // When absent, the length keeps the default of a new Replay. A negative one is raised to 0 by
    // max and refused, and 1e-50 is refused because it becomes 0 as a float.
    if (auto frame = r.Number(doc, "frameSeconds", "$", false)) {
        // Checked as the float it is kept in: a tiny length would round to 0.
        if (*frame > 1 || static_cast<float>(std::max(*frame, 0.0)) <= 0)
            r.Error("$.frameSeconds", "not within (0, 1] seconds");
        else
            replay.frameSeconds = static_cast<float>(*frame);
    }
    auto events = doc.find("events");
    if (events == doc.end()) {
        r.Error("$", "missing \"events\"");
    } else if (!events->is_array()) {
        r.Error("$.events", "not an array");
    } else {
        replay.events.reserve(events->size());
        for (std::size_t i = 0; i < events->size(); ++i) {
            // An event is kept only if reading it added no error, whatever ReadEvent returned.
            std::size_t before = found.size();
            auto ev = ReadEvent(r, (*events)[i], fmt::format("$.events[{}]", i));
            if (ev && found.size() == before) replay.events.push_back(std::move(*ev));
        }
    }
    errors.insert(errors.end(), found.begin(), found.end());
    if (errors.size() != errorsBefore) return false;
    // Reached only when the whole document was accepted, so a caller never gets half a replay.
    out = std::move(replay);
    return true;
}

bool LoadReplay(const std::filesystem::path& path, Replay& out) {
    // The overloads with an error code do not throw; a failed query reads as false and ends in the
    // message below it.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::ErrorF("input", "{}: no such replay file", path.string());
        return false;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::ErrorF("input", "{}: not a replay file (a folder or a device)", path.string());
        return false;
    }
    std::string text;
    if (!ReadTextFile(path, text)) {
        Log::ErrorF("input", "{}: cannot read the replay file", path.string());
        return false;
    }
    std::vector<std::string> errors;
    // The temporary path string lives until the call returns, long enough for the view of it that
    // Reader keeps.
    if (ParseReplay(text, path.string(), out, errors)) return true;
    // Logs each problem, not just the first.
    for (const std::string& e : errors) Log::Error("input", e);
    return false;
}

std::string ReplayToJson(const Replay& replay) {
    // Used only to format the two header values as JSON; the text around them is put together by
    // hand.
    nlohmann::ordered_json head;
    head["version"] = replay.version;
    head["frameSeconds"] = Tidy(replay.frameSeconds);
    // One event per line keeps a recording readable and its diffs small.
    std::string out = "{\"version\": " + head["version"].dump() +
                      ", \"frameSeconds\": " + head["frameSeconds"].dump() + ", \"events\": [";
    for (std::size_t i = 0; i < replay.events.size(); ++i) {
        // The separator goes before each event, so no comma follows the last one.
        out += i == 0 ? "\n  " : ",\n  ";
        // dump without an indent stays on one line, since line breaks inside typed text are
        // escaped.
        out += EventToJson(replay.events[i]).dump();
    }
    // With no events the array closes on the header's line, as "events": [].
    out += replay.events.empty() ? "]}\n" : "\n]}\n";
    return out;
}

bool SaveReplay(const std::filesystem::path& path, const Replay& replay) {
    // The whole text is built in memory before the write begins.
    if (WriteFileAtomically(path, ReplayToJson(replay))) return true;
    Log::ErrorF("input", "{}: the replay could not be written", path.string());
    return false;
}

}  // namespace engine
