/*
 * Keeps one table of texts per language and answers text ids from the current one. Loading files
 * each row's columns into the tables and then selects the stored or system language; until then
 * there is no current table and lookups give an empty text. Switches go through ChangeLanguage,
 * which settles on a language, sets the current table and then tells the listeners. An explicit
 * choice made through Language is also written to the stored settings.
 */
#include "game/data/LanguageManager.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "game/data/SystemLanguage.h"

namespace game {

namespace {

constexpr const char* kTag = "LanguageManager";
constexpr const char* kNoBreakSpace = "\xC2\xA0";  // U+00A0 in UTF-8

// "ID" as its text, parsed as a decimal integer (surrounding blanks and a sign allowed); 0 when
// it does not parse.
int ParseId(const nlohmann::ordered_json& id) {
    // Unsigned is tested first because is_number_integer also holds for unsigned values, and one
    // above the long long range would not survive that branch. An id too large for an int gives 0,
    // for example 4294967296.
    if (id.is_number_unsigned()) {
        unsigned long long u = id.get<unsigned long long>();
        return u > unsigned(INT32_MAX) ? 0 : int(u);
    }
    if (id.is_number_integer()) {
        long long v = id.get<long long>();
        return (v < INT32_MIN || v > INT32_MAX) ? 0 : int(v);
    }
    if (!id.is_string()) return 0;
    const std::string& s = id.get_ref<const std::string&>();
    std::size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    // from_chars accepts a minus sign but no plus, so the plus is skipped by hand: " +11000 "
    // gives 11000, while "12a" stops before the end and gives 0.
    if (begin < end && s[begin] == '+') ++begin;
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data() + begin, s.data() + end, value);
    if (ec != std::errc() || ptr != s.data() + end || begin == end) return 0;
    return value;
}

// A cell that is not a string becomes its JSON text: the number 12 gives "12".
std::string TextOf(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Going byte by byte works for UTF-8, since the space byte never occurs inside a longer character.
// Each space grows from one byte to two.
std::string WithNoBreakSpaces(std::string text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == ' ')
            out += kNoBreakSpace;
        else
            out += c;
    }
    return out;
}

}  // namespace

LanguageManager::LanguageManager() {
    currentLanguageType = StoredOrSystemLanguage();
    preLanaguageType = currentLanguageType;
}

LanguageType LanguageManager::StoredOrSystemLanguage() {
    return static_cast<LanguageType>(
        engine::StoredSettings::GetInt(kStoredKey, static_cast<int>(SystemLanguage())));
}

void LanguageManager::Load(const nlohmann::ordered_json& json) {
    if (!json.is_array()) {
        engine::Log::WarningF(kTag, "the language file is not an array of rows but {}", json.type_name());
    } else {
        std::set<std::string> unknownColumns;
        for (const nlohmann::ordered_json& row : json) {
            // A row without an id, or that is no object, names nothing: skipped.
            if (!row.is_object() || !row.contains("ID")) continue;
            int id = ParseId(row["ID"]);
            for (const auto& [member, value] : row.items()) {
                if (member == "ID" || member == "Define") continue;
                std::optional<LanguageType> type = ParseLanguageType(member);
                if (!type) {
                    // Ignored rather than filed under the first language, where it would show up in
                    // the language list; said once per name so that a misspelt column is found.
                    if (unknownColumns.insert(member).second)
                        engine::Log::WarningF(kTag, "ignoring the column \"{}\": it names no language",
                                              member);
                    continue;
                }
                if (value.is_null()) continue;
                // ChangeLanguage folds Chinese in the same way; the two must agree, or the table
                // filed here would not be found.
                if (*type == LanguageType::Chinese) type = LanguageType::ChineseSimplified;
                game::Language* table = nullptr;
                for (auto& [t, l] : languages)
                    if (t == *type) table = &l;
                // Tables stand in the order their columns are first met, and the language lists
                // follow that order.
                if (!table) table = &languages.emplace_back(*type, game::Language{}).second;
                std::string text = TextOf(value);
                // Chinese has no spaces between words: a space there is meant to hold its place,
                // never to break the line.
                if (*type == LanguageType::ChineseSimplified || *type == LanguageType::ChineseTraditional)
                    text = WithNoBreakSpaces(std::move(text));
                // A later row with the same id replaces the text.
                table->language.insert_or_assign(id, std::move(text));
            }
        }
    }
    // Reached for a file that is no array too. The choice is read afresh, so a language given up
    // earlier for want of a table is taken once its table exists.
    ChangeLanguage(StoredOrSystemLanguage());
}

