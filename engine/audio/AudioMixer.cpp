// Mixer groups, their gains and the mixer file reader.
#include "engine/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {

// Multiplies linear factors from this group up to its root, which equals adding their decibels. A
// group at -20 dB (0.1) under a parent at -6 dB (about 0.5) comes out near 0.05.
float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* group = this; group; group = group->parent) {
        // Written as a negated comparison so that a NaN level, for which every comparison is
        // false, also counts as silence. One silent ancestor silences everything beneath it.
        if (!(group->volumeDecibels > kSilentDecibels)) return 0.0f;
        // The cap holds for each group by itself: +20 dB is a factor of 10, so a capped child
        // under a capped parent still reaches 100.
        gain *= std::pow(10.0f, std::min(group->volumeDecibels, 20.0f) / 20.0f);
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const std::string& text, const std::string& name) {
    // With exceptions turned off, malformed text yields a discarded value, which is no object and
    // so fails the next check.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("groups") || !json["groups"].is_array()) {
        Log::Warning("Audio", name + ": a mixer needs a \"groups\" array");
        return nullptr;
    }
    auto mixer = std::make_shared<AudioMixer>();
    mixer->_name = name;
    for (std::size_t i = 0; i < json["groups"].size(); ++i) {
        const auto& entry = json["groups"][i];
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
            Log::Warning("Audio", name + ": groups[" + std::to_string(i) + "] has no path");
            return nullptr;
        }
        auto group = std::make_shared<AudioMixerGroup>();
        group->path = entry["path"].get<std::string>();
        // For a root such as "Master" the search gives npos, and npos + 1 wraps to 0, so the whole
        // path becomes the name. "Master/Music" gives "Music".
        group->name = group->path.substr(group->path.find_last_of('/') + 1);
        group->parameter = entry.value("parameter", std::string());
        float volume =
            entry.contains("volume") && entry["volume"].is_number() ? entry["volume"].get<float>() : 0.0f;
        group->volumeDecibels = std::isfinite(volume) ? volume : 0.0f;
        auto slash = group->path.find_last_of('/');
        if (slash != std::string::npos) {
            // Only groups already read are searched, so a parent must stand earlier in the file.
            // The raw parent pointer survives growth of the vector because the groups themselves
            // live on the heap, held by shared pointers.
            std::string parentPath = group->path.substr(0, slash);
            for (auto& other : mixer->_groups)
                if (other->path == parentPath) group->parent = other.get();
            if (!group->parent) {
                Log::Warning("Audio", name + ": group " + group->path + " comes before its parent");
                return nullptr;
            }
        }
        mixer->_groups.push_back(std::move(group));
    }
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& assetPath) {
    // Callers loading the same path share one mixer, so a level set by one is heard by all. Failed
    // loads are not stored, and the next call tries the file again.
    static std::unordered_map<std::string, std::shared_ptr<AudioMixer>> cache;
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    // ".mixer", not ".json": the template checker reads every JSON file as a template.
    std::ifstream in(AssetStore::Get().root() / (assetPath + ".mixer"));
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    auto mixer = FromJson(text.str(), assetPath);
    if (mixer) cache.emplace(assetPath, mixer);
    return mixer;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& path) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : _groups) {
        const std::string& p = group->path;
        // The strict size test keeps the index of the preceding character in range. "Music"
        // matches "Master/Music", where index 12 - 5 - 1 = 6 holds the slash, but not
        // "Master/BigMusic".
        bool endsWith = p.size() > path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0 &&
                        p[p.size() - path.size() - 1] == '/';
        if (p == path || endsWith) found.push_back(group);
    }
    return found;
}

// Changes the first group in file order that exposes the name. An empty name is refused because
// groups without a parameter store an empty string too.
bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    if (!std::isfinite(decibels)) return false;
    for (auto& group : _groups)
        if (!parameter.empty() && group->parameter == parameter) {
            group->volumeDecibels = decibels;
            return true;
        }
    return false;
}

// Leaves the caller's value untouched when it returns false.
bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    for (const auto& group : _groups)
        if (!parameter.empty() && group->parameter == parameter) {
            decibels = group->volumeDecibels;
            return true;
        }
    return false;
}

}  // namespace engine
