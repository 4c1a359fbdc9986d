// GameArchive: the player's progress (passed stages, story choices, collected article pieces),
// kept in memory, written whole to "Archive.json" in the persistent data folder on request, and
// read back once behind the start screen. It also answers what the menus ask: which chapters are
// open, grayed or hidden, which stages can be chosen, where the player is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/SingletonTemplate.h"
#include "game/data/ArchiveState.h"
#include "game/timing/WaitValue.h"

namespace engine {
template <class T>
class Task;
}

namespace game {

struct ChapterConfig;
struct StageConfig;

class GameArchive : public SingletonTemplate<GameArchive> {
    friend class SingletonTemplate<GameArchive>;

public:
    static constexpr const char* kFileName = "Archive.json";

    std::unordered_map<std::string, int> storyArchive;      // story choice name -> chosen value
    std::unordered_map<int, bool> stageArchive;             // stage id -> passed (only true is written)
    std::unordered_map<int, std::uint64_t> articleArchive;  // article id -> bit k: piece k collected

    // Queries over the configuration tables and the three maps.
    std::map<int, ArchiveState> AllChapterState() const;
    // The chapter's stages in ascending id up to and including the first one not passed; none
    // when the chapter is not in the configuration.
    std::optional<std::map<int, ArchiveState>> AllStageState(int chapterId) const;
    ArchiveState ChapterState(const ChapterConfig& chapter) const;
    const ChapterConfig* currentChapter() const;
    const StageConfig* currentStage() const;
    bool allChapterPassed() const;
    bool IsStagePassed(int stageId) const;
    bool IsFullyDebrisOfArticle(int articleId) const;

    // Changes; with saveArchive set each starts a save without waiting for it.
    bool StagePassed(int stageId, bool saveArchive);
    void ChoiceStory(const std::string& name, int storyValue, bool saveArchive);
    bool ObtainDebrisOfArticle(int articleId, int indexDebris, bool saveArchive);
    bool ObtainDebrisOfArticle(int articleId, const std::vector<int>& indexDebris, bool saveArchive);
    void Reset();

    // Builds the text now (a snapshot of this moment) and writes it on a worker thread, replacing
    // the file atomically. Answers true once the file holds this snapshot or a newer one, false
    // (with the reason logged) when the write failed; the maps never change. Saves may overlap:
    // the most recently started one is what ends up in the file.
    WaitValuePtr<bool> Save();

    // Reads the file on a worker thread into the maps (entries replace, nothing is emptied first).
    // True when the file was read; false when it is missing, unreadable or not JSON, which leaves
    // the archive empty. A file that is there but not JSON is first kept beside it as
    // "Archive.json.bad" (or ".bad.1", ".bad.2"... when an older damaged copy is there already).
    WaitValuePtr<bool> LoadAsync();

    static std::filesystem::path FilePath();

    // The step that puts the text in the file; engine::WriteFileAtomically unless a test puts a
    // failing one in its place. Called on worker threads, one call at a time.
    using FileWriter = std::function<bool(const std::filesystem::path& path, std::string_view text)>;
    void SetFileWriter(FileWriter writer);

    ~GameArchive();

private:
    GameArchive();
    ArchiveState PassedState(const ChapterConfig& chapter) const;
    bool StoryConditionHolds(const ChapterConfig& chapter) const;
    bool ObtainDebris(int articleId, int indexDebris);
    bool IsComplete(int articleId) const;

    struct Writer;
    static bool WriteSnapshot(Writer& writer, std::uint64_t generation, const std::string& text,
                              const std::filesystem::path& path);
    std::shared_ptr<Writer> _writer;
    std::shared_ptr<engine::Task<bool>> _loadTask;
};

}  // namespace game
