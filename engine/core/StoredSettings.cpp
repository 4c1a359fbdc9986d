/*
 * Keeps typed settings in one in-memory map and mirrors that map to a JSON file. The public calls
 * that use the map take the store's mutex and then reach the file through Loaded or Load, so file
 * reads and writes happen one at a time. Getters answer from the map; setters and deletes change
 * it and then have Write serialize the whole map again. Two flags carry state between calls: one
 * marks a file that must be set aside before it is replaced, the other marks changes the file
 * lacks. Load, Loaded and Write expect the lock to be held and must not take it, since std::mutex
 * is not recursive.
 */
#include "engine/core/StoredSettings.h"

#include <cmath>
#include <map>
#include <mutex>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {

namespace {

constexpr const char* kTag = "StoredSettings";
constexpr const char* kFileName = "settings.json";
constexpr int kFormatVersion = 1;

using json = nlohmann::json;
using StoredValue = std::variant<int, float, std::string>;

struct Store {
    std::mutex mutex;
    bool loaded = false;
    std::filesystem::path file;  // the file the values belong to
    // The transparent comparator lets find and count take a string_view without building a
    // std::string.
    std::map<std::string, StoredValue, std::less<>> values;
    bool damagedOnDisk = false;  // the file there is not ours to overwrite without keeping a copy
    bool dirty = false;          // memory holds changes the file does not
};

Store& TheStore() {
    static auto* store = new Store;  // never destroyed: safe to use from exit-time code
    return *store;
}

// Serializing is the test: dump() throws on a string that is not valid UTF-8. Running it before
// anything enters the map keeps one bad string from making every later Serialize throw.
bool IsValidUtf8(std::string_view text) {
    try {
        (void)json(std::string(text)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// JSON has no literal for NaN or the infinities, and the library would write them as null, so they
// travel as strings. Finite floats widen to double exactly and so come back as the same float.
json FloatToJson(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

bool FloatFromJson(const json& j, float& out) {
    // Accepts integers too, so a hand-edited {"float": 1} reads as 1.0f.
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = NAN;
        else if (s == "inf")
            out = INFINITY;
        else if (s == "-inf")
            out = -INFINITY;
        else
            return false;
        return true;
    }
    return false;
}

// One entry: an object with exactly one member, "int", "float" or "string", of that kind.
bool EntryFromJson(const json& entry, StoredValue& out) {
    if (!entry.is_object() || entry.size() != 1) return false;
    auto member = entry.begin();
    const std::string& kind = member.key();
    const json& v = member.value();
    if (kind == "int") {
        if (!v.is_number_integer()) return false;
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // needs its own range check. 2147483648 takes this branch and is refused; -5 takes the
        // other and is kept.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > std::uint64_t(INT32_MAX)) return false;
            out = int(u);
        } else {
            auto i = v.get<std::int64_t>();
            if (i < INT32_MIN || i > INT32_MAX) return false;
            out = int(i);
        }
        return true;
    }
    if (kind == "float") {
        float f;
        if (!FloatFromJson(v, f)) return false;
        out = f;
        return true;
    }
    if (kind == "string") {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    }
    return false;
}

std::string Serialize(const Store& store) {
    json values = json::object();
    for (const auto& [key, value] : store.values) {
        if (const int* i = std::get_if<int>(&value))
            values[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            values[key] = {{"float", FloatToJson(*f)}};
        else
            values[key] = {{"string", std::get<std::string>(value)}};
    }
    json root = {{"version", kFormatVersion}, {"values", std::move(values)}};
    return root.dump(2) + "\n";
}

// Reads the file of the current config folder; called with the store locked.
void Load(Store& store, std::filesystem::path file) {
    // Set before the read can fail: a missing or damaged file also counts as loaded, so its
    // warning is logged once and not again at every getter.
    store.loaded = true;
    store.file = std::move(file);
    store.values.clear();
    store.damagedOnDisk = false;
    store.dirty = false;

    const std::string name = store.file.string();
    std::string text;
    if (!ReadTextFile(store.file, text)) {
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // file that is there.
        if (std::filesystem::exists(std::filesystem::symlink_status(store.file, ec))) {
            // There but unreadable (ReadTextFile said why): keep it aside before writing ours.
            store.damagedOnDisk = true;
            Log::WarningF(kTag, "settings file {} cannot be read; using the defaults", name);
        }
        return;  // no file yet: the defaults, quietly
    }

    // With exceptions off, bad text gives a discarded value, which is tested next.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        store.damagedOnDisk = true;
        Log::WarningF(kTag, "settings file {} is not valid JSON (cut short or damaged); using the defaults",
                      name);
        return;
    }
    auto values = root.is_object() ? root.find("values") : root.end();
    if (!root.is_object() || values == root.end() || !values->is_object()) {
        store.damagedOnDisk = true;
        Log::WarningF(kTag, "settings file {} has the wrong shape (no \"values\" object); using the defaults",
                      name);
        return;
    }
    std::size_t bad = 0;
    for (const auto& [key, entry] : values->items()) {
        StoredValue v;
        if (EntryFromJson(entry, v))
            store.values.emplace(key, std::move(v));
        else
            ++bad;
    }
    if (bad > 0) {
        // The good entries stay usable, but the next write would drop the bad ones, so the file is
        // marked to be kept as a copy first.
        store.damagedOnDisk = true;
        Log::WarningF(kTag, "settings file {} has {} entries of the wrong shape; those keys use the defaults",
                      name, bad);
    }
}

// Loads on first use, and again when the config folder has moved (UserFolders::SetUserDir).
Store& Loaded(Store& store) {
    std::filesystem::path file = UserFolders::ConfigDir() / kFileName;
    if (!store.loaded || file != store.file) Load(store, std::move(file));
    return store;
}

// Writes the store; called with it locked.
bool Write(Store& store) {
    if (store.damagedOnDisk) {
        std::filesystem::path copy = store.file;
        copy += ".bad";
        std::error_code ec;
        std::filesystem::rename(store.file, copy, ec);
        // A file that has vanished since it was loaded leaves nothing to keep, so that error lets
        // the write go ahead. After any other error damagedOnDisk stays set and the next write
        // tries the rename again.
        if (ec && ec != std::errc::no_such_file_or_directory) {
            Log::WarningF(kTag, "cannot keep the damaged settings file {} as {} ({}); not overwriting it",
                          store.file.string(), copy.string(), ec.message());
            store.dirty = true;
            return false;
        }
        store.damagedOnDisk = false;
    }
    bool ok = WriteFileAtomically(store.file, Serialize(store));
    store.dirty = !ok;
    return ok;
}

template <class T>
bool Same(const T& a, const T& b) {
    // Plain == would call 0.0f and -0.0f equal and lose the sign change, and would call NaN
    // different from itself and rewrite the file each time it is set.
    if constexpr (std::is_same_v<T, float>)
        return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
    else
        return a == b;
}

template <class T>
bool SetValue(std::string_view key, T value) {
    if (!IsValidUtf8(key)) {
        Log::Warning(kTag, "a settings key that is not valid UTF-8 was refused");
        return false;
    }
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Loaded(store);
    auto it = store.values.find(key);
    if (it != store.values.end()) {
        // old is null when the key holds another kind, so changing int 1 to float 1.0 is written.
        // A dirty store skips this shortcut, so setting the same value again retries a failed
        // write.
        if (const T* old = std::get_if<T>(&it->second); old && !store.dirty && Same(*old, value))
            return true;  // unchanged: the file already says so
        it->second = std::move(value);
    } else {
        store.values.emplace(std::string(key), std::move(value));
    }
    return Write(store);
}

template <class T>
T GetValue(std::string_view key, T defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Loaded(store);
    auto it = store.values.find(key);
    if (it == store.values.end()) return defaultValue;
    // Kinds are not converted: after SetInt(key, 1), GetFloat(key, 0.5f) answers 0.5.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

}  // namespace

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    return GetValue<int>(key, defaultValue);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
    return GetValue<float>(key, defaultValue);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    return GetValue<std::string>(key, std::string(defaultValue));
}

bool StoredSettings::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return Loaded(store).values.count(key) > 0;
}

bool StoredSettings::SetInt(std::string_view key, int value) {
    return SetValue<int>(key, value);
}
bool StoredSettings::SetFloat(std::string_view key, float value) {
    return SetValue<float>(key, value);
}

bool StoredSettings::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(value)) {
        Log::WarningF(kTag, "the value for settings key {} is not valid UTF-8 and was refused", key);
        return false;
    }
    return SetValue<std::string>(key, std::string(value));
}

