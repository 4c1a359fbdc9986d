// AudioClip: a sound (16-bit samples, interleaved), read from a WAV or OGG file under the assets
// folder and kept for the whole run, so that sources can share it without owning it. A clip from a
// file knows its format and length from the file's header and decodes its samples the first time
// they are asked for: a run that plays into no sound card (headless) never decodes one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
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
    // Decoded at the first call (any thread); a file cut short ends in silence, so the samples
    // always fill the length its header gave.
    const std::vector<std::int16_t>& samples() const;

    // Reads a file's header; null (with a warning line) when it cannot be read or its format is
    // unusable. The samples are decoded later, from the same file.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string name);
    // "Audio/ButtonSound" is assets/Audio/ButtonSound.ogg (or .wav), decoded on first use and
    // cached; null, without a message, when there is no such file.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
    static void ClearCache();

    // The back end's buffer for this clip (0: none yet).
    unsigned backendBuffer = 0;

private:
    AudioClip(std::string name, std::filesystem::path file, int channels, int sampleRate,
              std::int64_t frames);
    void Decode() const;

    std::string _name;
    std::filesystem::path _file;  // empty: the samples were given
    int _channels;
    int _sampleRate;
    std::int64_t _frames;
    mutable std::once_flag _decoded;
    mutable std::vector<std::int16_t> _samples;
};

}  // namespace engine
