/*
 * Works out the device's language from the locale environment variables. The first variable with a
 * value is cut down to its language code and looked up in a table; Chinese goes a separate way,
 * because its script or region decides between the simplified and traditional forms. Nothing is
 * cached, so each call sees the environment as it is then.
 */
#include "game/data/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace game {

namespace {

// Codes are stored in lower case, as the lookup compares them with a lowered string. Several codes
// may share one language, but a code should appear once, since the first match wins. "zh" is
// handled before the table is searched.
struct CodeLanguage {
    const char* code;
    LanguageType type;
};

// ISO 639 language codes (with the old ones some systems still use) to the platform's languages.
constexpr CodeLanguage kCodes[] = {
    {"af", LanguageType::Afrikaans},     {"ar", LanguageType::Arabic},
    {"eu", LanguageType::Basque},        {"be", LanguageType::Belarusian},
    {"bg", LanguageType::Bulgarian},     {"ca", LanguageType::Catalan},
    {"cs", LanguageType::Czech},         {"da", LanguageType::Danish},
    {"nl", LanguageType::Dutch},         {"en", LanguageType::English},
    {"et", LanguageType::Estonian},      {"fo", LanguageType::Faroese},
    {"fi", LanguageType::Finnish},       {"fr", LanguageType::French},
    {"de", LanguageType::German},        {"el", LanguageType::Greek},
    {"he", LanguageType::Hebrew},        {"iw", LanguageType::Hebrew},
    {"hu", LanguageType::Hungarian},     {"is", LanguageType::Icelandic},
    {"id", LanguageType::Indonesian},    {"in", LanguageType::Indonesian},
    {"it", LanguageType::Italian},       {"ja", LanguageType::Japanese},
    {"ko", LanguageType::Korean},        {"lv", LanguageType::Latvian},
    {"lt", LanguageType::Lithuanian},    {"no", LanguageType::Norwegian},
    {"nb", LanguageType::Norwegian},     {"nn", LanguageType::Norwegian},
    {"pl", LanguageType::Polish},        {"pt", LanguageType::Portuguese},
    {"ro", LanguageType::Romanian},      {"ru", LanguageType::Russian},
    {"sh", LanguageType::SerboCroatian}, {"sr", LanguageType::SerboCroatian},
    {"hr", LanguageType::SerboCroatian}, {"bs", LanguageType::SerboCroatian},
    {"sk", LanguageType::Slovak},        {"sl", LanguageType::Slovenian},
    {"es", LanguageType::Spanish},       {"sv", LanguageType::Swedish},
    {"th", LanguageType::Thai},          {"tr", LanguageType::Turkish},
    {"uk", LanguageType::Ukrainian},     {"vi", LanguageType::Vietnamese},
};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

LanguageType ChineseOf(std::string_view rest) {
    // rest is what follows "zh": "", "_cn", "-hant-tw", "_tw.big5"...
    std::string r = Lower(rest);
    // Finds the mark anywhere in the rest, so separators and the order of script and region don't
    // matter: "-Hant-TW" is lowered to "-hant-tw" and matches "hant".
    auto has = [&](const char* part) { return r.find(part) != std::string::npos; };
    if (has("hant") || has("tw") || has("hk") || has("mo")) return LanguageType::ChineseTraditional;
    if (has("hans") || has("cn") || has("sg") || has("my")) return LanguageType::ChineseSimplified;
    return LanguageType::Chinese;
}

}  // namespace

LanguageType LanguageFromLocale(std::string_view locale) {
    // Drop the code set and modifier: "sr_RS.UTF-8@latin" -> "sr_RS".
    std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so "C.UTF-8" counts as "C" and gives English, as does a locale that is
    // nothing but a code set.
    if (base.empty() || base == "C" || base == "POSIX") return LanguageType::English;
    std::size_t split = base.find_first_of("_-");
    std::string language = Lower(base.substr(0, split));
    // The rest keeps its leading separator: "zh_CN" splits into "zh" and "_CN". Without a
    // separator, substr would throw on npos, hence the empty view.
    std::string_view rest = split == std::string_view::npos ? std::string_view() : base.substr(split);
    if (language == "zh") return ChineseOf(rest);
    for (const CodeLanguage& c : kCodes)
        if (language == c.code) return c.type;
    // Codes are compared whole, so a three-letter code such as "eng" ends here too.
    return LanguageType::Unknown;
}

LanguageType SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset and the next is tried. The first one with a value
        // decides even when its language is not in the table: the answer is then Unknown and LANG
        // is not consulted.
        if (value && *value) return LanguageFromLocale(value);
    }
    return LanguageType::English;
}

}  // namespace game
