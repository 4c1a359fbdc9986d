// The audio service: effect sounds (flat, at a position, on an object), admission by clip name
// (a minimum interval, a per-name count and a cap on all counted sounds), music, the three mixer
// groups and the player's switches and volumes kept in the stored settings.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioGroupController.h"
#include "game/core/SingletonTemplate.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BallAudioListener;

class AudioManager : public SingletonTemplate<AudioManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    void Init();
    bool initialised() const { return _initialised; }
    // The instance when there is one, without making it (for components being destroyed).
    static AudioManager* Existing() { return _existing; }

    bool audioEffectEnabled() const { return _audioEffectEnabled; }
    void audioEffectEnabled(bool value);
    bool audioMusciEnabled() const { return _audioMusciEnabled; }
    void audioMusciEnabled(bool value);
    float backgroundVolum() const { return _backgroundVolum; }
    void backgroundVolum(float value);
    float effectVolum() const { return _effectVolum; }
    void effectVolum(float value);

    AudioGroupController* master() const { return _master.get(); }
    AudioGroupController* music() const { return _music.get(); }
    AudioGroupController* sound() const { return _sound.get(); }
    BallAudioListener* listener() const;

    engine::AudioSource* PlayEffectMusicAtPosition(const Clip& clip, const glm::vec3& position, bool loop,
                                                   float soundInterval, int singleSoundMaxCount);
    // By name: always at most 3 of the name at once, whatever the caller's count.
    engine::AudioSource* PlayEffectMusicAtPosition(const std::string& name, const glm::vec3& position,
                                                   bool loop, float soundInterval, int singleSoundMaxCount);
    engine::AudioSource* PlayEffectMusic(const Clip& clip, bool loop, float soundInterval,
                                         int singleSoundMaxCount);
    engine::AudioSource* PlayEffectMusic(const std::string& name, bool loop, float soundInterval,
                                         int singleSoundMaxCount);
    engine::AudioSource* PlaySound(const Clip& clip, engine::Transform* transform, bool loop, float delay);
    engine::AudioSource* AddSound(const Clip& clip, engine::Transform* transform, bool loop);
    bool StopSound(engine::AudioSource* audio);
    void PlayBackgroundMusic(const std::string& name, bool loop);
    void StopBackgroundMusic();

    Clip GetAudioClip(const std::string& name, bool isBackGround);
    bool CanPlay(const Clip& clip, float soundInterval, int singleSoundMaxCount);

    int soundMaxCount = 10;
    int currentSoundCount = 0;
    // The sources of a name now playing and counted.
    std::size_t PlayingCount(const std::string& name) const;
    engine::AudioSource* currentBackgroundMusic() const { return _currentBackgroundMusic.Get(); }

    // A counted source's object is going away (whoever destroys it): uncount and unlist it.
    void OnCountedSoundDestroyed(const engine::Ref<engine::AudioSource>& source);

    ~AudioManager();

private:
    friend class SingletonTemplate<AudioManager>;
    AudioManager();
    engine::AudioSource* MakeSource(bool positional, engine::Transform* parent);
    engine::AudioSource* StartCounted(const Clip& clip, engine::AudioSource* source, bool loop, float delay);
    void Release(const engine::Ref<engine::AudioSource>& source);
    bool Unlist(const engine::Ref<engine::AudioSource>& source);
    void InstallHooks();

    static AudioManager* _existing;
    bool _initialised = false;
    engine::Ref<engine::GameObject> _audioRootTs;
    std::unordered_map<std::string, Clip> _audioEffectClipDic;
    std::map<std::string, std::vector<engine::Ref<engine::AudioSource>>> playingSounds;
    std::unordered_map<std::string, double> previousPlayTime;
    std::shared_ptr<engine::AudioMixer> audioMixer;
    std::unique_ptr<AudioGroupController> _master, _music, _sound;
    engine::Ref<BallAudioListener> _listener;
    engine::Ref<engine::AudioSource> _currentBackgroundMusic;
    bool _audioEffectEnabled = true;
    bool _audioMusciEnabled = true;
    float _backgroundVolum = 1.0f;
    float _effectVolum = 1.0f;
};

}  // namespace game
