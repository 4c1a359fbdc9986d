#include "game/play/PlayRandom.h"

namespace game {

namespace {
std::uint64_t playSalt = 0;
}  // namespace

engine::Random& PlayRandom() {
    static engine::Random generator(PlaySeedForStage(0));
    return generator;
}

std::uint64_t PlaySeedForStage(int stageId) {
    // A 64-bit finaliser: neighbouring ids give seeds that share no visible pattern, so stage 3's
    // draws are not stage 2's shifted by one step.
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::int64_t>(stageId)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void SeedPlayRandom(int stageId) {
    PlayRandom().SetSeed(PlaySeedForStage(stageId) ^ playSalt);
}

void VaryPlaysFromTheSystem() {
    engine::Random system;  // seeded from the operating system
    playSalt = (static_cast<std::uint64_t>(system.NextUInt()) << 32) | system.NextUInt();
}

void RepeatPlays() {
    playSalt = 0;
}

}  // namespace game
