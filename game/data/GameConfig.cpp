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

template <class R, class Parse>
engine::Routine GameConfig::LoadDictAsync(std::string path, std::map<int, R>* variable, Parse parse) {
    auto text = std::make_shared<std::optional<std::string>>();
    co_await ReadTextAsync(path, text);
    if (!*text) co_return;  // no such file: the table stays as it was

    auto parsed = TaskExtensions::WaitTaskValue(
        [parse, body = std::move(**text)] { return ConfigParsing::ToTable(parse(body)); });
    // The parse is awaited from the next frame on. A worker quick enough to finish before the
    // co_await below would otherwise let loading go on in this frame, so the frames a load takes
    // would hang on thread timing and runs on the virtual clock (tests, replays) would not repeat.
    // The headless runner has every worker done by the next frame.
    co_await engine::NextFrame{};
    co_await parsed;
    if (parsed->isError()) {
        engine::Log::Error(kTag, parsed->Error());
        LogLoadFailed(path);
        co_return;
    }
    *variable = parsed->Value();
}

engine::Routine GameConfig::LoadListAsync(std::string path, std::vector<StoryConfig>* variable) {
    auto text = std::make_shared<std::optional<std::string>>();
    co_await ReadTextAsync(path, text);
    if (!*text) co_return;

    auto parsed = TaskExtensions::WaitTaskValue(
        [body = std::move(**text)] { return ConfigParsing::ParseStories(body); });
    co_await engine::NextFrame{};  // as in LoadDictAsync
    co_await parsed;
    if (parsed->isError()) {
        engine::Log::Error(kTag, parsed->Error());
        LogLoadFailed(path);
        co_return;
    }
    *variable = parsed->Value();
}

engine::Routine GameConfig::LoadLanguageAsync(std::string path) {
    auto text = std::make_shared<std::optional<std::string>>();
    co_await ReadTextAsync(path, text);
    if (!*text) co_return;  // silently: every lookup falls back to the empty text

    auto parsed = TaskExtensions::WaitTaskValue(
        [body = std::move(**text)] { return nlohmann::ordered_json::parse(body); });
    co_await engine::NextFrame{};  // as in LoadDictAsync
    co_await parsed;
    if (parsed->isError()) {
        engine::Log::Error(kTag, parsed->Error());
        co_return;
    }
    LanguageManager::inst().Load(parsed->Value());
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
    auto it = chapters.find(id);
    return it == chapters.end() ? nullptr : &it->second;
}
const StageConfig* GameConfig::FindStage(int id) const {
    auto it = stages.find(id);
    return it == stages.end() ? nullptr : &it->second;
}
const ArticleConfig* GameConfig::FindArticle(int id) const {
    auto it = articles.find(id);
    return it == articles.end() ? nullptr : &it->second;
}
const TalkConfig* GameConfig::FindTalk(int id) const {
    auto it = talks.find(id);
    return it == talks.end() ? nullptr : &it->second;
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
