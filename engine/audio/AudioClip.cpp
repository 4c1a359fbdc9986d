// Reading clips (the header at once, the samples with libsndfile when first asked for), and the
// clip cache.
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <unordered_map>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipHeader.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels < 1 ? 1 : channels),
      _sampleRate(sampleRate < 1 ? 1 : sampleRate),
      _frames(static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(_channels))),
      _samples(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::filesystem::path file, int channels, int sampleRate,
                     std::int64_t frames)
    : _name(std::move(name)),
      _file(std::move(file)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(frames) {}

AudioClip::~AudioClip() {
    if (backendBuffer) AudioSystem::Get().ReleaseClip(*this);
}

int AudioClip::samplesPerChannel() const {
    return static_cast<int>(_frames);
}

float AudioClip::length() const {
    return static_cast<float>(samplesPerChannel()) / static_cast<float>(_sampleRate);
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (!_file.empty()) std::call_once(_decoded, [this] { Decode(); });
    return _samples;
}

namespace {
// A clip of more than ten minutes is no effect or loop of ours: refuse rather than fill memory.
constexpr sf_count_t kMostFrames = 48000LL * 600;
}  // namespace

void AudioClip::Decode() const {
    _samples.assign(static_cast<std::size_t>(_frames * _channels), 0);
    SF_INFO info{};
    SNDFILE* sf = sf_open(_file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        Log::Warning("Audio",
                     "cannot read " + _file.string() + " again: " + sf_strerror(nullptr) + "; silent");
        return;
    }
    if (info.channels != _channels) {
        Log::Warning("Audio", _file.string() + " changed since it was first read; silent");
    } else {
        sf_count_t read = sf_readf_short(sf, _samples.data(), std::min<sf_count_t>(info.frames, _frames));
        if (read != _frames || info.frames != _frames)
            Log::WarningF("Audio",
                          "{} decodes to {} frames where its header gave {}; cut or ended in silence",
                          _file.string(), read, _frames);
    }
    sf_close(sf);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string name) {
    // Our own reading of the header when it can (no decoder set up, none loaded); the decoder's
    // for any other kind of file, and to say what is wrong with a broken one.
    if (std::optional<ClipHeader> header = ReadClipHeader(file)) {
        if (header->channels <= 2 && header->frames <= kMostFrames)
            return std::shared_ptr<AudioClip>(
                new AudioClip(std::move(name), file, header->channels, header->sampleRate, header->frames));
    }
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        Log::Warning("Audio", "cannot read " + file.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    sf_close(sf);
    if (info.channels < 1 || info.channels > 2 || info.frames < 0 || info.frames > kMostFrames) {
        Log::Warning("Audio", file.string() + ": unusable channel count or length");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), file, info.channels, std::max(info.samplerate, 1), info.frames));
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
