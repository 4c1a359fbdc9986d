/*
 * Turns an asset path into a cached object: the path is checked, resolved to a file through the
 * extensions of the type's loader, read, and made into an asset. A synchronous load does all of
 * this within the call; an asynchronous one reads in a task and comes back through the
 * MainThreadQueue to FinishAsync, which makes the asset and answers the waiting callbacks. Both
 * share _cache, while _pending gathers the requests for one key so that they share one read. The
 * maps have no lock, so methods that touch them belong on the main thread.
 */
#include "engine/assets/AssetStore.h"

#include <fstream>
#include <sstream>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Tasks.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Built on first use, so that a loader registered while statics are still being initialised, as
// the text loader below is, finds the map ready.
std::map<std::type_index, AssetLoader>& Loaders() {
    static std::map<std::type_index, AssetLoader> loaders;
    return loaders;
}

// An exception derived from std::exception stops here, so the other callbacks waiting for the same
// asset still run.
void Call(const std::function<void(Object*)>& callback, Object* asset, const std::string& path) {
    if (!callback) return;
    try {
        callback(asset);
    } catch (const std::exception& e) {
        Log::ErrorF("Assets", "the callback of the load of {} failed: {}", path, e.what());
    }
}
}  // namespace

AssetStore& AssetStore::Get() {
    // Never destroyed, like the World: at exit its assets would die after the object table.
    static AssetStore* store = new AssetStore();
    return *store;
}

AssetStore::AssetStore() = default;

void AssetStore::SetRoot(std::filesystem::path root) {
    // The cache is keyed without the root, so assets of the old folder would go on answering for
    // the new one.
    Clear();
    _root = std::move(root);
}

void AssetStore::RegisterLoader(AssetLoader loader) {
    std::type_index type = loader.type;
    Loaders().insert_or_assign(type, std::move(loader));
}

const AssetLoader* AssetStore::FindLoader(std::type_index type) {
    auto it = Loaders().find(type);
    return it == Loaders().end() ? nullptr : &it->second;
}

