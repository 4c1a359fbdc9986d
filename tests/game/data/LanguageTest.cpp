// Localisation: the language file, the current language and its fallbacks, listeners, the stored
// setting, the device language and the localised text component.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/LanguageManager.h"
#include "game/data/LocaliztionText.h"
#include "game/data/SystemLanguage.h"
#include "tests/game/data/DataFixture.h"

using namespace game;
using json = nlohmann::ordered_json;

namespace {

// The escapes are the UTF-8 bytes of U+00A0, which looks like an ordinary space in an editor. The
// texts in kFile hold ordinary spaces, so an expected string built with this constant passes only
// if Load has replaced them.
constexpr const char* kNbsp = "\xC2\xA0";

// Sets (or clears) the locale variables for one test and puts them back after it.
class ScopedLocale {
public:
    // Clears all three variables before setting LANG, because an LC_ALL or LC_MESSAGES left over
    // from the machine running the tests would outrank it. A null lang leaves all three unset.
    explicit ScopedLocale(const char* lang) {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // The value is copied into a string because later setenv and unsetenv calls may
            // invalidate the pointer from getenv. An unset variable is kept as nullopt, which
            // stays distinct from one set to the empty string.
            _saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        if (lang) ::setenv("LANG", lang, 1);
    }
    // Runs even when an ASSERT leaves the test early. It restores all three names, so a test may
    // also set LC_MESSAGES or LC_ALL directly while this object lives.
    ~ScopedLocale() {
        for (std::size_t i = 0; i < 3; ++i) {
            if (_saved[i])
                ::setenv(kNames[i], _saved[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }

private:
    // _saved is filled in this order and read back by the same index. The destructor's loop bound
    // of 3 has to match the length of this array.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> _saved;
};

// Parsed as ordered_json because the expected language list follows the order in which columns
// first appear; plain nlohmann::json sorts its keys and would put ChineseSimplified before
// English. The rows cover a numeric ID, an ID given as text, one that does not parse, and a row
// without English's usual neighbours.
const json kFile = json::parse(R"([
    {"ID": 11000, "Define": "Music", "English": "Music", "ChineseSimplified": "音乐 开关", "Thai": "ดนตรี"},
    {"ID": "11001", "English": "Sound effects", "Chinese": "音效 设置"},
    {"ID": "not a number", "English": "zero"},
    {"ID": 11002, "English": "Language", "ChineseTraditional": "語言 選擇"}
])");

// The tests rely on starting with no language loaded and nothing stored: the first one expects an
// empty text before Load, and another checks that the language key is absent.
class LanguageTest : public datatest::DataTest {};

TEST_F(LanguageTest, LoadFilesTextsByLanguageWithChineseSpacesMadeUnbreakable) {
    ScopedLocale locale("en_GB.UTF-8");
    LanguageManager& lm = LanguageManager::inst();
    // Has to come before Load. Without a current language a lookup gives an empty string, while
    // after loading an unknown id gives nullopt, as 12345 shows below.
    EXPECT_EQ(lm.GetWordByID(11000), std::optional<std::string>(""));  // no language yet: empty text
    lm.Load(kFile);

    // "ID" and "Define" are not counted as languages, and "Chinese" in the second row adds no
    // entry of its own. ChineseTraditional comes last because it first appears in the fourth row.
    EXPECT_EQ(lm.GetSystemLanguageStrings(),
              (std::vector<std::string>{"English", "ChineseSimplified", "Thai", "ChineseTraditional"}));
    EXPECT_EQ(lm.GetLanguageAlias(), (std::vector<std::string>{"English", "简体中文", "ไทย", "繁體中字"}));
    EXPECT_EQ(lm.GetCurrentLanguage(), LanguageType::English);
    EXPECT_EQ(lm.GetText(LanguageDefine::Names::Sound), "Sound effects");  // "ID" as a text
    EXPECT_EQ(lm.GetText(0), "zero");                                      // an id that does not parse
    EXPECT_EQ(lm.GetWordByID(12345), std::nullopt);                        // no such text: none
    EXPECT_EQ(lm[LanguageDefine::Names::Music], std::optional<std::string>("Music"));

    // "Chinese" is filed under ChineseSimplified; Chinese spaces become no-break spaces, others stay.
    const Language* zh = lm.FindLanguage(LanguageType::ChineseSimplified);
    // An ASSERT, since the next lines dereference zh and a null pointer would crash the whole test
    // program instead of failing one test.
    ASSERT_NE(zh, nullptr);
    EXPECT_EQ(zh->language.at(11000), std::string("音乐") + kNbsp + "开关");
    EXPECT_EQ(zh->language.at(11001), std::string("音效") + kNbsp + "设置");
    EXPECT_EQ(lm.FindLanguage(LanguageType::ChineseTraditional)->language.at(11002),
              std::string("語言") + kNbsp + "選擇");
    EXPECT_EQ(lm.FindLanguage(LanguageType::English)->language.at(11001), "Sound effects");
    // FindLanguage does not map Chinese to ChineseSimplified. That mapping happens when texts are
    // filed and when a language is made current, so a caller with the raw value gets null here.
    EXPECT_EQ(lm.FindLanguage(LanguageType::Chinese), nullptr);
}

TEST_F(LanguageTest, ADeviceInChineseLoadsSimplifiedChineseAndTellsTheListeners) {
    ScopedLocale locale("zh");
    LanguageManager& lm = LanguageManager::inst();
    EXPECT_EQ(lm.Language(), LanguageType::Chinese);  // before the file: the device's value
    int told = 0;
    // Added before Load so that the change from no language to the first one is counted. The
    // lambda holds told by reference and must not be called after this test ends.
    lm.AddLanguageChangeEvent([&] { ++told; });
    lm.Load(kFile);
    EXPECT_EQ(lm.GetCurrentLanguage(), LanguageType::ChineseSimplified);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(lm.Verbatim());
    EXPECT_FALSE(engine::StoredSettings::HasKey("currentLanguageType"));  // loading stores nothing
}

TEST_F(LanguageTest, AStoredLanguageWithoutTextsFallsBackToEnglishAndStaysStored) {
    // The device language differs from the stored one on purpose. kFile has Simplified Chinese
    // texts, so ending at English shows that a stored choice without texts falls back to English
    // and not to the device's language.
    ScopedLocale locale("zh_CN");
    engine::StoredSettings::SetInt("currentLanguageType", int(LanguageType::French));
    LanguageManager& lm = LanguageManager::inst();
    lm.Load(kFile);
    EXPECT_EQ(lm.GetCurrentLanguage(), LanguageType::English);
    EXPECT_EQ(lm.GetCurrentLanguageString(), "English");
    EXPECT_EQ(engine::StoredSettings::GetInt("currentLanguageType"), int(LanguageType::French));
}

TEST_F(LanguageTest, SettingTheLanguageResolvesStoresAndTellsOnlyOnAChange) {
    ScopedLocale locale("en_US");
    LanguageManager& lm = LanguageManager::inst();
    lm.Load(kFile);
    std::vector<std::string> calls;
    // The returned handle is what RemoveLanguageChangeEvent takes later, so it has to be kept for
    // any listener that will be removed.
    int first = lm.AddLanguageChangeEvent([&] { calls.push_back("first"); });
    lm.AddLanguageChangeEvent([&] { calls.push_back("second"); });

    lm.Language(LanguageType::English);  // already current: nobody is told
    EXPECT_TRUE(calls.empty());
    lm.Language(LanguageType::Chinese);
    EXPECT_EQ(lm.Language(), LanguageType::ChineseSimplified);
    // The resolved language is stored, not the requested one: the call asked for Chinese, and 40
    // is the value of ChineseSimplified.
    EXPECT_EQ(engine::StoredSettings::GetInt("currentLanguageType"), 40);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(lm.GetText(11000), std::string("音乐") + kNbsp + "开关");

    lm.RemoveLanguageChangeEvent(first);
    lm.Language(LanguageType::Japanese);  // no Japanese texts: English, stored as English
    EXPECT_EQ(lm.Language(), LanguageType::English);
    EXPECT_EQ(engine::StoredSettings::GetInt("currentLanguageType"), 10);
    EXPECT_EQ(calls.back(), "second");
    // Two calls came from the change to Chinese and one from the change to English, where only the
    // second listener was left: 2 + 1 = 3.
    EXPECT_EQ(calls.size(), 3u);

    // Starts at -1, which is no valid position, so the check fails if the call leaves it
    // untouched. Thai is third in the list, hence 2.
    int index = -1;
    lm.Language(LanguageType::Thai);
    lm.GetSystemLanguageStrings(index);
    EXPECT_EQ(index, 2);
}

TEST_F(LanguageTest, WithoutEnglishTextsNoLanguageIsCurrentAndLookupsGiveTheEmptyText) {
    ScopedLocale locale("fr_FR");
    LanguageManager& lm = LanguageManager::inst();
    // Must exist before Load, because the warning about the column is logged while the file is
    // read.
    engine::LogCapture log;
    // Column names are matched by case, so "english" is warned about and does not count as
    // English. Thai has a text for id 1, yet it is not chosen: the fallback goes to English or to
    // nothing.
    lm.Load(json::parse(R"([{"ID": 1, "Thai": "x", "english": "misspelt column", "Define": "note"}])"));
    EXPECT_EQ(lm.currentLanguage, nullptr);
    EXPECT_EQ(lm.GetWordByID(1), std::optional<std::string>(""));
    EXPECT_EQ(lm.GetSystemLanguageStrings(), std::vector<std::string>{"Thai"});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"english\""), 1u);
}

TEST(LanguageCodes, TwoLetterCodesAndTheDeviceLocale) {
    EXPECT_EQ(LanguageManager::Get2LetterISOCodeFromSystemLanguage(LanguageType::Belarusian), "BY");
    EXPECT_EQ(LanguageManager::Get2LetterISOCodeFromSystemLanguage(LanguageType::Hebrew), "IW");
    EXPECT_EQ(LanguageManager::Get2LetterISOCodeFromSystemLanguage(LanguageType::ChineseSimplified), "CN");
    EXPECT_EQ(LanguageManager::Get2LetterISOCodeFromSystemLanguage(LanguageType::ChineseTraditional), "TW");
    EXPECT_EQ(LanguageManager::Get2LetterISOCodeFromSystemLanguage(LanguageType::Unknown), "EN");
    // A number cast to the enum gets the same EN as Unknown, so a value read from outside cannot
    // index past the codes.
    EXPECT_EQ(LanguageManager::Get2LetterISOCodeFromSystemLanguage(static_cast<LanguageType>(99)), "EN");
    EXPECT_EQ(LanguageManager::AliasOf(LanguageType::Chinese), "中文");
    EXPECT_EQ(LanguageManager::AliasOf(LanguageType::German), "German");

    struct Case {
        const char* locale;
        LanguageType type;
    };
    // The encoding after the dot and the modifier after the @ do not affect the result. For zh the
    // region decides: CN and SG give Simplified, TW and HK give Traditional, and no region gives
    // plain Chinese. An empty name counts as English, but an unrecognised language gives Unknown.
    for (const Case& c :
         {Case{"zh_CN.UTF-8", LanguageType::ChineseSimplified},
          Case{"zh_SG", LanguageType::ChineseSimplified},
          Case{"zh_TW.Big5", LanguageType::ChineseTraditional},
          Case{"zh_HK", LanguageType::ChineseTraditional}, Case{"zh", LanguageType::Chinese},
          Case{"fr_CA.UTF-8", LanguageType::French}, Case{"sr_RS@latin", LanguageType::SerboCroatian},
          Case{"nb_NO", LanguageType::Norwegian}, Case{"C.UTF-8", LanguageType::English},
          Case{"POSIX", LanguageType::English}, Case{"", LanguageType::English},
          Case{"tlh_QO", LanguageType::Unknown}}) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.type) << c.locale;
    }

    ScopedLocale locale("de_DE.UTF-8");
    // SystemLanguage has to read the environment on each call. The checks below change the
    // variables between calls and would fail on a cached answer.
    EXPECT_EQ(SystemLanguage(), LanguageType::German);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);  // messages follow LC_MESSAGES over LANG
    EXPECT_EQ(SystemLanguage(), LanguageType::Japanese);
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);  // and LC_ALL over both
    EXPECT_EQ(SystemLanguage(), LanguageType::Korean);
}

