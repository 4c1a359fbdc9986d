// Decoding clips with libsndfile, and the clip cache.
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <unordered_map>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels < 1 ? 1 : channels),
      _sampleRate(sampleRate < 1 ? 1 : sampleRate),
      _samples(std::move(samples)) {}

AudioClip::~AudioClip() {
    if (backendBuffer) AudioSystem::Get().ReleaseClip(*this);
}

int AudioClip::samplesPerChannel() const {
    return static_cast<int>(_samples.size() / static_cast<std::size_t>(_channels));
}

float AudioClip::length() const {
    return static_cast<float>(samplesPerChannel()) / static_cast<float>(_sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string name) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        Log::Warning("Audio", "cannot read " + file.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    // A clip of more than ten minutes is no effect or loop of ours: refuse rather than fill memory.
    constexpr sf_count_t kMostFrames = 48000LL * 600;
    if (info.channels < 1 || info.channels > 2 || info.frames < 0 || info.frames > kMostFrames) {
        Log::Warning("Audio", file.string() + ": unusable channel count or length");
        sf_close(sf);
        return nullptr;
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t read = sf_readf_short(sf, samples.data(), info.frames);
    sf_close(sf);
    samples.resize(static_cast<std::size_t>(read * info.channels));
    return std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate, std::move(samples));
}

namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    // Asset paths are ours (template fields, code), but keep them inside the assets folder.
    if (assetPath.empty() || assetPath.find("..") != std::string::npos || assetPath.front() == '/')
        return nullptr;
    std::string name = assetPath.substr(assetPath.find_last_of('/') + 1);
    for (const char* extension : {".ogg", ".wav"}) {
        std::filesystem::path file = AssetStore::Get().root() / (assetPath + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        auto clip = FromFile(file, name);
        if (clip) cache.emplace(assetPath, clip);
        return clip;
    }
    return nullptr;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
