// The asset store: finds assets under the assets folder by kind folder and short name
// ("UI/UITemplate/_UIRoot" is assets/UI/UITemplate/_UIRoot.json), loads them through the loader of
// the asked type, and caches them by type and path.
//
//   Load<T>(path)                 at once; T* or null. A missing asset is not an error: null, no log.
//   LoadAsync<T>(path, callback)  the file is read and decoded on a worker thread; the asset is
//                                 made and `callback` runs on the main thread in a later frame
//                                 (through the MainThreadQueue the main loop drains), also when the
//                                 asset was cached already or is missing (then with null).
//
// Types known here: TextAsset (.json, .txt) and templates, GameObject (.json), whose root is a
// prototype living in the World's template scene (never active, never awake); copy it with
// engine::Instantiate. Other modules add loaders for their types (RegisterLoader).
// Asset paths come from data, so they are checked: no absolute paths, no "..", no backslashes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class AssetStore {
public:
    static AssetStore& Get();

    // The assets folder ("assets" in the working folder until set). Changing it empties the cache.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return _root; }

    // Adds (or replaces, for the same type) the loader of a type.
    static void RegisterLoader(AssetLoader loader);
    static const AssetLoader* FindLoader(std::type_index type);

    template <typename T>
    T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(typeid(T), path));
    }
    Object* Load(std::type_index type, const std::string& path);

    template <typename T>
    void LoadAsync(const std::string& path, std::function<void(T*)> callback) {
        LoadAsync(typeid(T), path,
                  callback
                      ? std::function<void(Object*)>([callback](Object* o) { callback(dynamic_cast<T*>(o)); })
                      : std::function<void(Object*)>());
    }
    // `callback` may be empty: the asset is loaded and cached all the same.
    void LoadAsync(std::type_index type, const std::string& path, std::function<void(Object*)> callback);

    // Makes (and caches) the asset of `path` from data its loader's `read` answered earlier, as a
    // loader that read ahead does; answers the cached asset when there is one already.
    Object* Adopt(std::type_index type, const std::string& path, std::shared_ptr<void> data);

    // A template's prototype root, or null.
    GameObject* LoadTemplate(const std::string& path);

    // The file an asset path names for a type, or an empty path when there is none.
    std::filesystem::path Resolve(std::type_index type, const std::string& path) const;
    // Whether `path` may name an asset (relative, no "..", no backslash, not empty).
    static bool IsValidPath(const std::string& path);

    // Drops one cached asset (all types); store-owned assets are deleted, templates destroyed.
    void Unload(const std::string& path);
    // Drops every cached asset. Instances made from templates are copies and stay; Refs to the
    // dropped assets read null; the next Load reads the file again.
    void UnloadUnused();
    // UnloadUnused, and loads still on their way complete with null (tests, a clean start).
    void Clear();

    std::size_t cachedCount() const { return _cache.size(); }
    std::size_t pendingCount() const { return _pending.size(); }

private:
    AssetStore();
    using Key = std::pair<std::type_index, std::string>;
    struct Entry {
        Ref<Object> ref;
        std::unique_ptr<Object> owned;
    };
    struct Pending {
        std::vector<std::function<void(Object*)>> callbacks;
    };
    Object* FindCached(const Key& key);
    Object* Store(const Key& key, LoadedAsset asset);
    Object* Create(const Key& key, const AssetLoader& loader, const AssetFile& file,
                   std::shared_ptr<void> data);
    void FinishAsync(const Key& key, std::uint64_t generation, const AssetLoader* loader, AssetFile file,
                     std::shared_ptr<void> data);

    std::filesystem::path _root = "assets";
    std::map<Key, Entry> _cache;
    std::map<Key, Pending> _pending;
    std::uint64_t _generation = 0;  // bumped by Clear: loads started before it are dropped
};

}  // namespace engine
