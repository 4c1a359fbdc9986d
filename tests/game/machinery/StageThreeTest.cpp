// The third stage played headless by a steady scripted player: a thin plank that a stone ball
// breaks (swap it for wood at the cradle first), then a wall with no way round (feed the ball to the
// trap and play on with the spare held beyond it, turned to paper by the gate), a plank only paper
// crosses, a station that turns the ball to stone, a trapdoor it breaks and a launcher over a gap,
// and on the landing a beam that only stone shifts, to be shoved into the trench across the lane.
// A fall on the landing takes the beam back where it stood, unless it already fills the trench.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/machinery/StagePilot.h"

using namespace mechtest;

namespace {

class StageThreeTest : public StagePilotFixture {
protected:
    void SetUp() override {
        StagePilotFixture::SetUp();
        EnterShipped(3, "Stage_1_3");
    }
    static engine::GameObject* Object(const std::string& path) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::Transform* t = root->transform()->Find(path)) return t->gameObject();
        return nullptr;
    }
    // Sets the ball down on the launcher's landing, the checkpoint of the last part.
    void OnTheLanding() {
        game::BallEntity* ball = game::StageManager::inst().currentBall();
        ball->transform()->SetPosition({0.0f, -4.0f, 82.0f});
        ball->SetVelocity(glm::vec3(0.0f));
        RunSeconds(1.0f);
    }
    // Drops the ball into the abyss and waits until the part is played again from its start.
    void FallAndComeBack() {
        game::StageManager& stage = game::StageManager::inst();
        const int falls = stage.failureCount[static_cast<int>(game::FailureReason::Fall)];
        stage.currentBall()->transform()->SetPosition({0.0f, -13.0f, 86.0f});
        ASSERT_TRUE(RunUntil(
            [&] {
                return stage.failureCount[static_cast<int>(game::FailureReason::Fall)] > falls &&
                       stage.state() == game::StageState::Playing;
            },
            10.0f));
    }
    static constexpr glm::vec3 kBeamStart{-3.95f, -4.55f, 86.0f};
};

TEST_F(StageThreeTest, EveryMechanismIsSetUpInItsPart) {
    EXPECT_EQ(MechanismsPerPart(), (std::vector<std::size_t>{3, 4, 8, 1}));
    EXPECT_EQ(game::StageManager::inst().currentBall()->type, game::EBallType::Stone);
}

TEST_F(StageThreeTest, ASteadyPlayerPassesItSwappingAndFeedingTheTrap) {
    const std::vector<Waypoint> route = {
        {-1.8f, 6.9f},  // the cradle: stone for wood
        {0, 10},           {0, 15.5f},    {0, 21},
        {0, 27},           {0, 31, 6.0f},  // the trap: the spare comes beyond the wall
        {0, 41},           {0, 44.5f},    {0, 49.5f},
        {0, 53},           {0, 60.5f},     // paper over the paper plank
        {0, 63.5f, 2.5f},                  // the station turns it to stone
        {0, 67.5f, 2.0f},                  // which breaks the trapdoor
        {0, 71},           {0, 76},        // the launcher throws it over the gap
        {0, 84},           {0, 86, 1.0f},  // behind the beam
        {-8.2f, 86, 2.0f},                 // shoved into the trench
        {-17, 86}};
    std::size_t next = 0;
    ASSERT_TRUE(Drive(route, 150.0f, next))
        << "stuck before waypoint " << next << " at " << Where() << ", failures "
        << game::StageManager::inst().failureCount[0] << "/" << game::StageManager::inst().failureCount[1]
        << "/" << game::StageManager::inst().failureCount[2] << "/"
        << game::StageManager::inst().failureCount[3];
    EXPECT_EQ(game::StageManager::inst().currentBall()->type, game::EBallType::Stone);
}

}  // namespace

namespace {

TEST_F(StageThreeTest, TheStoneBallBreaksThePlankAndFalls) {
    const std::vector<Waypoint> route = {{0, 10}, {0, 15.5f}, {0, 21}, {0, 23}};
    std::size_t next = 0;
    EXPECT_FALSE(Drive(route, 8.0f, next));
    EXPECT_EQ(game::StageManager::inst().failureCount[static_cast<int>(game::FailureReason::Fall)], 1);
}

}  // namespace

namespace {

// The beam stands with the landing, whose part is the one before; the landing's part takes it
// back on a fall anyway, so a beam left half way along the lane is where it started again.
TEST_F(StageThreeTest, AFallTakesTheBeamBackToTheLanding) {
    engine::GameObject* beam = Object("Part_3/Geometry/Beam");
    ASSERT_NE(beam, nullptr);
    OnTheLanding();
    ASSERT_EQ(game::StageManager::inst().currentPart(),
              game::StageManager::inst().partManager()->parts()[3].get());
    std::size_t next = 0;
    Drive({{0, 86, 1.0f}, {-5.0f, 86, 0.5f}, {-5.0f, 86}}, 10.0f, next);
    ASSERT_LT(beam->transform()->position().x, kBeamStart.x - 1.0f);  // moved along the lane
    FallAndComeBack();
    EXPECT_NEAR(glm::distance(beam->transform()->position(), kBeamStart), 0.0f, 0.05f);
}

// Once the beam fills the trench it stays there over a fall: the player does not shove it again.
TEST_F(StageThreeTest, ABeamInTheTrenchStaysThereOverAFall) {
    engine::GameObject* beam = Object("Part_3/Geometry/Beam");
    ASSERT_NE(beam, nullptr);
    OnTheLanding();
    std::size_t next = 0;
    Drive({{0, 86, 1.0f}, {-8.2f, 86, 2.0f}, {-6.0f, 86}}, 15.0f, next);
    const glm::vec3 filled = beam->transform()->position();
    ASSERT_LT(filled.y, -5.3f) << "the beam is not down in the trench";
    FallAndComeBack();
    RunSeconds(1.0f);  // it is put back as it came into the trench, and settles again
    EXPECT_NEAR(glm::distance(beam->transform()->position(), filled), 0.0f, 0.1f);
    next = 0;
    EXPECT_TRUE(Drive({{-2, 86}, {-17, 86}}, 20.0f, next)) << "stuck at " << Where();
}

}  // namespace
