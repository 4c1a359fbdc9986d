// AudioClip: a decoded sound (16-bit samples, interleaved), read from a WAV or OGG file under the
// assets folder and kept for the whole run, so that sources can share it without owning it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return _sampleRate; }
    int samplesPerChannel() const;
    // Seconds.
    float length() const;
    const std::vector<std::int16_t>& samples() const { return _samples; }

    // Decodes a file; null (with a warning line) when it cannot be read.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string name);
    // "Audio/ButtonSound" is assets/Audio/ButtonSound.ogg (or .wav), decoded on first use and
    // cached; null, without a message, when there is no such file.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
    static void ClearCache();

    // The back end's buffer for this clip (0: none yet).
    unsigned backendBuffer = 0;

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::vector<std::int16_t> _samples;
};

}  // namespace engine
