// Reading the configuration tables from their JSON text: plain functions, run on a worker thread
// by GameConfig. Each member of a record's object fills the registered field of exactly the same
// name, through the type registry's field readers; absent members (and null ones) leave the
// field's default; members that match no field are ignored. A text that is not an array of such
// objects throws std::runtime_error with a message that names the table and the JSON path at fault.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ArticleConfig.h"
#include "game/data/ChapterConfig.h"
#include "game/data/StageConfig.h"
#include "game/data/StoryConfig.h"
#include "game/data/TalkConfig.h"

namespace game::ConfigParsing {

// Records in array order, duplicates kept.
std::vector<ChapterConfig> ParseChapters(std::string_view text);
std::vector<StageConfig> ParseStages(std::string_view text);
std::vector<ArticleConfig> ParseArticles(std::string_view text);
std::vector<TalkConfig> ParseTalks(std::string_view text);
std::vector<StoryConfig> ParseStories(std::string_view text);

// Keyed by keyValue__(): a later record with the same key replaces an earlier one.
template <class R>
std::map<int, R> ToTable(std::vector<R> records) {
    std::map<int, R> table;
    for (R& r : records) {
        int key = r.keyValue__();
        table.insert_or_assign(key, std::move(r));
    }
    return table;
}

}  // namespace game::ConfigParsing
