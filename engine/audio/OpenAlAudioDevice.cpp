// The OpenAL back end, on the default sound card or on the loopback device, which mixes only when
// asked and so gives the same samples on every run (tests listen through it).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Maps voice ids to OpenAL sources and clips to OpenAL buffers. A buffer is filled the first time
// its clip plays, shared by all voices playing that clip, and kept until ReleaseClip or the end of
// the device. The object owns the device and context passed to it.
class OpenAlAudioDevice : public AudioDevice {
public:
    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context, bool loopback)
        : _device(device), _context(context), _loopback(loopback) {
        // The al calls act on the current context, so this comes before any of them.
        alcMakeContextCurrent(_context);
        // Beyond the reference distance the gain falls as reference / distance when the rolloff
        // factor is 1. With a minDistance of 1, a source 4 units away is heard at 0.25, and past
        // maxDistance the gain stays where it is.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // An extension function has to be looked up at run time. On a sound card the pointer stays
        // null, which makes RenderSamples return false.
        if (_loopback)
            _render =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(_device, "alcRenderSamplesSOFT"));
    }
    // The order matters: sources go before the buffers attached to them, since a buffer in use
    // cannot be deleted, and the context is released and destroyed before its device is closed.
    // Clips outlive this object, so their buffer ids are reset.
    ~OpenAlAudioDevice() override {
        for (auto& [voice, source] : _sources) alDeleteSources(1, &source);
        for (auto& [clip, buffer] : _buffers) {
            alDeleteBuffers(1, &buffer);
            clip->backendBuffer = 0;
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    AudioBackend backend() const override {
        return _loopback ? AudioBackend::Loopback : AudioBackend::Device;
    }

    int CreateVoice() override {
        ALuint source = 0;
        // Clears any error left by earlier calls, so the check below tells only whether this
        // source was made.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        _sources[_next] = source;
        return _next++;
    }
    void DestroyVoice(int voice) override {
        auto it = _sources.find(voice);
        if (it == _sources.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        _sources.erase(it);
    }
    // Starts from the beginning each time. The source is stopped first because OpenAL refuses to
    // change the buffer of one that is playing or paused.
    void Play(int voice, AudioClip& clip) override {
        ALuint source = Source(voice);
        ALuint buffer = Buffer(clip);
        if (!source || !buffer) return;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(source);
    }
    void Stop(int voice) override {
        if (ALuint source = Source(voice)) alSourceStop(source);
    }
    bool IsPlaying(int voice) const override {
        ALuint source = Source(voice);
        if (!source) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    float Offset(int voice) const override {
        ALfloat offset = 0.0f;
        // An unknown voice leaves the offset at 0.
        if (ALuint source = Source(voice)) alGetSourcef(source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    void Apply(int voice, const VoiceSettings& s) override {
        ALuint source = Source(voice);
        if (!source) return;
        alSourcef(source, AL_GAIN, s.gain);
        // OpenAL accepts only a positive pitch.
        alSourcef(source, AL_PITCH, s.pitch > 0.0f ? s.pitch : 1.0f);
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        // A flat sound sits at the listener's own position, relative to it, so it stays centred
        // wherever the listener goes; its rolloff of 0 below turns distance fading off as well.
        alSourcei(source, AL_SOURCE_RELATIVE, s.positional ? AL_FALSE : AL_TRUE);
        glm::vec3 at = s.positional ? s.position : glm::vec3(0.0f);
        alSource3f(source, AL_POSITION, at.x, at.y, -at.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance > 0.0f ? s.minDistance : 1.0f);
        // Keeps the far limit beyond the near one: minDistance 5 with maxDistance 3 gives 6.
        alSourcef(source, AL_MAX_DISTANCE,
                  s.maxDistance > s.minDistance ? s.maxDistance : s.minDistance + 1.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, s.positional ? 1.0f : 0.0f);
    }
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override {
        // Our world is left-handed (+X right, +Y up, +Z ahead); OpenAL's is right-handed, with
        // -Z ahead: every z is mirrored on the way in (source positions too).
        alListener3f(AL_POSITION, position.x, position.y, -position.z);
        // OpenAL wants a forward and an up vector in place of a quaternion, in that order. An
        // unrotated listener gives forward (0, 0, 1), sent as (0, 0, -1), and up (0, 1, 0).
        glm::vec3 at = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        ALfloat orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    // Buffers are keyed by the clip's address, so the entry must go along with the clip; a later
    // clip at the same address would otherwise play the old sound.
    void ReleaseClip(AudioClip& clip) override {
        auto it = _buffers.find(&clip);
        if (it == _buffers.end()) return;
        // A buffer still attached to a source cannot be deleted: detach it first.
        for (auto& [voice, source] : _sources) {
            // Stopped sources count too: one keeps its buffer attached after its clip has ended.
            ALint attached = 0;
            alGetSourcei(source, AL_BUFFER, &attached);
            if (static_cast<ALuint>(attached) == it->second) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &it->second);
        clip.backendBuffer = 0;
        _buffers.erase(it);
    }
    bool RenderSamples(float* out, int frames) override {
        if (!_render || frames <= 0) return false;
        _render(_device, out, frames);
        return true;
    }

private:
    ALuint Source(int voice) const {
        auto it = _sources.find(voice);
        return it == _sources.end() ? 0 : it->second;
    }
    // Returns the clip's buffer, uploading the samples on the first request. It returns 0 when
    // OpenAL refuses them, and Play then starts nothing.
    ALuint Buffer(AudioClip& clip) {
        if (auto it = _buffers.find(&clip); it != _buffers.end()) return it->second;
        ALuint buffer = 0;
        // Drops older errors, so that the single check after the upload covers just the creation
        // and filling of this buffer.
        alGetError();
        alGenBuffers(1, &buffer);
        ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip.samples().data(),
                     static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("Audio", "OpenAL refused the clip " + clip.name());
            // The refused buffer is not remembered, so the next Play of this clip tries the upload
            // again.
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        clip.backendBuffer = buffer;
        _buffers[&clip] = buffer;
        return buffer;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    bool _loopback;
    LPALCRENDERSAMPLESSOFT _render = nullptr;
    std::unordered_map<int, ALuint> _sources;
    std::unordered_map<AudioClip*, ALuint> _buffers;
    int _next = 1;
};

}  // namespace

// Opens a device and a context and hands both to the new object. Each failure returns null, after
// closing whatever was already opened.
std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice(bool loopback, int loopbackFrequency) {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (loopback) {
        // Asked with a null device because none is open yet, and the function that opens a
        // loopback device is itself part of the extension.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (!open) return nullptr;
        device = open(nullptr);
        if (!device) return nullptr;
        // Plain stereo with no head-related filtering: the left and right channels are the
        // panned signal itself, the same on every machine.
        ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               loopbackFrequency,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
        // The attributes are read as pairs of key and value up to the closing 0. They fix the
        // output as stereo floats, which is the layout RenderSamples writes to its caller's array.
        context = alcCreateContext(device, attributes);
    } else {
        device = alcOpenDevice(nullptr);
        if (!device) return nullptr;
        context = alcCreateContext(device, nullptr);
    }
    // No object owns the device yet, so it has to be closed here.
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlAudioDevice>(device, context, loopback);
}

}  // namespace engine