bool AssetStore::IsValidPath(const std::string& path) {
    // A colon could name a Windows drive, and a zero byte would cut the name short once it reaches
    // the system as a C string.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "UI/" start becomes 3,
    // equal to the size, and the empty last part is refused. For "UI" start also becomes 3, past
    // the size of 2, and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path AssetStore::Resolve(std::type_index type, const std::string& path) const {
    const AssetLoader* loader = FindLoader(type);
    if (!loader || !IsValidPath(path)) return {};
    // The first extension with a file wins: for a TextAsset, a .json hides a .txt of the same
    // name. A file system error counts as no file, as the error_code overload does not throw.
    for (const std::string& ext : loader->extensions) {
        std::filesystem::path file = _root / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

Object* AssetStore::FindCached(const Key& key) {
    auto it = _cache.find(key);
    if (it == _cache.end()) return nullptr;
    // An owned asset lives as long as its entry; one that is only referred to can die elsewhere,
    // so it is asked for through its Ref.
    if (it->second.owned) return it->second.owned.get();
    if (Object* o = it->second.ref.Get()) return o;
    _cache.erase(it);  // destroyed elsewhere (the World was reset): load it again
    return nullptr;
}

Object* AssetStore::Store(const Key& key, LoadedAsset asset) {
    // The pointer is taken before the move empties asset.owned. A null result is not cached, so
    // the next load tries again.
    Object* o = asset.owned ? asset.owned.get() : asset.object;
    if (!o) return nullptr;
    Entry& e = _cache[key];
    e.ref = Ref<Object>(o);
    e.owned = std::move(asset.owned);
    return o;
}

Object* AssetStore::Create(const Key& key, const AssetLoader& loader, const AssetFile& file,
                           std::shared_ptr<void> data) {
    return Store(key, loader.create(file, std::move(data)));
}

// Loads still pending are not consulted: a synchronous load reads the file itself, and FinishAsync
// then finds its asset in the cache and drops its own data.
Object* AssetStore::Load(std::type_index type, const std::string& path) {
    if (!IsValidPath(path)) {
        Log::WarningF("Assets", "'{}' is not a valid asset path", path);
        return nullptr;
    }
    Key key{type, path};
    if (Object* o = FindCached(key)) return o;
    const AssetLoader* loader = FindLoader(type);
    if (!loader) return nullptr;
    std::filesystem::path file = Resolve(type, path);
    if (file.empty()) return nullptr;
    AssetFile f{path, file, _root};
    std::shared_ptr<void> data = loader->read(f);
    if (!data) return nullptr;
    return Create(key, *loader, f, std::move(data));
}

Object* AssetStore::Adopt(std::type_index type, const std::string& path, std::shared_ptr<void> data) {
    Key key{type, path};
    if (Object* o = FindCached(key)) return o;
    const AssetLoader* loader = FindLoader(type);
    if (!loader || loader->extensions.empty() || !data || !IsValidPath(path)) return nullptr;
    std::filesystem::path file = Resolve(type, path);
    // The first extension gives `create` a plausible file name to work with, as the text loader
    // names its asset after the file's stem.
    if (file.empty()) file = _root / (path + loader->extensions.front());  // read, then gone
    return Create(key, *loader, AssetFile{path, file, _root}, std::move(data));
}

GameObject* AssetStore::LoadTemplate(const std::string& path) {
    return Load<GameObject>(path);
}

// The callback never runs inside this call; each way out posts it or leaves it with a pending
// load.
void AssetStore::LoadAsync(std::type_index type, const std::string& path,
                           std::function<void(Object*)> callback) {
    Key key{type, path};
    if (!IsValidPath(path)) {
        Log::WarningF("Assets", "'{}' is not a valid asset path", path);
        MainThreadQueue::Post([callback, path] { Call(callback, nullptr, path); });
        return;
    }
    if (FindCached(key)) {
        // Cached: still on a later frame, so callers see one behaviour. Looked up again then, in
        // case it was dropped in between.
        MainThreadQueue::Post(
            [this, key, callback] { Call(callback, Load(key.first, key.second), key.second); });
        return;
    }
    // A second request for a key joins the first: one read, and callbacks answered in the order
    // they were asked.
    if (auto it = _pending.find(key); it != _pending.end()) {
        it->second.callbacks.push_back(std::move(callback));
        return;
    }
    const AssetLoader* found = FindLoader(type);
    std::filesystem::path file = Resolve(type, path);
    if (!found || file.empty()) {
        MainThreadQueue::Post([callback, path] { Call(callback, nullptr, path); });
        return;
    }
    _pending[key].callbacks.push_back(std::move(callback));
    AssetLoader loader = *found;  // a copy: the registry may change while the file is read
    AssetFile f{path, file, _root, true};
    // Tells this load from a later one of the same key. If it starts at generation 0 and Clear()
    // makes that 1, its result is dropped even when the path has been asked for again, and cannot
    // answer the new request.
    std::uint64_t generation = _generation;
    auto task = RunTask([read = loader.read, f]() { return read(f); });
    // The continuation only posts, so that the maps are changed on the main thread. A read that
    // threw goes on with null data, just like one that answered null.
    task->ContinueWith([this, key, generation, loader, f](Task<std::shared_ptr<void>>& t) {
        std::shared_ptr<void> data;
        if (!t.IsFaulted())
            data = t.Result();
        else
            Log::ErrorF("Assets", "{}: reading failed: {}", f.file.string(), t.Error());
        MainThreadQueue::Post(
            [this, key, generation, loader, f, data] { FinishAsync(key, generation, &loader, f, data); });
    });
}

void AssetStore::FinishAsync(const Key& key, std::uint64_t generation, const AssetLoader* loader,
                             AssetFile file, std::shared_ptr<void> data) {
    if (generation != _generation) return;  // Clear() answered these callbacks already
    auto it = _pending.find(key);
    if (it == _pending.end()) return;
    // The entry is gone before any callback runs, so a callback may ask for the same path again or
    // call Clear() without disturbing this loop.
    std::vector<std::function<void(Object*)>> callbacks = std::move(it->second.callbacks);
    _pending.erase(it);
    Object* asset = FindCached(key);  // a synchronous load may have got there first
    if (!asset && data) asset = Create(key, *loader, file, std::move(data));
    Ref<Object> ref(asset);
    // Asked again for each callback: an earlier one may have dropped the asset.
    for (auto& callback : callbacks) Call(callback, ref.Get(), key.second);
}

void AssetStore::Unload(const std::string& path) {
    // Keys sort by type first, so the entries of one path may lie apart and the whole cache is
    // walked.
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->first.second != path) {
            ++it;
            continue;
        }
        // Out of the cache before the asset dies, so that a lookup made during its destruction
        // cannot find it. An owned asset is deleted when `entry` goes out of scope.
        Entry entry = std::move(it->second);
        it = _cache.erase(it);
        if (!entry.owned)
            if (Object* o = entry.ref.Get()) DestroyImmediate(o);
    }
}

void AssetStore::UnloadUnused() {
    std::map<Key, Entry> dropped;
    // Destruction works on a local map, so code it runs sees an empty cache and can load into it
    // without upsetting the loop.
    dropped.swap(_cache);
    for (auto& [key, entry] : dropped)
        if (!entry.owned)
            if (Object* o = entry.ref.Get()) DestroyImmediate(o);
}

void AssetStore::Clear() {
    // Raised first, so that results already posted or still being read are turned away by
    // FinishAsync; their callbacks are posted below with null.
    ++_generation;
    std::map<Key, Pending> pending;
    pending.swap(_pending);
    for (auto& [key, p] : pending)
        for (auto& callback : p.callbacks)
            MainThreadQueue::Post([callback, path = key.second] { Call(callback, nullptr, path); });
    UnloadUnused();
}

// Text files, read whole.
namespace {
[[maybe_unused]] const bool textLoaderRegistered = [] {
    AssetLoader loader;
    loader.type = typeid(TextAsset);
    loader.extensions = {".json", ".txt"};
    loader.read = [](const AssetFile& f) -> std::shared_ptr<void> {
        std::ifstream in(f.file, std::ios::binary);
        if (!in) {
            Log::ErrorF("Assets", "{}: cannot be read", f.file.string());
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return std::make_shared<std::string>(text.str());
    };
    loader.create = [](const AssetFile& f, std::shared_ptr<void> data) {
        auto asset = std::make_unique<TextAsset>();
        asset->name = f.file.stem().string();
        // Nothing checks this cast: the data must come from this loader's own `read`, also when it
        // arrives through Adopt. The text is moved out, so the data serves for one asset only.
        asset->text = std::move(*std::static_pointer_cast<std::string>(data));
        LoadedAsset out;
        out.object = asset.get();
        out.owned = std::move(asset);
        return out;
    };
    AssetStore::RegisterLoader(std::move(loader));
    return true;
}();
}  // namespace

}  // namespace engine
