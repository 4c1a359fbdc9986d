// The play generator: the same stage seed draws the same numbers, and a player's plays, salted
// once from the system, draw other numbers than recorded runs while still repeating among
// themselves within the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/play/PlayRandom.h"

namespace {

std::vector<std::uint32_t> FirstDrawsOfStage(int stageId) {
    game::SeedPlayRandom(stageId);
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(game::PlayRandom().NextUInt());
    return draws;
}

TEST(PlayRandomTest, RecordedRunsRepeatAndAPlayersPlaysDrawAfresh) {
    game::RepeatPlays();
    const std::vector<std::uint32_t> recorded = FirstDrawsOfStage(2);
    EXPECT_EQ(FirstDrawsOfStage(2), recorded);
    EXPECT_NE(FirstDrawsOfStage(3), recorded);

    game::VaryPlaysFromTheSystem();
    const std::vector<std::uint32_t> played = FirstDrawsOfStage(2);
    EXPECT_NE(played, recorded);
    EXPECT_EQ(FirstDrawsOfStage(2), played);

    game::RepeatPlays();
    EXPECT_EQ(FirstDrawsOfStage(2), recorded);
}

}  // namespace
