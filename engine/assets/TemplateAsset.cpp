// The asset store's loader of templates: a .json file parsed on any thread, its prototype tree
// built on the main thread in the template scene. Read on a worker thread, a template also reads
// and parses ahead the nested templates it names, so that building it on the main thread does
// not wait for their files.
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Nested files read ahead for one template at most; the rest load when they are built.
constexpr std::size_t kMaxReadAhead = 256;

std::shared_ptr<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::ErrorF("Templates", "{}: cannot be read", file.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return TemplateReader::Parse(text.str(), file.string());
}

std::shared_ptr<void> ReadTemplate(const AssetFile& f) {
    auto data = std::make_shared<TemplateData>();
    data->root = ReadJson(f.file);
    if (!data->root) return nullptr;
    if (!f.async) return data;
    auto nested = std::make_shared<TemplateData::Nested>();
    std::vector<std::string> queue;
    TemplateReader::CollectNested(*data->root, queue);
    std::set<std::string> seen{f.path};
    while (!queue.empty() && nested->size() < kMaxReadAhead) {
        std::string path = std::move(queue.back());
        queue.pop_back();
        if (!seen.insert(path).second || !AssetStore::IsValidPath(path)) continue;
        std::filesystem::path file = f.root / (path + ".json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;  // reported where it is nested
        std::shared_ptr<nlohmann::json> json = ReadJson(file);
        if (json) TemplateReader::CollectNested(*json, queue);
        (*nested)[path] = std::move(json);
    }
    data->nested = std::move(nested);
    return data;
}

[[maybe_unused]] const bool templateLoaderRegistered = [] {
    AssetLoader loader;
    loader.type = typeid(GameObject);
    loader.extensions = {".json"};
    loader.read = &ReadTemplate;
    loader.create = [](const AssetFile& f, std::shared_ptr<void> data) {
        LoadedAsset out;
        out.object =
            TemplateReader::Build(*std::static_pointer_cast<TemplateData>(data), f.file.string(), f.path);
        return out;
    };
    AssetStore::RegisterLoader(std::move(loader));
    return true;
}();

}  // namespace

}  // namespace engine