// A stand-in text element until the UI toolkit's text exists.
class FakeText : public engine::Behaviour {
    ENGINE_COMPONENT(FakeText)
public:
    std::string shown;
    // Counts writes, so a test can tell a label that was written again with the same text from one
    // that was not touched.
    int sets = 0;
};
ENGINE_REGISTER(FakeText, engine::Behaviour) {}

TEST_F(LanguageTest, LocalisedTextFollowsTheLanguageWhileEnabled) {
    ScopedLocale locale("en_US");
    // The binding is shared by every LocaliztionText: the first function finds the element to
    // write to, the second writes the text.
    LocaliztionText::Binding() = {
        [](engine::GameObject& o) -> engine::Component* { return o.GetComponent<FakeText>(); },
        [](engine::Component& c, const std::string& text) {
            // The cast holds because the first function returns nothing but a FakeText or null.
            auto& t = static_cast<FakeText&>(c);
            t.shown = text;
            ++t.sets;
        }};
    LanguageManager::inst().Load(kFile);

    engine::GameObject* label = engine::GameObject::Create("_Txt_Music");
    FakeText* text = label->AddComponent<FakeText>();
    auto* localised = label->AddComponent<LocaliztionText>();
    localised->TextID = int(LanguageDefine::Names::Music);
    // TextID was set after the component was added, so the text is refreshed by hand to pick up
    // the id.
    localised->Refresh();
    EXPECT_EQ(text->shown, "Music");

    LanguageManager::inst().Language(LanguageType::ChineseSimplified);
    EXPECT_EQ(text->shown, std::string("音乐") + kNbsp + "开关");

    localised->SetEnabled(false);
    // Read after disabling, so the comparison covers just the language change that follows.
    int sets = text->sets;
    LanguageManager::inst().Language(LanguageType::English);
    EXPECT_EQ(text->sets, sets);  // disabled: no longer listening
    localised->SetEnabled(true);
    EXPECT_EQ(text->shown, "Music");  // enabling refreshes at once

    // A text id of 0 or less does nothing.
    engine::GameObject* other = engine::GameObject::Create("_Txt_Other");
    FakeText* otherText = other->AddComponent<FakeText>();
    other->AddComponent<LocaliztionText>();
    EXPECT_EQ(otherText->sets, 0);
    // Clears the shared binding, so that no later test runs with functions that expect a FakeText.
    LocaliztionText::Binding() = {};
}

}  // namespace
