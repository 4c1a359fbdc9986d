// The loaders the asset store dispatches to, keyed by asset type and file extension. A loader has
// two halves: `read` turns a file into decoded data and may run on a worker thread (it touches no
// engine object), `create` makes the asset from that data on the main thread. Modules add their
// own (pictures, clips) with AssetStore::RegisterLoader.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// What a loader's `create` gives back. A store-owned asset (a text, a picture) is put in `owned`;
// an asset that lives elsewhere (a template's root lives in the template scene) only in `object`.
struct LoadedAsset {
    Object* object = nullptr;
    std::unique_ptr<Object> owned;
};

struct AssetFile {
    std::string path;            // the asset path asked for, without extension ("UI/UITemplate/_UIRoot")
    std::filesystem::path file;  // the file found for it
    std::filesystem::path root;  // the assets folder it was found in
    bool async = false;          // read on a worker thread: a loader may read ahead what it will need
};

struct AssetLoader {
    std::type_index type = typeid(void);  // the class of the assets it makes
    std::vector<std::string> extensions;  // tried in order, e.g. {".json", ".txt"}
    // Any thread. Answers the decoded data, or null after logging why the file cannot be used.
    std::function<std::shared_ptr<void>(const AssetFile& file)> read;
    // Main thread. Makes the asset from what `read` answered (never null here).
    std::function<LoadedAsset(const AssetFile& file, std::shared_ptr<void> data)> create;
};

}  // namespace engine
