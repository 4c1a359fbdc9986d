// The asset store's loader of templates: a .json file parsed on any thread, its prototype tree
// built on the main thread in the template scene.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
[[maybe_unused]] const bool templateLoaderRegistered = [] {
    AssetLoader loader;
    loader.type = typeid(GameObject);
    loader.extensions = {".json"};
    loader.read = [](const AssetFile& f) -> std::shared_ptr<void> {
        std::ifstream in(f.file, std::ios::binary);
        if (!in) {
            Log::ErrorF("Templates", "{}: cannot be read", f.file.string());
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return TemplateReader::Parse(text.str(), f.file.string());
    };
    loader.create = [](const AssetFile& f, std::shared_ptr<void> data) {
        LoadedAsset out;
        out.object =
            TemplateReader::Build(*std::static_pointer_cast<nlohmann::json>(data), f.file.string(), f.path);
        return out;
    };
    AssetStore::RegisterLoader(std::move(loader));
    return true;
}();
}  // namespace

}  // namespace engine