void LanguageManager::ChangeLanguage(LanguageType value) {
    if (value == LanguageType::Chinese) value = LanguageType::ChineseSimplified;
    // English may have no table either; currentLanguage is then null and lookups give an empty
    // text.
    if (!FindLanguage(value)) value = LanguageType::English;
    // The first table to become current is news as well: texts shown before the file was read
    // take their words now.
    bool first = currentLanguage == nullptr;
    currentLanguageType = value;
    currentLanguage = FindLanguage(value);
    if (currentLanguageType != preLanaguageType || (first && currentLanguage)) {
        // The tokens are copied first, so a listener added during the calls is not called in this
        // round.
        std::vector<int> tokens;
        for (const Listener& l : onLanguageChange) tokens.push_back(l.token);
        for (int token : tokens) {
            // Looked up again each time: a listener may have removed another one.
            for (const Listener& l : onLanguageChange) {
                if (l.token != token) continue;
                std::function<void()> callback = l.callback;  // the list may change inside the call
                callback();
                // The call may have changed the list, so the loop must not advance its iterator
                // afterwards.
                break;
            }
        }
    }
    preLanaguageType = currentLanguageType;
}

void LanguageManager::Language(LanguageType value) {
    ChangeLanguage(value);
    // Stores the language that was settled on, not the one asked for: choosing Thai without a Thai
    // table stores English.
    engine::StoredSettings::SetInt(kStoredKey, static_cast<int>(currentLanguageType));
}

// Tells two cases apart: an empty text while no table is current, nullopt when the current table
// lacks the id.
std::optional<std::string> LanguageManager::GetWordByID(int id) const {
    if (!currentLanguage) return std::string();
    auto it = currentLanguage->language.find(id);
    if (it == currentLanguage->language.end()) return std::nullopt;
    return it->second;
}

int LanguageManager::AddLanguageChangeEvent(std::function<void()> callback) {
    int token = _nextToken++;
    // An empty callback still uses up a token, and removing that token later does nothing.
    if (callback) onLanguageChange.push_back({token, std::move(callback)});
    return token;
}

void LanguageManager::RemoveLanguageChangeEvent(int token) {
    std::erase_if(onLanguageChange, [token](const Listener& l) { return l.token == token; });
}

std::vector<std::string> LanguageManager::GetSystemLanguageStrings() const {
    std::vector<std::string> names;
    for (const auto& [type, table] : languages) names.push_back(LanguageTypeName(type));
    return names;
}

// `index` is the current language's place in the returned list, and equally in GetLanguageAlias,
// which walks the same tables. It stays 0 when the current language has no table.
std::vector<std::string> LanguageManager::GetSystemLanguageStrings(int& index) const {
    index = 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].first == currentLanguageType) index = int(i);
    return GetSystemLanguageStrings();
}

std::string LanguageManager::AliasOf(LanguageType type) {
    switch (type) {
        case LanguageType::Chinese:
            return "中文";
        case LanguageType::ChineseSimplified:
            return "简体中文";
        case LanguageType::ChineseTraditional:
            return "繁體中字";
        case LanguageType::English:
            return "English";
        case LanguageType::Thai:
            return "ไทย";
        default:
            return LanguageTypeName(type);
    }
}

std::vector<std::string> LanguageManager::GetLanguageAlias() const {
    std::vector<std::string> names;
    for (const auto& [type, table] : languages) names.push_back(AliasOf(type));
    return names;
}

// Plain Chinese is checked as well because the constructor takes the stored or system value
// without folding it.
bool LanguageManager::Verbatim() const {
    return currentLanguageType == LanguageType::Chinese ||
           currentLanguageType == LanguageType::ChineseSimplified ||
           currentLanguageType == LanguageType::ChineseTraditional;
}

std::string LanguageManager::Get2LetterISOCodeFromSystemLanguage(LanguageType language) {
    static constexpr const char* kCodes[] = {"AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN",
                                             "ET", "FO", "FI", "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT",
                                             "JA", "KO", "LV", "LT", "NO", "PL", "PT", "RO", "RU", "SH", "SK",
                                             "SL", "ES", "SV", "TH", "TR", "UK", "VI", "CN", "TW"};
    // The enum's number is the index into the 42 codes, so their order must follow the enum's
    // values; a number outside 0 to 41 gives "EN".
    int v = static_cast<int>(language);
    if (v < 0 || v > 41) return "EN";
    return kCodes[v];
}

const game::Language* LanguageManager::FindLanguage(LanguageType type) const {
    for (const auto& [t, l] : languages)
        if (t == type) return &l;
    return nullptr;
}

}  // namespace game
