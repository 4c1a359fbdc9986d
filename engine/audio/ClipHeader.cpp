// Reading Ogg Vorbis and WAV headers. Ogg: the first page carries the Vorbis identification packet
// (channels, rate); the last page's granule position is the number of samples per channel decoded
// by the end of the stream. WAV: the "fmt " chunk and the size of the "data" chunk (as much of it
// as the file holds).
#include "engine/audio/ClipHeader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int64_t I64(const unsigned char* p) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(U32(p)) |
                                     static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

constexpr std::size_t kOggPageHeader = 27;

// `data` is the start of the file, `tail` its end (the whole of the last page: a page is at most
// 65,307 bytes).
std::optional<ClipHeader> ReadOgg(const std::vector<unsigned char>& data,
                                  const std::vector<unsigned char>& tail) {
    // The first page: one segment table, then the identification packet.
    if (data.size() < kOggPageHeader || std::memcmp(data.data(), "OggS", 4) != 0) return std::nullopt;
    std::size_t segments = data[26];
    std::size_t packet = kOggPageHeader + segments;
    if (data.size() < packet + 16 || data[packet] != 1 || std::memcmp(&data[packet + 1], "vorbis", 6) != 0)
        return std::nullopt;
    std::uint32_t serial = U32(&data[14]);
    ClipHeader header;
    header.channels = data[packet + 11];
    header.sampleRate = static_cast<int>(U32(&data[packet + 12]));
    // The last page of this stream that ends a packet (a granule position of -1 ends none).
    if (tail.size() < kOggPageHeader) return std::nullopt;
    for (std::size_t at = tail.size() - kOggPageHeader + 1; at-- > 0;) {
        if (tail[at] != 'O' || std::memcmp(&tail[at], "OggS", 4) != 0) continue;
        std::int64_t granule = I64(&tail[at + 6]);
        if (U32(&tail[at + 14]) != serial || granule < 0) continue;
        header.frames = granule;
        return header;
    }
    return std::nullopt;
}

// `data` is the start of the file (its chunks up to "data"), `fileSize` the whole file's size.
std::optional<ClipHeader> ReadWav(const std::vector<unsigned char>& data, std::uintmax_t fileSize) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(&data[8], "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<ClipHeader> header;
    std::size_t blockAlign = 0;
    for (std::size_t at = 12; at + 8 <= data.size();) {
        std::size_t size = U32(&data[at + 4]);
        const unsigned char* body = &data[at + 8];
        std::uintmax_t available = fileSize - std::min<std::uintmax_t>(fileSize, at + 8);
        if (std::memcmp(&data[at], "fmt ", 4) == 0) {
            if (size < 16 || at + 8 + 16 > data.size()) return std::nullopt;
            std::uint16_t format = U16(body);
            if (format != 1 && format != 3)
                return std::nullopt;  // PCM or float only: the rest to the decoder
            header = ClipHeader{U16(body + 2), static_cast<int>(U32(body + 4)), 0};
            blockAlign = U16(body + 12);
        } else if (std::memcmp(&data[at], "data", 4) == 0) {
            if (!header || blockAlign == 0) return std::nullopt;
            header->frames =
                static_cast<std::int64_t>(std::min<std::uintmax_t>(size, available) / blockAlign);
            return header;
        }
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

}  // namespace

std::optional<ClipHeader> ReadClipHeader(const std::filesystem::path& file) {
    constexpr std::size_t kHead = 4096;
    constexpr std::size_t kTail = 65536 + 4096;
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) return std::nullopt;
    auto read = [&in](std::uintmax_t from, std::size_t count) {
        std::vector<unsigned char> bytes(count);
        in.seekg(static_cast<std::streamoff>(from));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
        bytes.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        in.clear();
        return bytes;
    };
    std::vector<unsigned char> head =
        read(0, static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHead)));
    std::optional<ClipHeader> header = ReadWav(head, size);
    if (!header) {
        std::size_t tailSize = static_cast<std::size_t>(std::min<std::uintmax_t>(size, kTail));
        header = ReadOgg(head, read(size - tailSize, tailSize));
    }
    if (header && (header->channels < 1 || header->sampleRate < 1 || header->frames < 0)) return std::nullopt;
    return header;
}

}  // namespace engine
