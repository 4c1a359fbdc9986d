#include "game/data/ConfigParsing.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace game::ConfigParsing {

namespace {

using nlohmann::json;

// Reads one record's members, naming the element in every complaint.
class MemberReader {
public:
    MemberReader(const json& object, std::size_t index) : _object(object), _index(index) {}

    void Read(const char* name, int& out) const {
        if (const json* v = Find(name)) {
            if (!v->is_number_integer()) Fail(name, "an integer", *v);
            long long n = v->get<long long>();
            if (v->is_number_unsigned() &&
                v->get<unsigned long long>() > unsigned(std::numeric_limits<int>::max()))
                Fail(name, "an integer in range", *v);
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                Fail(name, "an integer in range", *v);
            out = int(n);
        }
    }
    void Read(const char* name, float& out) const {
        if (const json* v = Find(name)) {
            if (!v->is_number()) Fail(name, "a number", *v);
            out = v->get<float>();
        }
    }
    void Read(const char* name, bool& out) const {
        if (const json* v = Find(name)) {
            if (!v->is_boolean()) Fail(name, "true or false", *v);
            out = v->get<bool>();
        }
    }
    void Read(const char* name, std::string& out) const {
        if (const json* v = Find(name)) {
            if (!v->is_string()) Fail(name, "a text", *v);
            out = v->get<std::string>();
        }
    }
    void Read(const char* name, std::vector<int>& out) const {
        if (const json* v = Find(name)) {
            if (!v->is_array()) Fail(name, "an array of integers", *v);
            out.clear();
            for (const json& e : *v) {
                if (!e.is_number_integer()) Fail(name, "an array of integers", *v);
                long long n = e.get<long long>();
                if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                    Fail(name, "an array of integers in range", *v);
                out.push_back(int(n));
            }
        }
    }
    template <class E>
    requires std::is_enum_v<E>
    void Read(const char* name, E& out) const {
        int v = static_cast<int>(out);
        Read(name, v);
        out = static_cast<E>(v);
    }

private:
    const json* Find(const char* name) const {
        auto it = _object.find(name);
        if (it == _object.end() || it->is_null()) return nullptr;
        return &*it;
    }
    [[noreturn]] void Fail(const char* name, const char* expected, const json& got) const {
        std::string shown = got.dump();
        if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
        throw std::runtime_error("element " + std::to_string(_index) + ", member \"" + name +
                                 "\": expected " + expected + ", got " + shown);
    }

    const json& _object;
    std::size_t _index;
};

void Fill(const MemberReader& m, ChapterConfig& r) {
    m.Read("id", r.id);
    m.Read("dependId", r.dependId);
    m.Read("dependStory", r.dependStory);
    m.Read("storyValue", r.storyValue);
    m.Read("title", r.title);
    m.Read("name", r.name);
    m.Read("backgroundImage", r.backgroundImage);
}

void Fill(const MemberReader& m, StageConfig& r) {
    m.Read("id", r.id);
    m.Read("chapter", r.chapter);
    m.Read("scene", r.scene);
    m.Read("title", r.title);
    m.Read("description", r.description);
    m.Read("backgroundImage", r.backgroundImage);
    m.Read("countdown", r.countdown);
    m.Read("skipSettle", r.skipSettle);
    m.Read("disableMenu", r.disableMenu);
    m.Read("comicName", r.comicName);
    m.Read("talkID", r.talkID);
    m.Read("endTalk", r.endTalk);
    m.Read("perfectTime", r.perfectTime);
    m.Read("perRemoveScore", r.perRemoveScore);
}

void Fill(const MemberReader& m, ArticleConfig& r) {
    m.Read("id", r.id);
    m.Read("name", r.name);
    m.Read("count", r.count);
    m.Read("style", r.style);
    m.Read("texture", r.texture);
    m.Read("text", r.text);
    m.Read("model", r.model);
}

void Fill(const MemberReader& m, TalkConfig& r) {
    m.Read("ID", r.ID);
    m.Read("TalkerType", r.TalkerType);
    m.Read("WaitTime", r.WaitTime);
    m.Read("TalkList", r.TalkList);
}

void Fill(const MemberReader& m, StoryConfig& r) {
    m.Read("name", r.name);
    m.Read("value", r.value);
    m.Read("description", r.description);
}

template <class R>
std::vector<R> ParseArray(std::string_view text) {
    json root = json::parse(text.begin(), text.end());  // throws json::parse_error with its position
    if (!root.is_array())
        throw std::runtime_error("expected a JSON array of records, got " + std::string(root.type_name()));
    std::vector<R> records;
    records.reserve(root.size());
    for (std::size_t i = 0; i < root.size(); ++i) {
        const json& element = root[i];
        if (!element.is_object())
            throw std::runtime_error("element " + std::to_string(i) + ": expected an object, got " +
                                     std::string(element.type_name()));
        R record;
        Fill(MemberReader(element, i), record);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

std::vector<ChapterConfig> ParseChapters(std::string_view text) {
    return ParseArray<ChapterConfig>(text);
}
std::vector<StageConfig> ParseStages(std::string_view text) {
    return ParseArray<StageConfig>(text);
}
std::vector<ArticleConfig> ParseArticles(std::string_view text) {
    return ParseArray<ArticleConfig>(text);
}
std::vector<TalkConfig> ParseTalks(std::string_view text) {
    return ParseArray<TalkConfig>(text);
}
std::vector<StoryConfig> ParseStories(std::string_view text) {
    return ParseArray<StoryConfig>(text);
}

}  // namespace game::ConfigParsing
