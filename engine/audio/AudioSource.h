// AudioSource: plays a clip, flat (spatialBlend 0) or at its object's place (spatialBlend 1),
// through a mixer group. Its volume, loop and place reach the back end once a frame; disabling or
// destroying it stops its sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource)
public:
    // Template field: the clip's asset path under Audio/ ("ButtonSound"); loaded at Awake.
    std::string clipName;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 positional
    float minDistance = 1.0f;   // full volume inside it
    float maxDistance = 50.0f;  // no further fall-off beyond it

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    void Play();
    // Starts after `seconds` of unscaled time.
    void PlayDelayed(float seconds);
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The audio system's bookkeeping.
    int voice = 0;
    float delayLeft = 0.0f;
    bool waiting = false;
};

// Where sounds are heard from: the first enabled listener's place and rotation.
class AudioListener : public Behaviour {
    ENGINE_COMPONENT(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<AudioListener*>& All();
};

}  // namespace engine
