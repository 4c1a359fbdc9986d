// LanguageManager: every text the player reads, by text id, in the current language. Holds one
// table per language from the configuration file "Language", keeps the current language in the
// stored setting "currentLanguageType", falls back to English, and tells listeners of a change.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/SingletonTemplate.h"
#include "game/data/Language.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageType.h"

namespace game {

class LanguageManager : public SingletonTemplate<LanguageManager> {
    friend class SingletonTemplate<LanguageManager>;

public:
    static constexpr const char* kStoredKey = "currentLanguageType";

    // One table per language met in the file, in the order each was first met. A deque, so that
    // currentLanguage stays valid while later languages are added.
    std::deque<std::pair<LanguageType, game::Language>> languages;
    LanguageType currentLanguageType = LanguageType::English;
    LanguageType preLanaguageType = LanguageType::English;
    // The current language's table; none until the file is loaded.
    const game::Language* currentLanguage = nullptr;

    // Reads the parsed language file: an array of rows {"ID": ..., "Define": ..., "<Language>": text}.
    // Parsed keeping member order: the languages are listed in the order they are first met.
    // Then takes the stored language (else the device's), without storing it.
    void Load(const nlohmann::ordered_json& json);

    // The property Language: reading answers currentLanguageType; writing changes the language
    // and stores the language it resolved to (Chinese becomes ChineseSimplified, a language
    // without texts becomes English).
    LanguageType Language() const { return currentLanguageType; }
    void Language(LanguageType value);

    LanguageType GetCurrentLanguage() const { return currentLanguageType; }
    std::string GetCurrentLanguageString() const { return LanguageTypeName(currentLanguageType); }

    // The text of `id` in the current language: the empty text while no language is current,
    // none when the current language has no text for it (screens show none as empty).
    std::optional<std::string> GetWordByID(int id) const;
    std::optional<std::string> GetWordByID(LanguageDefine::Names id) const {
        return GetWordByID(static_cast<int>(id));
    }
    std::optional<std::string> operator[](LanguageDefine::Names id) const { return GetWordByID(id); }
    // The same, with none shown as the empty text.
    std::string GetText(int id) const { return GetWordByID(id).value_or(std::string()); }
    std::string GetText(LanguageDefine::Names id) const { return GetText(static_cast<int>(id)); }

    // Listeners are called in the order they were added, synchronously, when the current language
    // changes. Add answers a token for Remove; a listener may remove itself while being called.
    int AddLanguageChangeEvent(std::function<void()> callback);
    void RemoveLanguageChangeEvent(int token);

    // The enumeration names of the loaded languages, in the order of `languages`; `index` gets
    // the position of the current language, 0 when it is not among them.
    std::vector<std::string> GetSystemLanguageStrings() const;
    std::vector<std::string> GetSystemLanguageStrings(int& index) const;
    // Their display names: the alias table, else the enumeration name.
    std::vector<std::string> GetLanguageAlias() const;
    static std::string AliasOf(LanguageType type);

    // Chinese texts are revealed one character at a time rather than one word at a time.
    bool Verbatim() const;

    static std::string Get2LetterISOCodeFromSystemLanguage(LanguageType language);

    const game::Language* FindLanguage(LanguageType type) const;

private:
    LanguageManager();
    void ChangeLanguage(LanguageType value);
    static LanguageType StoredOrSystemLanguage();

    struct Listener {
        int token;
        std::function<void()> callback;
    };
    std::vector<Listener> onLanguageChange;
    int _nextToken = 1;
};

}  // namespace game
