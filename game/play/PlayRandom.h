// The generator behind every random draw that shapes play: an order check's lamps, a gathering's
// eases, a camera shake's rhythm, an explosion's flying pieces. Entering a stage seeds it from the
// stage's id, so every play of a stage fed the same input draws the same numbers and a recorded
// replay repeats them. The look (pulsing colours, animation phases) keeps drawing from the engine's
// global generator, so a picture that draws more or less often cannot shift these draws.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace game {

// The play generator (main thread only). Before any stage is entered it holds the seed of stage 0.
engine::Random& PlayRandom();

// The seed a play of stage `stageId` starts from; different stages start from unrelated seeds.
std::uint64_t PlaySeedForStage(int stageId);

// Restarts the play generator for a play of stage `stageId` (its seed, mixed with the salt);
// entering a stage calls it.
void SeedPlayRandom(int stageId);

// From now on plays draw afresh: a salt from the operating system's random source joins every
// stage's seed. The program calls it for a player's plays, never for recorded, replayed or
// driven runs, whose draws must repeat what was recorded.
void VaryPlaysFromTheSystem();

// Back to plays that repeat: no salt (how every run starts).
void RepeatPlays();

}  // namespace game
