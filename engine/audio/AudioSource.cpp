// AudioSource and AudioListener registration and their calls into the audio system.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AudioSource, engine::Behaviour) {
    type.Field("clip", &AudioSource::clipName);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Field("mute", &AudioSource::mute);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
}

void AudioSource::Awake() {
    // A clip assigned in code before this point wins over the template's clipName.
    if (!clip && !clipName.empty()) clip = AudioClip::Load("Audio/" + clipName);
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    // Cancels a pending delayed start; otherwise the countdown would start the clip again later.
    waiting = false;
    AudioSystem::Get().Play(*this);
}

// Arms a countdown that AudioSystem::Update runs. Update visits only listed sources, hence the
// brief Play, and Stop clears the waiting flag, so the flag has to be set last.
void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    AudioSystem::Get().Stop(*this);
    AudioSystem::Get().Play(*this);  // makes the voice and lists the source
    AudioSystem::Get().Stop(*this);
    waiting = true;
    delayLeft = seconds;
}

void AudioSource::Stop() {
    AudioSystem::Get().Stop(*this);
}

bool AudioSource::isPlaying() const {
    return AudioSystem::Get().IsPlaying(*this);
}

float AudioSource::time() const {
    return AudioSystem::Get().Offset(*this);
}

// Silences the source but keeps its voice, so a later Play reuses it.
void AudioSource::OnDisable() {
    AudioSystem::Get().Stop(*this);
}

// The audio system holds a plain pointer to this source, which must leave its list before the
// object goes away.
void AudioSource::OnDestroy() {
    AudioSystem::Get().Forget(*this);
}

namespace {
// Being local to a function, the list is built on first use, whatever the order of static
// initialisation.
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> list;
    return list;
}
}  // namespace

ENGINE_REGISTER(AudioListener, engine::Behaviour) {}

void AudioListener::OnEnable() {
    auto& list = Listeners();
    // Keeps a listener from being listed twice. The order is that of enabling, and the audio
    // system hears from the front entry.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
void AudioListener::OnDisable() {
    auto& list = Listeners();
    // The remaining listeners keep their order, so the next one enabled takes over when the front
    // one leaves.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
const std::vector<AudioListener*>& AudioListener::All() {
    return Listeners();
}

}  // namespace engine
