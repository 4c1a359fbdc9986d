// The audio back ends behind the audio system: OpenAL (a sound card or the loopback device that
// renders samples on request) and null (no sound, but clips still take their length to end).
#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

enum class AudioBackend { Null, Device, Loopback };

struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool positional = false;
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 50.0f;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual AudioBackend backend() const = 0;
    // 0 when no more voices can be made.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual void Play(int voice, AudioClip& clip) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual float Offset(int voice) const = 0;
    virtual void Apply(int voice, const VoiceSettings& settings) = 0;
    virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Time passing for back ends with no clock of their own.
    virtual void Advance(float seconds) {}
    virtual void ReleaseClip(AudioClip& clip) {}
    // Loopback only: renders `frames` stereo frames of floats into `out`; false otherwise.
    virtual bool RenderSamples(float* out, int frames) { return false; }
};

std::unique_ptr<AudioDevice> MakeNullAudioDevice();
// Null when OpenAL has no such device.
std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice(bool loopback, int loopbackFrequency);

}  // namespace engine
