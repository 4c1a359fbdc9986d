/*
 * Makes, parses and prints 128-bit identifiers held as 16 bytes in the order their digits are
 * written. Parse chooses the form by the text's length and leaves the digits to ReadDigits, which
 * fills the bytes from left to right. ToString walks the same bytes back out, so a parsed value
 * prints as the same digits in lowercase.
 */
#include "engine/core/Guid.h"

#include <random>

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads exactly 32 hex digits into bytes, skipping hyphens only where the hyphenated form has them.
bool ReadDigits(std::string_view text, bool hyphenated, Guid::Bytes& bytes) {
    std::size_t pos = 0;
    int nibbles = 0;
    while (nibbles < 32) {
        // The count is of digits already read, so hyphens fall at digit positions, not text
        // positions.
        if (hyphenated && (nibbles == 8 || nibbles == 12 || nibbles == 16 || nibbles == 20)) {
            if (pos >= text.size() || text[pos] != '-') return false;
            ++pos;
        }
        if (pos >= text.size()) return false;
        int v = HexValue(text[pos++]);
        if (v < 0) return false;
        std::uint8_t& b = bytes[nibbles / 2];
        // The first digit of a pair sets the high half and clears the low one, the second fills it
        // in: "a7" gives 0xA0, then 0xA7.
        b = (nibbles % 2 == 0) ? std::uint8_t(v << 4) : std::uint8_t(b | v);
        ++nibbles;
    }
    return pos == text.size();
}

}  // namespace

Guid Guid::NewGuid() {
    // random_device reads the kernel's generator: no seeding, unpredictable, safe across threads.
    std::random_device device;
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t r = device();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = std::uint8_t(r >> (8 * k));
    }
    // Only the top bits are replaced: 0xAB here becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

bool Guid::Parse(std::string_view text, Guid& out) {
    Bytes bytes{};
    bool ok = false;
    if (text.size() == 32) {
        ok = ReadDigits(text, false, bytes);
    } else if (text.size() == 36) {
        ok = ReadDigits(text, true, bytes);
    } else if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        ok = ReadDigits(text.substr(1, 36), true, bytes);
    }
    // A failed read may leave `bytes` half filled, so it is dropped here.
    out = ok ? Guid(bytes) : Guid();
    return ok;
}

std::string Guid::ToString() const {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (std::size_t i = 0; i < _bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(digits[_bytes[i] >> 4]);
        s.push_back(digits[_bytes[i] & 0x0F]);
    }
    return s;
}

bool Guid::IsEmpty() const {
    for (std::uint8_t b : _bytes)
        if (b != 0) return false;
    return true;
}

}  // namespace engine
