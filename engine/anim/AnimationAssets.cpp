// Loaders for controller and clip files. Parsing the JSON may run on a worker thread; building
// the controller (which may load its clip assets) runs on the main thread.
#include "engine/anim/AnimationAssets.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The read step of both loaders. The parsed value travels as shared_ptr<void>, which still
// destroys it correctly, and the create callbacks cast it back to nlohmann::json; the type made
// here and those casts must change together. Null means failure, already logged.
std::shared_ptr<void> ReadJson(const AssetFile& f) {
    std::ifstream in(f.file, std::ios::binary);
    if (!in) {
        Log::ErrorF("Anim", "{}: cannot be read", f.file.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so bad syntax gives a discarded value to test for
    // instead of a throw.
    auto j = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.str(), nullptr, false));
    if (j->is_discarded()) {
        Log::ErrorF("Anim", "{}: not valid JSON", f.file.string());
        return nullptr;
    }
    return j;
}

void Report(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) Log::Error("Anim", p);
}

// Clip names that the controller asks for go through LoadClip, so building one controller can load
// further assets. Problems are logged even when a usable controller comes back.
std::shared_ptr<const AnimatorController> Build(const nlohmann::json& j, const std::string& file) {
    std::vector<std::string> problems;
    auto c = AnimatorController::FromJson(
        j, file, problems, [](const std::string& name) { return AnimationAssets::LoadClip(name); });
    Report(problems);
    return c;
}

// The variable exists only to run this lambda during static initialisation, which registers both
// loaders without a call from elsewhere. Both take .json files, so the requested asset type tells
// them apart.
[[maybe_unused]] const bool loadersRegistered = [] {
    AssetLoader controllers;
    controllers.type = typeid(AnimatorControllerAsset);
    controllers.extensions = {".json"};
    controllers.read = ReadJson;
    controllers.create = [](const AssetFile& f, std::shared_ptr<void> data) {
        LoadedAsset out;
        // The data is dereferenced unchecked, so create must only run after ReadJson gave a
        // non-null result.
        auto c = Build(*std::static_pointer_cast<nlohmann::json>(data), f.file.string());
        if (!c) return out;
        auto asset = std::make_unique<AnimatorControllerAsset>();
        asset->controller = std::move(c);
        // The raw pointer is taken before the move, because asset is null afterwards.
        out.object = asset.get();
        out.owned = std::move(asset);
        return out;
    };
    AssetStore::RegisterLoader(std::move(controllers));

    AssetLoader clips;
    clips.type = typeid(AnimationClipAsset);
    clips.extensions = {".json"};
    clips.read = ReadJson;
    clips.create = [](const AssetFile& f, std::shared_ptr<void> data) {
        LoadedAsset out;
        std::vector<std::string> problems;
        auto clip = AnimationClip::FromJson(*std::static_pointer_cast<nlohmann::json>(data), f.file.string(),
                                            problems);
        Report(problems);
        if (!clip) return out;
        // A clip without a name takes that of its file: opening.json gives "opening". This has to
        // happen here, while the clip is still held through a non-const pointer.
        if (clip->name.empty()) clip->name = f.file.stem().string();
        auto asset = std::make_unique<AnimationClipAsset>();
        asset->clip = std::move(clip);
        out.object = asset.get();
        out.owned = std::move(asset);
        return out;
    };
    AssetStore::RegisterLoader(std::move(clips));
    return true;
}();

}  // namespace

namespace AnimationAssets {

std::shared_ptr<const AnimatorController> LoadController(const std::string& path) {
    auto* a = AssetStore::Get().Load<AnimatorControllerAsset>(path);
    // The caller shares ownership of the controller, so it stays valid even if the asset object
    // goes away.
    return a ? a->controller : nullptr;
}

std::shared_ptr<const AnimationClip> LoadClip(const std::string& path) {
    // Names arrive here from controller files and need not be asset paths; one that is not gives
    // null without asking the store to load it.
    if (!AssetStore::IsValidPath(path)) return nullptr;
    auto* a = AssetStore::Get().Load<AnimationClipAsset>(path);
    return a ? a->clip : nullptr;
}

std::shared_ptr<const AnimatorController> ControllerFromText(const std::string& text,
                                                             const std::string& fileName) {
    // The text is parsed without exceptions, as in ReadJson. The file name serves only to label
    // messages; nothing is read from it.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::ErrorF("Anim", "{}: not valid JSON", fileName);
        return nullptr;
    }
    return Build(j, fileName);
}

}  // namespace AnimationAssets

}  // namespace engine
