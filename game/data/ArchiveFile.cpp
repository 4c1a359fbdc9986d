/*
 * Turns the three archive maps into JSON text and back. Format sorts each map and writes it as an
 * array of name and value pairs. Merge parses the whole text first, then hands each array to
 * MergeArray, which picks the ReadName and ReadValue overloads by the map's types and skips
 * elements that do not fit.
 */
#include "game/data/ArchiveFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

namespace game::ArchiveFile {

namespace {

constexpr const char* kTag = "GameArchive";

// Insertion-ordered, so the members come out as the file format lists them.
using ordered = nlohmann::ordered_json;
using nlohmann::json;

template <class K, class V>
std::vector<std::pair<K, V>> Sorted(const std::unordered_map<K, V>& map) {
    // An unordered_map has no stable order, so the entries are copied and sorted by key; keys are
    // unique, so ties cannot occur.
    std::vector<std::pair<K, V>> entries(map.begin(), map.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

template <class K, class V>
ordered Elements(const std::unordered_map<K, V>& map) {
    ordered array = ordered::array();
    for (const auto& [name, value] : Sorted(map)) {
        ordered element = ordered::object();
        element["name"] = name;
        element["value"] = value;
        array.push_back(std::move(element));
    }
    return array;
}

bool ReadInt(const json& v, int& out) {
    // The parser stores non-negative integers as unsigned, so they are checked against the int
    // maximum before the cast: 2147483648 is refused instead of wrapping to a negative number.
    // Negative integers take the signed path below, and 1.0 is refused as a floating-point number.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(v.get<std::uint64_t>());
        return true;
    }
    if (!v.is_number_integer()) return false;
    long long n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = int(n);
    return true;
}

bool ReadName(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
bool ReadName(const json& v, int& out) {
    return ReadInt(v, out);
}

bool ReadValue(const json& v, int& out) {
    return ReadInt(v, out);
}
bool ReadValue(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool ReadValue(const json& v, std::uint64_t& out) {
    // Any JSON integer from 0 to 2^64 - 1; a negative one is no mask.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0)) return false;
    out = v.get<std::uint64_t>();
    return true;
}

std::string Shown(const json& element) {
    std::string s = element.dump();
    // Keeps a log line short: text over 80 bytes becomes its first 77 and three dots.
    return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

template <class K, class V>
void MergeArray(const json& root, const char* member, const char* nameKind, const char* valueKind,
                std::unordered_map<K, V>& map) {
    auto it = root.find(member);
    // An absent or non-array member leaves its map as it was.
    if (it == root.end() || !it->is_array()) return;
    std::size_t index = 0;
    for (const json& element : *it) {
        auto skip = [&](const std::string& why) {
            engine::Log::WarningF(kTag, "skipping \"{}\" element {} ({}): {}", member, index, Shown(element),
                                  why);
        };
        // Fresh for each element, so a failed read cannot carry over values from the one before.
        K name{};
        V value{};
        if (!element.is_object()) {
            skip("not an object");
        } else if (!element.contains("name") || !ReadName(element["name"], name)) {
            skip(std::string("\"name\" is missing or not ") + nameKind);
        } else if (!element.contains("value") || !ReadValue(element["value"], value)) {
            skip(std::string("\"value\" is missing or not ") + valueKind);
        } else {
            // A later element with the same name wins, over both the existing entry and earlier
            // elements of the array.
            map.insert_or_assign(std::move(name), value);
        }
        // Skipped elements count too, so the index in a warning is the position in the file's
        // array.
        ++index;
    }
}

}  // namespace

std::string Format(const std::unordered_map<std::string, int>& story,
                   const std::unordered_map<int, bool>& stage,
                   const std::unordered_map<int, std::uint64_t>& article) {
    ordered root = ordered::object();
    root["story"] = Elements(story);
    root["stage"] = Elements(stage);
    root["article"] = Elements(article);
    // Story names are the designers' own: keep the text valid even if one is not UTF-8.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Merge(std::string_view text, ArchiveMaps& maps) {
    json root;
    try {
        // Parsing finishes before any map is touched, so malformed text leaves maps unchanged.
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // malformed, or a number too large for a double
        // Rethrown as a standard type, so callers need not know the JSON library.
        throw std::runtime_error(e.what());
    }
    if (!root.is_object()) return;
    MergeArray(root, "story", "a text", "an integer", maps.story);
    MergeArray(root, "stage", "an integer", "true or false", maps.stage);
    MergeArray(root, "article", "an integer", "an unsigned 64-bit integer", maps.article);
}

}  // namespace game::ArchiveFile
