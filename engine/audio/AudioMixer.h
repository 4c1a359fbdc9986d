// AudioMixer: a tree of mixer groups, each with a level in decibels that an exposed parameter
// names ("MusicVolume"). A source routed to a group is heard at the product of its group's and
// every ancestor's gain. Mixers are JSON text in a ".mixer" file:
//   {"groups": [{"path": "Master", "parameter": "MasterVolume", "volume": 0},
//               {"path": "Master/Music", "parameter": "MusicVolume", "volume": 0}, ...]}
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    // The floor of the scale: a group at or below it is silent.
    static constexpr float kSilentDecibels = -80.0f;

    std::string name;
    std::string path;
    std::string parameter;
    float volumeDecibels = 0.0f;
    AudioMixerGroup* parent = nullptr;

    // The linear gain of this group and its ancestors.
    float Gain() const;
};

class AudioMixer {
public:
    // Null (with a warning line naming the problem) when the text is no mixer.
    static std::shared_ptr<AudioMixer> FromJson(const std::string& text, const std::string& name);
    // "Audio/Mixer/MasterMixer" read from the assets folder, once; null when missing or bad.
    static std::shared_ptr<AudioMixer> Load(const std::string& assetPath);

    // Groups whose path is `path` or ends with "/" + `path`, in file order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& path) const;
    // The exposed parameters; false when no group exposes `parameter`.
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;

    const std::string& name() const { return _name; }

private:
    std::string _name;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
};

}  // namespace engine
