// The audio system: owns the back end, and once a frame hands every source's volume (its own
// times its mixer group's), loop and place, and the listener's place, to it. Until Init it runs
// on the null back end. With no sound device it falls back to null and says so once.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem {
public:
    static AudioSystem& Get();

    // Device: the default sound card, or null (one line in the log) when there is none.
    // Loopback: the OpenAL device that renders on request; false when OpenAL lacks it.
    // Sources playing on the old back end are stopped.
    bool Init(AudioBackend backend, int loopbackFrequency = 44100);
    void Shutdown();
    AudioBackend backend() const { return _device->backend(); }

    // Called by the main loop after the late update with the unscaled frame time.
    void Update(float unscaledSeconds);
    // Loopback: stereo float frames, left then right; empty on other back ends.
    std::vector<float> RenderSamples(int frames);

    // Source and clip bookkeeping.
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void Forget(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    float Offset(const AudioSource& source) const;
    void ReleaseClip(AudioClip& clip);
    // Applies one source's settings now rather than at the next Update.
    void Apply(AudioSource& source);

private:
    AudioSystem();
    void StopAll();
    std::unique_ptr<AudioDevice> _device;
    std::vector<AudioSource*> _sources;
    bool _saidNoDevice = false;
};

}  // namespace engine