bool StoredSettings::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Loaded(store);
    auto it = store.values.find(key);
    // With no such key there is nothing to remove, but changes left by a failed write are still
    // tried, so the answer tells whether the file matches memory.
    if (it == store.values.end()) return !store.dirty || Write(store);
    store.values.erase(it);
    return Write(store);
}

bool StoredSettings::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Loaded(store);
    std::error_code ec;
    bool fileThere = std::filesystem::exists(std::filesystem::symlink_status(store.file, ec));
    // An existing file is rewritten even when the map is empty, because it may hold damaged
    // content or entries that were skipped. With no file, none is created.
    if (store.values.empty() && !store.dirty && !fileThere) return true;
    store.values.clear();
    return Write(store);
}

bool StoredSettings::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Loaded(store);
    return !store.dirty || Write(store);
}

void StoredSettings::Reload() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Calls Load directly, since Loaded would keep the cached values while the path is unchanged.
    // Changes not yet written are dropped.
    Load(store, UserFolders::ConfigDir() / kFileName);
}

std::filesystem::path StoredSettings::FilePath() {
    // Worked out from the current config folder and not from store.file, so it is right before the
    // first load and after the folder moves, and needs no lock.
    return UserFolders::ConfigDir() / kFileName;
}

void StoredSettings::ResetForTests() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Clearing this makes the next call read the file again.
    store.loaded = false;
    store.file.clear();
    store.values.clear();
    store.damagedOnDisk = false;
    store.dirty = false;
}

}  // namespace engine
