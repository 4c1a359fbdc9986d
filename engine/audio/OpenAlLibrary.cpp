// OpenAL, loaded the first time a sound device is opened: with its own dependencies it is a few
// libraries a headless run (which opens no device) never needs. See engine/core/LazyLibrary.h.
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/LazyLibrary.h"

namespace {

const engine::LazyLibrary& OpenAl() {
    static const engine::LazyLibrary library("libopenal.so.1");
    return library;
}

}  // namespace

// Opening a device, or asking for an extension, fails when the library cannot be loaded: the
// audio system then falls back to silence as it does without a sound card. Everything else is
// called on an open device.
extern "C" ALCdevice* ALC_APIENTRY alcOpenDevice(const ALCchar* name) {
    if (!OpenAl().IsOpen()) return nullptr;
    static const auto real = OpenAl().Require(&alcOpenDevice, "alcOpenDevice");
    return real(name);
}

extern "C" ALCboolean ALC_APIENTRY alcIsExtensionPresent(ALCdevice* device, const ALCchar* name) {
    if (!OpenAl().IsOpen()) return ALC_FALSE;
    static const auto real = OpenAl().Require(&alcIsExtensionPresent, "alcIsExtensionPresent");
    return real(device, name);
}

extern "C" void* ALC_APIENTRY alcGetProcAddress(ALCdevice* device, const ALCchar* name) {
    if (!OpenAl().IsOpen()) return nullptr;
    static const auto real = OpenAl().Require(&alcGetProcAddress, "alcGetProcAddress");
    return real(device, name);
}

#define RW_AL_FORWARD(result, name, params, args) RW_LAZY_FORWARD(OpenAl(), result, name, params, args)

// Devices and contexts.
RW_AL_FORWARD(ALCboolean, alcCloseDevice, (ALCdevice * device), (device))
RW_AL_FORWARD(ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attributes),
              (device, attributes))
RW_AL_FORWARD(ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))
RW_AL_FORWARD(void, alcDestroyContext, (ALCcontext * context), (context))

// State, the listener, buffers and sources.
RW_AL_FORWARD(ALenum, alGetError, (void), ())
RW_AL_FORWARD(void, alDistanceModel, (ALenum model), (model))
RW_AL_FORWARD(void, alListenerfv, (ALenum param, const ALfloat* values), (param, values))
RW_AL_FORWARD(void, alListener3f, (ALenum param, ALfloat x, ALfloat y, ALfloat z), (param, x, y, z))
RW_AL_FORWARD(void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
RW_AL_FORWARD(void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
RW_AL_FORWARD(void, alBufferData,
              (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency),
              (buffer, format, data, size, frequency))
RW_AL_FORWARD(void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
RW_AL_FORWARD(void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
RW_AL_FORWARD(void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
RW_AL_FORWARD(void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
RW_AL_FORWARD(void, alSource3f, (ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z),
              (source, param, x, y, z))
RW_AL_FORWARD(void, alGetSourcef, (ALuint source, ALenum param, ALfloat* value), (source, param, value))
RW_AL_FORWARD(void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
RW_AL_FORWARD(void, alSourcePlay, (ALuint source), (source))
RW_AL_FORWARD(void, alSourceStop, (ALuint source), (source))
