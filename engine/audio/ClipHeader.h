// The format and length of a sound file, read from its headers without a decoder: Ogg Vorbis (the
// game's own clips) and PCM WAV. A clip needs its length as soon as it plays, even where nothing
// is heard, and the decoder's own open sets up a whole Vorbis decoder (and loads the decoder's
// libraries) to tell it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

struct ClipHeader {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;  // samples per channel
};

// Nothing when the file is of another kind, or its headers are not as expected: the caller then
// asks the decoder, which also says what is wrong with it.
std::optional<ClipHeader> ReadClipHeader(const std::filesystem::path& file);

}  // namespace engine
