#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
// PCG32 (XSH-RR) with one fixed stream: small, fast and statistically sound.
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;

std::uint64_t OsSeed() {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}
}  // namespace

Random::Random() {
    SetSeed(OsSeed());
}
Random::Random(std::uint64_t seed) {
    SetSeed(seed);
}

Random& Random::Global() {
    thread_local Random global;
    return global;
}

void Random::SetSeed(std::uint64_t seed) {
    _state = 0;
    NextUInt();
    _state += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = _state;
    _state = old * kMultiplier + kIncrement;
    auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = std::uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = std::uint32_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    // Rejection keeps the draw unbiased: values below `threshold` would favour small results.
    std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r < threshold);
    return int(std::int64_t(minInclusive) + std::int64_t(r % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 as well as 0.
    return float(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    float t = Value();
    float v = min + (max - min) * t;
    // Rounding can step a hair outside; keep the promise of the closed range.
    float lo = std::fmin(min, max), hi = std::fmax(min, max);
    return std::fmin(std::fmax(v, lo), hi);
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the cube uses only +, * and comparisons, so every platform agrees bit for bit.
    // Each try succeeds with probability 0.52; the cap only guards against a broken generator.
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

glm::vec3 Random::OnUnitSphere() {
    // A point in the ball pushed out to the surface; sqrt is exactly rounded everywhere, unlike
    // sin and cos. Points too near the centre are drawn again so the direction stays precise.
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 p = InsideUnitSphere();
        float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
    return glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace engine
