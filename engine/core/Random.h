// Random numbers: seeded generators whose sequences are the same on every platform (PCG32 written
// out, with our own range and float mappings, no std distributions), and a global generator.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    // A generator seeded from the operating system's random source.
    Random();
    explicit Random(std::uint64_t seed);

    // The global generator. Each thread has its own, so no locking is needed and seeding the main
    // thread's one (the game's) makes the main thread's draws repeatable whatever workers do.
    static Random& Global();

    // Restarts the sequence: the same seed always gives the same numbers.
    void SetSeed(std::uint64_t seed);

    std::uint32_t NextUInt();  // uniform over all 32-bit values

    // Uniform in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included; min and max may come in either order.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();

    glm::vec3 InsideUnitSphere();  // uniform in the ball of radius 1
    glm::vec3 OnUnitSphere();      // uniform on the sphere of radius 1 (length 1)

private:
    std::uint64_t _state = 0;
};

}  // namespace engine
