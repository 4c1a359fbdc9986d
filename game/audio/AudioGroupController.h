// One mixer group seen as a linear 0-1 volume over its exposed decibel parameter (0 is -80 dB,
// 1 is 0 dB), with a mute that remembers the volume it silenced and a fading mute.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/Tween.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace game {

class AudioGroupController {
public:
    static constexpr float LowerVolumeBound = -80.0f;
    static constexpr float UpperVolumeBound = 0.0f;

    AudioGroupController(std::shared_ptr<engine::AudioMixer> master,
                         std::shared_ptr<engine::AudioMixerGroup> group, std::string volumeParameterName);
    ~AudioGroupController();

    const std::shared_ptr<engine::AudioMixerGroup>& mixer() const { return _mixer; }
    float volume() const;
    void volume(float value);
    bool muted() const { return _muted; }
    void muted(bool value);
    // Fades to silence over dt × the current volume, then counts as muted.
    void Mute(float dt);

    std::shared_ptr<engine::AudioMixer> master;
    std::string volumeParameterName;
    float volumeBeforeMute = 1.0f;

private:
    float ReadVolume() const;
    void WriteVolume(float value);
    void StopFade();
    std::shared_ptr<engine::AudioMixerGroup> _mixer;
    bool _muted = false;
    engine::Tween _fade;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
