/*
 * Plays effect sounds and music through mixer groups and keeps count of the running effects. An
 * effect request passes CanPlay, gets a source from MakeSource and is listed and started by
 * StartCounted; a timer, StopSound or the destruction of its object takes it off the list again
 * through Unlist. playingSounds and currentSoundCount must change together, which is why listing
 * and unlisting each happen in one place. Init has to run first, since it builds the mixer
 * controllers and opens admission. Volume changes are stored at once and then applied to the music
 * or sound group.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/BallAudioListener.h"
#include "game/audio/CountedSound.h"
#include "game/data/AssetManager.h"
#include "game/data/StageHooks.h"
#include "game/timing/TimerManager.h"

namespace game {

AudioManager* AudioManager::_existing = nullptr;

AudioManager::AudioManager() {
    _existing = this;
}

AudioManager::~AudioManager() {
    // Only the registered instance clears the pointer, so Existing() gives null once that one is
    // gone.
    if (_existing == this) _existing = nullptr;
}

void AudioManager::Init() {
    engine::GameObject* root = engine::GameObject::Create("AudioRoot");
    // The root survives scene loads, and with it the listener, the music source and the flat and
    // positioned effects parented to it.
    engine::DontDestroyOnLoad(root);
    root->transform()->SetLocalPosition(glm::vec3(0.0f));
    root->transform()->SetLocalScale(glm::vec3(1.0f));
    _audioRootTs = root;

    BallAudioListener* ear = BallAudioListener::Create();
    ear->transform()->SetParent(root->transform(), false);
    _listener = ear;

    audioMixer = engine::AudioMixer::Load("Audio/Mixer/MasterMixer");
    // The built-in mixer has the same group paths and parameter names as the controllers below ask
    // for, so the rest of the setup runs unchanged without the asset.
    if (!audioMixer) {
        engine::Log::Warning("AudioManager", "no mixer Audio/Mixer/MasterMixer: sounds play at full volume");
        audioMixer =
            engine::AudioMixer::FromJson(R"({"groups": [{"path": "Master", "parameter": "MasterVolume"},
            {"path": "Master/Music", "parameter": "MusicVolume"}, {"path": "Master/Sound", "parameter": "SoundVolume"}]})",
                                         "built-in");
    }
    // Gives the first match or null. A controller with a null group still drives its volume,
    // because it works by parameter name; its sources just get no output group.
    auto group = [this](const char* path) {
        auto found = audioMixer->FindMatchingGroups(path);
        return found.empty() ? nullptr : found.front();
    };
    // The mixer must be set by now: each controller reads its parameter on construction and starts
    // out muted if that is at the lower bound.
    _master = std::make_unique<AudioGroupController>(audioMixer, group("Master"), "MasterVolume");
    _music = std::make_unique<AudioGroupController>(audioMixer, group("Master/Music"), "MusicVolume");
    _sound = std::make_unique<AudioGroupController>(audioMixer, group("Master/Sound"), "SoundVolume");

    _audioEffectClipDic.clear();
    playingSounds.clear();
    previousPlayTime.clear();

    // The switches first: they set the volumes to 1 or 0, which the volume reads then find.
    audioEffectEnabled(engine::StoredSettings::GetInt(AudioConfig::AUDIO_EFFECT_ENABLED_PREF_KEY, 1) != 0);
    audioMusciEnabled(engine::StoredSettings::GetInt(AudioConfig::AUDIO_MUSIC_ENABLED_PREF_KEY, 1) != 0);
    backgroundVolum(engine::StoredSettings::GetFloat(AudioConfig::AUDIO_BACKGROUND_VOLUM_KEY, 1.0f));
    effectVolum(engine::StoredSettings::GetFloat(AudioConfig::AUDIO_EFFECT_VOLUM_KEY, 1.0f));
    InstallHooks();
    // Set last: until then CanPlay refuses every request.
    _initialised = true;
}

// The hooks look the manager up through inst() at each call instead of capturing this, so they
// hold no pointer to a particular instance.
void AudioManager::InstallHooks() {
    StageHooks::playEffectAtPosition = [](const std::string& name, const glm::vec3& at, bool loop,
                                          float interval, int count) {
        AudioManager::inst().PlayEffectMusicAtPosition(name, at, loop, interval, count);
    };
    StageHooks::stopBackgroundMusic = [] { AudioManager::inst().StopBackgroundMusic(); };
    StageHooks::muteAudioSources = [](engine::GameObject* go, bool mute) {
        if (!go) return;
        for (engine::AudioSource* source : go->GetComponentsInChildren<engine::AudioSource>(false))
            source->mute = mute;
    };
}

BallAudioListener* AudioManager::listener() const {
    return _listener.Get();
}

// The switch acts through the volume: off goes to 0 and so fades the sound group out, on goes to 1
// and unmutes it.
void AudioManager::audioEffectEnabled(bool value) {
    _audioEffectEnabled = value;
    effectVolum(value ? 1.0f : 0.0f);
    engine::StoredSettings::SetInt(AudioConfig::AUDIO_EFFECT_ENABLED_PREF_KEY, value ? 1 : 0);
}

void AudioManager::audioMusciEnabled(bool value) {
    _audioMusciEnabled = value;
    backgroundVolum(value ? 1.0f : 0.0f);
    engine::StoredSettings::SetInt(AudioConfig::AUDIO_MUSIC_ENABLED_PREF_KEY, value ? 1 : 0);
}

namespace {
float Clamped(float value) {
    // NaN would pass through std::clamp unchanged, so anything not finite becomes 0; 1.7 becomes
    // 1.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}
void ApplyTo(AudioGroupController* group, float value) {
    // The controllers do not exist before Init; the value is then just kept and stored by the
    // caller.
    if (!group) return;
    if (value == 0.0f) {
        // Zero mutes instead of writing 0, so the sound fades: from 0.6 it takes 0.5 × 0.6 = 0.3.
        group->Mute(0.5f);
        return;
    }
    // Unmuting comes first, because a muted controller would only remember the new volume and stay
    // silent.
    if (group->muted()) group->muted(false);
    group->volume(value);
}
}  // namespace

void AudioManager::backgroundVolum(float value) {
    _backgroundVolum = Clamped(value);
    // The target is stored right away, even when the audible change is a fade that is still
    // running.
    engine::StoredSettings::SetFloat(AudioConfig::AUDIO_BACKGROUND_VOLUM_KEY, _backgroundVolum);
    ApplyTo(_music.get(), _backgroundVolum);
}

void AudioManager::effectVolum(float value) {
    _effectVolum = Clamped(value);
    engine::StoredSettings::SetFloat(AudioConfig::AUDIO_EFFECT_VOLUM_KEY, _effectVolum);
    ApplyTo(_sound.get(), _effectVolum);
}

AudioManager::Clip AudioManager::GetAudioClip(const std::string& name, bool isBackGround) {
    if (name.empty()) return nullptr;
    // Music clips are not put in the dictionary; the source playing one holds it.
    if (isBackGround) return engine::AudioClip::Load("Audio/" + name);
    if (auto it = _audioEffectClipDic.find(name); it != _audioEffectClipDic.end()) return it->second;
    Clip clip = engine::AudioClip::Load("Audio/" + name);
    // A failed load is not cached, so the next request for the name tries again.
    if (clip) _audioEffectClipDic.emplace(name, clip);
    return clip;
}

// Not a pure query: a name asked for the first time is entered in playingSounds and admitted at
// once. The tests below apply from its next request on, since an entry stays even when its list
// has become empty.
bool AudioManager::CanPlay(const Clip& clip, float soundInterval, int singleSoundMaxCount) {
    // Before the start sequence there are no timers to release one-shots with: nothing plays.
    if (!_initialised || !clip) return false;
    auto it = playingSounds.find(clip->name());
    if (it == playingSounds.end()) {
        playingSounds.emplace(clip->name(), std::vector<engine::Ref<engine::AudioSource>>{});
        return true;
    }
    if (static_cast<int>(it->second.size()) >= singleSoundMaxCount || currentSoundCount >= soundMaxCount)
        return false;
    auto last = previousPlayTime.find(clip->name());
    // The interval must be exceeded, not just met: with 0.5 and a last start at 10.0, a request at
    // 10.4 is refused and one at 10.6 passes.
    return last == previousPlayTime.end() || engine::Time::time - last->second > soundInterval;
}

std::size_t AudioManager::PlayingCount(const std::string& name) const {
    auto it = playingSounds.find(name);
    return it == playingSounds.end() ? 0 : it->second.size();
}

// Tries the asset template first and falls back to a bare object, so the result is never null. A
// source that came with the template keeps its own spatial blend; only one added here gets 1 for
// positional or 0 for flat.
engine::AudioSource* AudioManager::MakeSource(bool positional, engine::Transform* parent) {
    const char* templateName = positional ? "3DSound" : "2DSound";
    engine::GameObject* go = nullptr;
    try {
        if (AssetManager::inst().loader)
            go = AssetManager::inst().loader->Instantiate(EAssetType::Audio, templateName, glm::vec3(0.0f),
                                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    } catch (const std::exception& error) {
        // Without the template the sound is made in code: a missing asset costs its settings only.
        engine::Log::Warning("AudioManager", error.what());
    }
    if (!go) go = engine::GameObject::Create(templateName);
    engine::AudioSource* source = go->GetComponent<engine::AudioSource>();
    if (!source) {
        source = go->AddComponent<engine::AudioSource>();
        source->spatialBlend = positional ? 1.0f : 0.0f;
    }
    source->Stop();  // no play on creation
    if (parent) go->transform()->SetParent(parent, false);
    source->outputAudioMixerGroup = _sound ? _sound->mixer() : nullptr;
    return source;
}

engine::AudioSource* AudioManager::StartCounted(const Clip& clip, engine::AudioSource* source, bool loop,
                                                float delay) {
    engine::Ref<engine::AudioSource> ref(source);
    // Lists are keyed by the clip's own name, the same key CanPlay looks up.
    playingSounds[clip->name()].push_back(ref);
    // The interval runs from this call, also when a delay postpones the audible start.
    previousPlayTime[clip->name()] = engine::Time::time;
    currentSoundCount += 1;
    // This component reports the object's destruction whoever causes it, for instance when a
    // parent object goes away, so the count cannot keep a sound that no longer exists.
    source->gameObject()->AddComponent<CountedSound>()->source = ref;
    source->loop = loop;
    source->clip = clip;
    // The source takes the volume as it is at the start; later changes reach it through the mixer
    // group.
    source->volume = _effectVolum;
    if (delay > 0.0f)
        source->PlayDelayed(delay);
    else
        source->Play();
    // A delay of 0.5 and a clip of 2.0 release the source after 2.5. The lambda holds a Ref, not a
    // pointer, since the source may be destroyed earlier. A looping sound gets no timer and lasts
    // until StopSound or the destruction of its object.
    if (!loop)
        TimerManager::inst().Once(ETimerProvider::Update, std::max(delay, 0.0f) + clip->length(),
                                  [ref] { AudioManager::inst().Release(ref); });
    return source;
}

engine::AudioSource* AudioManager::PlayEffectMusicAtPosition(const Clip& clip, const glm::vec3& position,
                                                             bool loop, float soundInterval,
                                                             int singleSoundMaxCount) {
    if (!clip || !CanPlay(clip, soundInterval, singleSoundMaxCount)) return nullptr;
    engine::AudioSource* source =
        MakeSource(true, _audioRootTs.Get() ? _audioRootTs.Get()->transform() : nullptr);
    // Set after parenting, so the final place is the requested one whatever the parent's
    // transform.
    source->transform()->SetPosition(position);
    return StartCounted(clip, source, loop, 0.0f);
}

engine::AudioSource* AudioManager::PlayEffectMusicAtPosition(const std::string& name,
                                                             const glm::vec3& position, bool loop,
                                                             float soundInterval, int) {
    return PlayEffectMusicAtPosition(GetAudioClip(name, false), position, loop, soundInterval, 3);
}

engine::AudioSource* AudioManager::PlayEffectMusic(const Clip& clip, bool loop, float soundInterval,
                                                   int singleSoundMaxCount) {
    if (!clip || !CanPlay(clip, soundInterval, singleSoundMaxCount)) return nullptr;
    engine::AudioSource* source =
        MakeSource(false, _audioRootTs.Get() ? _audioRootTs.Get()->transform() : nullptr);
    return StartCounted(clip, source, loop, 0.0f);
}

engine::AudioSource* AudioManager::PlayEffectMusic(const std::string& name, bool loop, float soundInterval,
                                                   int singleSoundMaxCount) {
    return PlayEffectMusic(GetAudioClip(name, false), loop, soundInterval, singleSoundMaxCount);
}

engine::AudioSource* AudioManager::PlaySound(const Clip& clip, engine::Transform* transform, bool loop,
                                             float delay) {
    // Sounds on an object use a fixed interval of 0.5 and at most 3 per clip name.
    if (!clip || !transform || !CanPlay(clip, 0.5f, 3)) return nullptr;
    return StartCounted(clip, MakeSource(true, transform), loop, delay);
}

// Only prepares a source: it is neither started nor counted, so the admission limits do not see it
// and the caller has to play it.
engine::AudioSource* AudioManager::AddSound(const Clip& clip, engine::Transform* transform, bool loop) {
    if (!clip || !transform) return nullptr;
    engine::AudioSource* source = MakeSource(true, transform);
    source->loop = loop;
    source->clip = clip;
    source->volume = _effectVolum;
    return source;
}

// Compares ids, so it needs no live source. A second call for the same source returns false and
// leaves the count alone; that matters because Release and StopSound unlist first and the object's
// destruction then reports it again.
bool AudioManager::Unlist(const engine::Ref<engine::AudioSource>& source) {
    for (auto& [name, list] : playingSounds) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Id() == source.Id(); });
        if (it == list.end()) continue;
        list.erase(it);
        currentSoundCount = std::max(0, currentSoundCount - 1);
        return true;
    }
    return false;
}

void AudioManager::Release(const engine::Ref<engine::AudioSource>& source) {
    engine::AudioSource* live = source.Get();
    // A source destroyed before its timer fired was already unlisted by OnCountedSoundDestroyed.
    if (!live) return;
    Unlist(source);
    engine::Destroy(live->gameObject());
}

void AudioManager::OnCountedSoundDestroyed(const engine::Ref<engine::AudioSource>& source) {
    Unlist(source);
}

bool AudioManager::StopSound(engine::AudioSource* audio) {
    if (!audio || !audio->clip) return false;
    audio->Stop();
    engine::Ref<engine::AudioSource> ref(audio);
    // A source that is not counted, such as one from AddSound, is stopped but keeps its object,
    // and the result is false.
    if (!Unlist(ref)) return false;
    engine::Destroy(audio->gameObject());
    return true;
}

void AudioManager::PlayBackgroundMusic(const std::string& name, bool loop) {
    // One source serves all music; it is made on first use and again if its object has been
    // destroyed.
    if (!_currentBackgroundMusic) {
        engine::GameObject* go = engine::GameObject::Create("BackGrondSources");
        if (_audioRootTs) go->transform()->SetParent(_audioRootTs.Get()->transform(), false);
        engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
        source->loop = loop;
        source->outputAudioMixerGroup = _music ? _music->mixer() : nullptr;
        _currentBackgroundMusic = source;
    }
    engine::AudioSource* source = _currentBackgroundMusic.Get();
    Clip clip = GetAudioClip(name, true);
    // With no clip to load, whatever is playing goes on.
    if (!clip) return;
    if (source->clip == clip && source->isPlaying()) return;  // the same loop goes on
    source->clip = clip;
    source->volume = _backgroundVolum;
    source->Play();
}

void AudioManager::StopBackgroundMusic() {
    if (engine::AudioSource* source = _currentBackgroundMusic.Get()) {
        source->Stop();
        // Dropping the clip also gives up this source's share in it.
        source->clip = nullptr;
    }
}

}  // namespace game
