/*
 * Turns LanguageType values into their enumeration names and back, both by way of one name table
 * whose index is the enumeration value. The same table, paired with its indexes, registers the
 * enumeration with the engine while the program's statics are set up, so a language written by
 * name in a template and one looked up in code follow the same spelling.
 */
#include "game/data/LanguageType.h"

#include <array>
#include <string>

#include "engine/scene/TypeBuilder.h"

namespace game {

namespace {

// The position is the value: entry 0 is Afrikaans, 10 English, 42 Unknown. A language added to the
// enumeration needs its name at the same index here and the array size raised. Too few names would
// still compile and leave empty names at the end, while too many are a compile error.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

// Pairs each name with its index, such as "Arabic" with 1. It runs during static initialisation,
// which works because kNames is constexpr and so is ready before any such code.
std::vector<std::pair<std::string, int>> EnumValues() {
    std::vector<std::pair<std::string, int>> values;
    for (std::size_t i = 0; i < kNames.size(); ++i) values.emplace_back(std::string(kNames[i]), int(i));
    return values;
}

}  // namespace

// Templates may write a language by name.
[[maybe_unused]] static const bool languageTypeRegistered =
    engine::RegisterEnum(typeid(LanguageType), "LanguageType", EnumValues());

// Both bounds are checked before indexing, as the number may be a cast from outside the
// enumeration: 40 gives "ChineseSimplified", 43 gives "43" and -1 gives "-1".
std::string LanguageTypeName(LanguageType type) {
    int v = static_cast<int>(type);
    if (v >= 0 && v < int(kNames.size())) return std::string(kNames[std::size_t(v)]);
    return std::to_string(v);  // an out-of-range stored setting still needs a name
}

// Linear search over the table; the index found is the value. "Unknown" is a name like the others
// and gives LanguageType::Unknown, not none. The numbers LanguageTypeName writes for values
// outside the table are not read back: "43" gives none.
std::optional<LanguageType> ParseLanguageType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<LanguageType>(i);
    return std::nullopt;
}

}  // namespace game
