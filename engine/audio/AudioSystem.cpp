/*
 * Links audio sources to whichever back end is in use. A source gets a voice id on its first
 * successful Play and keeps it until Forget or StopAll; id 0 means it has none. Playing also puts
 * the source on the list that Update walks each frame to count down delayed starts and push fresh
 * settings to the back end. Voice ids mean something only to the device that made them, so a
 * change of device first drops them all.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    // Never destroyed: clips in static caches release their buffers through it at exit.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

AudioSystem::AudioSystem() : _device(MakeNullAudioDevice()) {}

// Has to run while the old device is still there. Both back ends number voices from 1, so an id
// carried over could name another source's voice on the new one.
void AudioSystem::StopAll() {
    for (AudioSource* source : _sources) {
        if (source->voice) _device->DestroyVoice(source->voice);
        source->voice = 0;
        source->waiting = false;
    }
    _sources.clear();
}

// On failure it returns false but leaves the null device in place, so later calls still have a
// back end to talk to.
bool AudioSystem::Init(AudioBackend backend, int loopbackFrequency) {
    StopAll();
    _device.reset();  // one OpenAL context at a time
    if (backend != AudioBackend::Null)
        _device = MakeOpenAlAudioDevice(backend == AudioBackend::Loopback, loopbackFrequency);
    if (_device) return true;
    _device = MakeNullAudioDevice();
    if (backend == AudioBackend::Device && !_saidNoDevice) {
        _saidNoDevice = true;
        Log::Warning("Audio", "no audio device: the game plays on silently");
    }
    return backend == AudioBackend::Null;
}

void AudioSystem::Shutdown() {
    StopAll();
    _device = MakeNullAudioDevice();
}

namespace {
VoiceSettings SettingsOf(const AudioSource& source) {
    VoiceSettings settings;
    float group = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->Gain() : 1.0f;
    float volume = std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
    // A volume of 0.5 in a group at -20 dB gives 0.5 * 0.1 = 0.05. Muting sets the gain to 0
    // without stopping the clip, which keeps running.
    settings.gain = source.mute ? 0.0f : volume * group;
    settings.pitch = source.pitch;
    settings.loop = source.loop;
    // The blend acts as a switch, not a mix: 0.4 plays flat, 0.5 plays fully positional.
    settings.positional = source.spatialBlend >= 0.5f;
    settings.position = source.transform()->position();
    settings.minDistance = source.minDistance;
    settings.maxDistance = source.maxDistance;
    return settings;
}
}  // namespace

void AudioSystem::Apply(AudioSource& source) {
    if (source.voice) _device->Apply(source.voice, SettingsOf(source));
}

// Playing again reuses the voice and restarts the clip. Settings go in before the start so that
// the first samples already have the right gain and place. If no voice can be made, the next Play
// asks again.
void AudioSystem::Play(AudioSource& source) {
    if (!source.clip) return;
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
    if (!source.voice) source.voice = _device->CreateVoice();
    if (!source.voice) return;
    Apply(source);
    _device->Play(source.voice, *source.clip);
}

void AudioSystem::Stop(AudioSource& source) {
    source.waiting = false;
    if (source.voice) _device->Stop(source.voice);
}

void AudioSystem::Forget(AudioSource& source) {
    auto it = std::find(_sources.begin(), _sources.end(), &source);
    if (it != _sources.end()) _sources.erase(it);
    if (source.voice) _device->DestroyVoice(source.voice);
    source.voice = 0;
    source.waiting = false;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return source.waiting || (source.voice && _device->IsPlaying(source.voice));
}

float AudioSystem::Offset(const AudioSource& source) const {
    return source.voice ? _device->Offset(source.voice) : 0.0f;
}

void AudioSystem::ReleaseClip(AudioClip& clip) {
    // The device pointer is empty for part of Init, while one back end is being swapped for
    // another.
    if (_device) _device->ReleaseClip(clip);
}

void AudioSystem::Update(float unscaledSeconds) {
    // The listener: the first enabled one on an active object, else the world's origin.
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (AudioListener* listener : AudioListener::All()) {
        position = listener->transform()->position();
        rotation = listener->transform()->rotation();
        break;
    }
    _device->SetListener(position, rotation);
    for (AudioSource* source : _sources) {
        if (source->waiting) {
            // A delay of 0.05 s at 0.016 s a frame leaves 0.034, 0.018, 0.002, then -0.014, so the
            // clip starts on the fourth update.
            source->delayLeft -= unscaledSeconds;
            if (source->delayLeft <= 0.0f) {
                source->waiting = false;
                // Does not disturb the loop: this source is already listed, so Play adds nothing
                // to the vector being walked.
                Play(*source);
            }
        }
        if (source->voice) _device->Apply(source->voice, SettingsOf(*source));
    }
    _device->Advance(unscaledSeconds);
}

std::vector<float> AudioSystem::RenderSamples(int frames) {
    // Two floats a frame: 512 frames need 1024. A negative count is treated as 0.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (!_device->RenderSamples(out.data(), frames)) out.clear();
    return out;
}

}  // namespace engine
