#include "game/data/GameConfig.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/assets/TextAsset.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/data/AssetManager.h"
#include "game/data/ConfigParsing.h"
#include "game/data/LanguageManager.h"
#include "game/timing/TaskExtensions.h"

namespace game {

namespace {
constexpr const char* kTag = "GameConfig";

void LogLoadFailed(const std::string& path) {
    engine::Log::ErrorF(kTag, "Load file '{}' failed", path);
}

template <class R>
const R* FindIn(const std::map<int, R>& table, int id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}
}  // namespace

engine::Routine GameConfig::LoadAsync() {
    if (_loaded) co_return;
    _loaded = true;  // before anything loads, so that a call made during loading ends at once
    co_await LoadDictAsync("Chapter", &chapters, &ConfigParsing::ParseChapters);
    co_await LoadDictAsync("Stage", &stages, &ConfigParsing::ParseStages);
    co_await LoadDictAsync("Article", &articles, &ConfigParsing::ParseArticles);
    co_await LoadDictAsync("Talk", &talks, &ConfigParsing::ParseTalks);
    co_await LoadListAsync("Story", &stories);
    co_await LoadLanguageAsync("Language");
    Link();
}

engine::Routine GameConfig::ReadTextAsync(std::string path,
                                          std::shared_ptr<std::optional<std::string>> text) {
    if (_source) {
        WaitValuePtr<std::string> file = _source(path);
        co_await file;
        if (!file->isError()) *text = file->Value();
        co_return;
    }
    auto asset = AssetManager::inst().loader->WaitLoadAsync<engine::TextAsset>(EAssetType::Config, path);
    co_await asset;
    if (!asset->isError() && asset->Value()) *text = asset->Value()->text;
}

template <class Parse, class Store>
engine::Routine GameConfig::ParseFileAsync(std::string path, Parse parse, Store store, bool reportFailure) {
    auto text = std::make_shared<std::optional<std::string>>();
    co_await ReadTextAsync(path, text);
    if (!*text) co_return;  // no such file: what it would fill stays as it was

    auto parsed = TaskExtensions::WaitTaskValue([parse, body = std::move(**text)] { return parse(body); });
    // The parse is awaited from the next frame on. A worker quick enough to finish before the
    // co_await below would otherwise let loading go on in this frame, so the frames a load takes
    // would hang on thread timing and runs on the virtual clock (tests, replays) would not repeat.
    // The headless runner has every worker done by the next frame.
    co_await engine::NextFrame{};
    co_await parsed;
    if (parsed->isError()) {
        engine::Log::Error(kTag, parsed->Error());
        if (reportFailure) LogLoadFailed(path);
        co_return;
    }
    store(parsed->Value());
}

template <class R, class Parse>
engine::Routine GameConfig::LoadDictAsync(std::string path, std::map<int, R>* variable, Parse parse) {
    co_await ParseFileAsync(
        path, [parse](const std::string& text) { return ConfigParsing::ToTable(parse(text)); },
        [variable](const std::map<int, R>& table) { *variable = table; }, true);
}

engine::Routine GameConfig::LoadListAsync(std::string path, std::vector<StoryConfig>* variable) {
    co_await ParseFileAsync(
        path, [](const std::string& text) { return ConfigParsing::ParseStories(text); },
        [variable](const std::vector<StoryConfig>& list) { *variable = list; }, true);
}

engine::Routine GameConfig::LoadLanguageAsync(std::string path) {
    // A missing file is silent (every lookup falls back to the empty text); a text that does not
    // parse logs the parser's message only.
    co_await ParseFileAsync(
        path, [](const std::string& text) { return nlohmann::ordered_json::parse(text); },
        [](const nlohmann::ordered_json& value) { LanguageManager::inst().Load(value); }, false);
}

void GameConfig::Link() {
    for (auto& [id, chapter] : chapters) {
        chapter.subStages__.clear();
        chapter.dependChapter__ = chapter.dependId > 0 ? FindChapter(chapter.dependId) : nullptr;
    }
    for (auto& [id, stage] : stages) {
        auto it = chapters.find(stage.chapter);
        if (it == chapters.end()) {
            stage.parentChapter__ = nullptr;
            continue;
        }
        it->second.subStages__.push_back(&stage);
        stage.parentChapter__ = &it->second;
    }
}

const ChapterConfig* GameConfig::FindChapter(int id) const {
    return FindIn(chapters, id);
}
const StageConfig* GameConfig::FindStage(int id) const {
    return FindIn(stages, id);
}
const ArticleConfig* GameConfig::FindArticle(int id) const {
    return FindIn(articles, id);
}
const TalkConfig* GameConfig::FindTalk(int id) const {
    return FindIn(talks, id);
}
const StoryConfig* GameConfig::FindStory(const std::string& name) const {
    for (const StoryConfig& s : stories)
        if (s.name == name) return &s;
    return nullptr;
}

GameConfig::TextSource GameConfig::FolderTextSource(std::filesystem::path folder) {
    return [folder = std::move(folder)](const std::string& name) {
        std::filesystem::path file = folder / (name + ".json");
        return TaskExtensions::WaitTaskValue([file] {
            std::string text;
            if (!engine::ReadTextFile(file, text))
                throw std::runtime_error("no configuration file " + file.string());
            return text;
        });
    };
}

}  // namespace game
