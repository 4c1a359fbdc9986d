#include "game/data/GameArchive.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/core/UserFolders.h"
#include "game/data/ArchiveFile.h"
#include "game/data/GameConfig.h"
#include "game/timing/TaskExtensions.h"

namespace game {

namespace {
constexpr const char* kTag = "GameArchive";
constexpr int kMaxDamagedCopies = 100;

// Keeps the damaged text beside the archive before any save can replace it. An older damaged copy
// with other content is kept too: the next free name is used.
void KeepDamagedCopy(const std::filesystem::path& path, const std::string& text) {
    for (int n = 0; n < kMaxDamagedCopies; ++n) {
        std::filesystem::path copy = path;
        copy += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        std::string existing;
        if (engine::ReadTextFile(copy, existing)) {
            if (existing == text) return;  // already kept
            continue;
        }
        if (engine::WriteFileAtomically(copy, text)) {
            engine::Log::WarningF(kTag, "kept the damaged archive as {}", copy.string());
        } else {
            engine::Log::ErrorF(kTag, "could not keep a copy of the damaged archive {}", path.string());
        }
        return;
    }
    engine::Log::ErrorF(kTag, "could not keep a copy of the damaged archive {}: too many copies",
                        path.string());
}
}  // namespace

// One writer for every save: writes happen one at a time, and a save whose snapshot is older than
// what the file already holds writes nothing, so an older save that finishes late never replaces
// a newer one.
struct GameArchive::Writer {
    std::mutex mutex;
    std::atomic<std::uint64_t> started{0};  // generation of the newest save started
    std::uint64_t written = 0;              // generation of the snapshot the file holds (under mutex)
    FileWriter write;
};

GameArchive::GameArchive() : _writer(std::make_shared<Writer>()) {
    _writer->write = [](const std::filesystem::path& path, std::string_view text) {
        return engine::WriteFileAtomically(path, text);
    };
}

GameArchive::~GameArchive() {
    // A load fills this object's maps: it must end before they go.
    if (_loadTask) _loadTask->Wait();
}

std::filesystem::path GameArchive::FilePath() {
    return engine::UserFolders::PersistentDataPath() / kFileName;
}

void GameArchive::SetFileWriter(FileWriter writer) {
    std::lock_guard lock(_writer->mutex);
    _writer->write = std::move(writer);
}

// ---- queries ----

ArchiveState GameArchive::PassedState(const ChapterConfig& chapter) const {
    std::size_t recorded = 0;
    for (const StageConfig* stage : chapter.subStages__)
        if (stageArchive.count(stage->id)) ++recorded;  // any entry counts, whatever its value
    return recorded == chapter.subStages__.size() ? ArchiveState::Passed : ArchiveState::Current;
}

bool GameArchive::StoryConditionHolds(const ChapterConfig& chapter) const {
    if (chapter.dependStory.empty()) return true;
    auto it = storyArchive.find(chapter.dependStory);
    return it != storyArchive.end() && it->second == chapter.storyValue;
}

ArchiveState GameArchive::ChapterState(const ChapterConfig& chapter) const {
    if (chapter.dependChapter__ && PassedState(*chapter.dependChapter__) != ArchiveState::Passed)
        return ArchiveState::Hide;
    if (StoryConditionHolds(chapter)) return PassedState(chapter);
    return ArchiveState::Gray;
}

std::map<int, ArchiveState> GameArchive::AllChapterState() const {
    std::map<int, ArchiveState> states;
    for (const auto& [id, chapter] : GameConfig::inst().chapters) states.emplace(id, ChapterState(chapter));
    return states;
}

std::optional<std::map<int, ArchiveState>> GameArchive::AllStageState(int chapterId) const {
    const ChapterConfig* chapter = GameConfig::inst().FindChapter(chapterId);
    if (!chapter) return std::nullopt;
    std::map<int, ArchiveState> states;
    for (const StageConfig* stage : chapter->subStages__) {
        if (IsStagePassed(stage->id)) {
            states.emplace(stage->id, ArchiveState::Passed);
        } else {
            states.emplace(stage->id, ArchiveState::Current);
            break;
        }
    }
    return states;
}

const ChapterConfig* GameArchive::currentChapter() const {
    const auto& chapters = GameConfig::inst().chapters;
    const ChapterConfig* lastPassed = nullptr;
    for (const auto& [id, chapter] : chapters) {
        ArchiveState state = ChapterState(chapter);
        if (state == ArchiveState::Current) return &chapter;
        if (state == ArchiveState::Passed) lastPassed = &chapter;
    }
    if (lastPassed) return lastPassed;
    return chapters.empty() ? nullptr : &chapters.begin()->second;
}

const StageConfig* GameArchive::currentStage() const {
    const ChapterConfig* chapter = currentChapter();
    if (chapter && !chapter->subStages__.empty()) {
        for (const StageConfig* stage : chapter->subStages__)
            if (!IsStagePassed(stage->id)) return stage;
        return chapter->subStages__.back();
    }
    const auto& stages = GameConfig::inst().stages;
    return stages.empty() ? nullptr : &stages.begin()->second;
}

bool GameArchive::allChapterPassed() const {
    for (const auto& [id, state] : AllChapterState())
        if (state == ArchiveState::Current) return false;
    return true;
}

bool GameArchive::IsStagePassed(int stageId) const {
    auto it = stageArchive.find(stageId);
    return it != stageArchive.end() && it->second;
}

bool GameArchive::IsComplete(int articleId) const {
    const ArticleConfig* article = GameConfig::inst().FindArticle(articleId);
    if (!article) return false;
    auto it = articleArchive.find(articleId);
    if (it == articleArchive.end()) return false;
    std::uint64_t full = article->FullMask();
    return (it->second & full) == full;
}

bool GameArchive::IsFullyDebrisOfArticle(int articleId) const {
    return IsComplete(articleId);
}

// ---- changes ----

bool GameArchive::StagePassed(int stageId, bool saveArchive) {
    bool wasPassed = IsStagePassed(stageId);
    stageArchive[stageId] = true;
    if (saveArchive) Save();
    return !wasPassed;
}

void GameArchive::ChoiceStory(const std::string& name, int storyValue, bool saveArchive) {
    if (!GameConfig::inst().FindStory(name)) return;
    auto it = storyArchive.find(name);
    int recorded = it == storyArchive.end() ? 0 : it->second;
    if (recorded == storyValue) return;  // so choosing 0 for a choice never made records nothing
    storyArchive[name] = storyValue;
    if (saveArchive) Save();
}

bool GameArchive::ObtainDebris(int articleId, int indexDebris) {
    int bit = ((indexDebris % 64) + 64) % 64;  // piece 67 is piece 3; -1 is piece 63
    articleArchive[articleId] |= std::uint64_t{1} << bit;
    return IsComplete(articleId);
}

bool GameArchive::ObtainDebrisOfArticle(int articleId, int indexDebris, bool saveArchive) {
    bool complete = ObtainDebris(articleId, indexDebris);
    if (saveArchive) Save();
    return complete;
}

bool GameArchive::ObtainDebrisOfArticle(int articleId, const std::vector<int>& indexDebris,
                                        bool saveArchive) {
    articleArchive.try_emplace(articleId, 0);  // a missing mask starts at 0, even for no pieces
    for (int index : indexDebris) ObtainDebris(articleId, index);
    bool complete = IsComplete(articleId);
    if (saveArchive) Save();
    return complete;
}

void GameArchive::Reset() {
    storyArchive.clear();
    stageArchive.clear();
    articleArchive.clear();
}

// ---- file ----

// Puts one snapshot in the file unless the file already holds a newer one.
bool GameArchive::WriteSnapshot(Writer& writer, std::uint64_t generation, const std::string& text,
                                const std::filesystem::path& path) {
    std::lock_guard lock(writer.mutex);
    if (generation < writer.written) return true;  // the file already holds a newer snapshot
    if (!writer.write || !writer.write(path, text)) {
        engine::Log::ErrorF(kTag, "Save archive failed: could not write {}", path.string());
        return false;
    }
    writer.written = generation;
    return true;
}

WaitValuePtr<bool> GameArchive::Save() {
    std::uint64_t generation = ++_writer->started;
    auto text =
        std::make_shared<const std::string>(ArchiveFile::Format(storyArchive, stageArchive, articleArchive));
    std::filesystem::path path = FilePath();
    auto task = engine::RunTask([writer = _writer, generation, text, path]() -> bool {
        return WriteSnapshot(*writer, generation, *text, path);
    });
    // The worker pool drops work that has not started when the program exits; the newest save
    // dropped so is written at once on the exiting thread, so quitting right after passing a stage
    // keeps it. (Older dropped ones would only be replaced by it.)
    task->ContinueWith([writer = _writer, generation, text, path](engine::Task<bool>& done) {
        if (done.IsFaulted() && !done.IsCanceled() && generation == writer->started.load())
            WriteSnapshot(*writer, generation, *text, path);
    });
    return TaskExtensions::WaitResult(task);
}

WaitValuePtr<bool> GameArchive::LoadAsync() {
    if (_loadTask && !_loadTask->IsDone()) _loadTask->Wait();  // never two loads filling the maps at once
    std::filesystem::path path = FilePath();
    _loadTask = engine::RunTask([this, writer = _writer, path]() -> bool {
        ArchiveMaps loaded{storyArchive, stageArchive, articleArchive};
        {
            // Held from the read to the copy of a damaged file, so no save replaces it in between.
            std::lock_guard lock(writer->mutex);
            std::string text;
            if (!engine::ReadTextFile(path, text)) {
                engine::Log::InfoF(kTag, "Load archive failed: no readable archive at {}", path.string());
                Reset();
                return false;
            }
            try {
                ArchiveFile::Merge(text, loaded);
            } catch (const std::exception& e) {
                engine::Log::WarningF(kTag, "Load archive failed: {} is not JSON: {}", path.string(),
                                      e.what());
                KeepDamagedCopy(path, text);
                Reset();
                return false;
            }
        }
        storyArchive = std::move(loaded.story);
        stageArchive = std::move(loaded.stage);
        articleArchive = std::move(loaded.article);
        return true;
    });
    return TaskExtensions::WaitResult(_loadTask);
}

}  // namespace game
