// Fuzz entry point: the configuration tables and the language table. Each table's parser reads
// the text or refuses it with an exception; what it read is linked into the game's tables, and the
// archive's queries over those tables (chapter and stage states, where the player is) answer.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/UserFolders.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/ConfigParsing.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"

using namespace game;

namespace {
template <class Parse>
auto ParseOrEmpty(std::string_view text, Parse parse) -> decltype(parse(text)) {
    try {
        return parse(text);
    } catch (const std::exception&) {
        return {};  // refused: the game logs it and leaves the table empty
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::QuietLog();
        engine::UserFolders::SetUserDir(fuzz::ScratchDir());  // the language table reads a setting
        return true;
    }();
    (void)ready;
    std::string_view text = fuzz::AsText(data, size);

    // One text for every table: each parser takes the members it knows and ignores the rest.
    GameConfig& config = GameConfig::inst();
    config.chapters = ConfigParsing::ToTable(ParseOrEmpty(text, ConfigParsing::ParseChapters));
    config.stages = ConfigParsing::ToTable(ParseOrEmpty(text, ConfigParsing::ParseStages));
    config.articles = ConfigParsing::ToTable(ParseOrEmpty(text, ConfigParsing::ParseArticles));
    config.talks = ConfigParsing::ToTable(ParseOrEmpty(text, ConfigParsing::ParseTalks));
    config.stories = ParseOrEmpty(text, ConfigParsing::ParseStories);
    config.Link();

    GameArchive& archive = GameArchive::inst();
    (void)archive.AllChapterState();
    for (const auto& [id, chapter] : config.chapters) (void)archive.AllStageState(id);
    (void)archive.currentChapter();
    (void)archive.currentStage();
    (void)archive.allChapterPassed();

    nlohmann::ordered_json language =
        nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!language.is_discarded()) {
        LanguageManager::inst().Load(language);
        (void)LanguageManager::inst().GetText(1);
    }
    return 0;
}
