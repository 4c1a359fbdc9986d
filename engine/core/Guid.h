// Guid: a 128-bit identifier (the player's identity, among others). Made at random (version 4),
// parsed from text and written in the standard hyphenated lowercase form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    Guid() = default;  // all zero: the empty GUID
    explicit Guid(const Bytes& bytes) : _bytes(bytes) {}

    // A fresh random GUID (version 4, RFC 4122 variant) from the operating system's random source.
    static Guid NewGuid();

    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the same in braces "{...}", or 32 plain hex
    // digits; either case, nothing before or after. On failure `out` becomes the empty GUID, so a
    // caller that ignores the answer still holds a defined value.
    static bool Parse(std::string_view text, Guid& out);

    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lowercase, 36 characters.
    std::string ToString() const;

    bool IsEmpty() const;
    const Bytes& GetBytes() const { return _bytes; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    Bytes _bytes{};
};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    std::size_t operator()(const engine::Guid& g) const noexcept {
        // The bytes are already well mixed for random GUIDs; fold them FNV-1a style for the rest.
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint8_t b : g.GetBytes()) h = (h ^ b) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};
