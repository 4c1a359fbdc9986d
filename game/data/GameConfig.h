// GameConfig: the game's static design data (chapters, stages, articles, talks, story choices),
// loaded once from the configuration folder behind the start screen, linked, and only read after.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/SingletonTemplate.h"
#include "game/data/ArticleConfig.h"
#include "game/data/ChapterConfig.h"
#include "game/data/StageConfig.h"
#include "game/data/StoryConfig.h"
#include "game/data/TalkConfig.h"
#include "game/timing/WaitValue.h"

namespace game {

class GameConfig : public SingletonTemplate<GameConfig> {
    friend class SingletonTemplate<GameConfig>;

public:
    // Iterated in ascending id (stories in file order): chapter order, the order of a chapter's
    // stages and "first" and "last" everywhere follow from it.
    std::map<int, ChapterConfig> chapters;
    std::map<int, StageConfig> stages;
    std::vector<StoryConfig> stories;
    std::map<int, ArticleConfig> articles;
    std::map<int, TalkConfig> talks;

    // Loads "Chapter", "Stage", "Article", "Talk", "Story" and "Language" one after the other,
    // each parsed on a worker thread, then links the tables. Runs once: a second call (also one
    // made while the first is still loading) ends at once. Wait for it with co_await, or start it
    // with StartRoutine and step frames.
    engine::Routine LoadAsync();
    // True once loading has started.
    bool loaded() const { return _loaded; }

    // Attaches each stage to its chapter and each chapter to the chapter it depends on. LoadAsync
    // ends with it; tests that fill the tables by hand call it themselves.
    void Link();

    // Lookups by key: none (nullptr) for a missing one.
    const ChapterConfig* FindChapter(int id) const;
    const StageConfig* FindStage(int id) const;
    const ArticleConfig* FindArticle(int id) const;
    const TalkConfig* FindTalk(int id) const;
    const StoryConfig* FindStory(const std::string& name) const;

    // Where the configuration texts come from when not from the asset loader (kind Config, the
    // default): a function that answers, for a file name such as "Stage", an awaitable text, or an
    // error when there is no such file. For tests and tools; an empty one restores the default.
    using TextSource = std::function<WaitValuePtr<std::string>(const std::string& name)>;
    void SetTextSource(TextSource source) { _source = std::move(source); }
    // Reads <folder>/<name>.json on a worker thread; a missing file is an error.
    static TextSource FolderTextSource(std::filesystem::path folder);

private:
    GameConfig() = default;

    // Fills `text` with the file's content, or leaves it empty when there is no such file.
    engine::Routine ReadTextAsync(std::string path, std::shared_ptr<std::optional<std::string>> text);
    // Reads `path`, parses its text with `parse` on a worker thread and hands the result to
    // `store`. A missing file ends the step silently; a text that does not parse logs the parser's
    // message, then (with `reportFailure`) "Load file '<path>' failed".
    template <class Parse, class Store>
    engine::Routine ParseFileAsync(std::string path, Parse parse, Store store, bool reportFailure);
    template <class R, class Parse>
    engine::Routine LoadDictAsync(std::string path, std::map<int, R>* variable, Parse parse);
    engine::Routine LoadListAsync(std::string path, std::vector<StoryConfig>* variable);
    engine::Routine LoadLanguageAsync(std::string path);

    bool _loaded = false;
    TextSource _source;
};

}  // namespace game
