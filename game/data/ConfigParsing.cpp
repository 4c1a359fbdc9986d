#include "game/data/ConfigParsing.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/scene/FieldTraits.h"

namespace game::ConfigParsing {

namespace {

using nlohmann::json;

// At most this many problems are named in the message of a table that fails.
constexpr std::size_t kProblemsShown = 5;

std::string Describe(const std::vector<std::string>& problems) {
    std::string message;
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
        if (i > 0) message += "; ";
        message += problems[i];
    }
    if (problems.size() > kProblemsShown)
        message += "; and " + std::to_string(problems.size() - kProblemsShown) + " more";
    return message;
}

// The records are read by the same field readers as templates, so a bad value is reported with
// the table's name and its JSON path ("Config/Stage: /3/chapter: expected int, got \"one\"").
template <class R>
std::vector<R> ParseArray(std::string_view text, const char* file) {
    json root = json::parse(text.begin(), text.end());  // throws json::parse_error with its position
    if (!root.is_array())
        throw std::runtime_error("expected a JSON array of records, got " + std::string(root.type_name()));
    std::vector<std::string> problems;
    engine::FieldReadContext context;
    context.file = file;
    context.problems = &problems;
    context.skipUnknownAndNullMembers = true;
    std::vector<R> records;
    if (!engine::FieldTraits<std::vector<R>>::Read(records, root, context) || !problems.empty())
        throw std::runtime_error(Describe(problems));
    return records;
}

}  // namespace

std::vector<ChapterConfig> ParseChapters(std::string_view text) {
    return ParseArray<ChapterConfig>(text, "Config/Chapter");
}
std::vector<StageConfig> ParseStages(std::string_view text) {
    return ParseArray<StageConfig>(text, "Config/Stage");
}
std::vector<ArticleConfig> ParseArticles(std::string_view text) {
    return ParseArray<ArticleConfig>(text, "Config/Article");
}
std::vector<TalkConfig> ParseTalks(std::string_view text) {
    return ParseArray<TalkConfig>(text, "Config/Talk");
}
std::vector<StoryConfig> ParseStories(std::string_view text) {
    return ParseArray<StoryConfig>(text, "Config/Story");
}

}  // namespace game::ConfigParsing
