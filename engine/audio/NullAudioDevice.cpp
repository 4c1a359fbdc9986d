// The silent back end: voices keep time so that one-shot sounds end when their clip would.
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

// Stands in for a sound card by keeping a clock for each voice. Play takes the clip's length and
// rewinds, Advance moves the clocks, and IsPlaying turns false once a clip that does not loop has
// run its length. Calls with an unknown voice id do nothing.
class NullAudioDevice : public AudioDevice {
public:
    AudioBackend backend() const override { return AudioBackend::Null; }
    int CreateVoice() override {
        // Numbering starts at 1 because 0 tells the caller that no voice was made.
        _voices[_next] = Voice{};
        return _next++;
    }
    void DestroyVoice(int voice) override { _voices.erase(voice); }
    void Play(int voice, AudioClip& clip) override {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return;
        it->second.length = clip.length();
        it->second.offset = 0.0f;
        it->second.playing = true;
    }
    void Stop(int voice) override {
        if (auto it = _voices.find(voice); it != _voices.end()) it->second.playing = false;
    }
    bool IsPlaying(int voice) const override {
        auto it = _voices.find(voice);
        return it != _voices.end() && it->second.playing;
    }
    float Offset(int voice) const override {
        auto it = _voices.find(voice);
        return it == _voices.end() ? 0.0f : it->second.offset;
    }
    void Apply(int voice, const VoiceSettings& settings) override {
        if (auto it = _voices.find(voice); it != _voices.end()) {
            it->second.loop = settings.loop;
            // A pitch of zero or less would hold the clock still or run it backwards, and the
            // voice would never end, so normal speed is used instead.
            it->second.pitch = settings.pitch > 0.0f ? settings.pitch : 1.0f;
        }
    }
    void SetListener(const glm::vec3&, const glm::quat&) override {}
    void Advance(float seconds) override {
        for (auto& [id, voice] : _voices) {
            if (!voice.playing) continue;
            // Pitch scales time: at pitch 2 a clip of 3 seconds ends after 1.5.
            voice.offset += seconds * voice.pitch;
            if (voice.offset < voice.length) continue;
            // Looping carries the overshoot over: length 2 and offset 2.1 continue at 0.1. The
            // length test avoids fmod by zero, so an empty looping clip simply stops.
            if (voice.loop && voice.length > 0.0f)
                voice.offset = std::fmod(voice.offset, voice.length);
            else
                voice.playing = false;
        }
    }

private:
    struct Voice {
        float length = 0.0f;
        float offset = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
    };
    std::unordered_map<int, Voice> _voices;
    int _next = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
