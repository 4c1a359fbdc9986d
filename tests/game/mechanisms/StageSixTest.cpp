// Stage 6 (Stage_2_1) with no ball input: the turntable bridge lies across the gap until its red
// plate turns it, and then spans the gap end to end; the bell in the shed brings the four crates
// into a flat bridge over the last gap. (The shipped replay is played by
// EveryShippedReplayPassesItsStage.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/data/GameConfig.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/suckers/ControlledRotateMachinery.h"
#include "game/machinery/suckers/GatherMachinery.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;
namespace M = game::MachineryMessages;

namespace {

// Where along the track (z) the bridge's deck reaches at either end.
std::pair<float, float> DeckEnds(engine::Transform* deck) {
    const glm::vec3 a = deck->TransformPoint({0, 0, -0.5f}), b = deck->TransformPoint({0, 0, 0.5f});
    return {std::min(a.z, b.z), std::max(a.z, b.z)};
}

class StageSixTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        EnterShippedStage(6, "Stage_2_1");
    }
};

TEST_F(StageSixTest, TheRedPlateTurnsTheBridgeIntoLineAcrossTheGap) {
    engine::Transform* holder = MapNode("Part_2/Component/Turntable");
    engine::Transform* deck = MapNode("Part_2/Component/Turntable/Bridge/Deck");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(deck, nullptr);
    auto* turntable = holder->gameObject()->GetComponent<game::ControlledRotateMachinery>();
    ASSERT_NE(turntable, nullptr);
    EXPECT_NEAR(std::abs(turntable->currentAngle()), 90.0f, 0.5f);  // across: no way over
    const auto across = DeckEnds(deck);
    EXPECT_GT(across.first, 44.0f);

    // The lever's red plate: close while the ball stands on it, stop when it rolls off.
    engine::SendMessage(turntable->gameObject(), M::ButtonMachineryClose);
    RunSeconds(3.0f);
    engine::SendMessage(turntable->gameObject(), M::ButtonMachineryStop);
    RunSeconds(0.5f);
    EXPECT_NEAR(turntable->currentAngle(), 0.0f, 2.0f);
    const auto inLine = DeckEnds(deck);
    EXPECT_LT(inLine.first, 40.3f);   // from the near floor's edge (40) ...
    EXPECT_GT(inLine.second, 51.7f);  // ... to the far one (52)
}

TEST_F(StageSixTest, TheBellBringsTheCratesIntoAFlatBridge) {
    engine::Transform* bell = MapNode("Part_3/Component/Bell_Rope");
    ASSERT_NE(bell, nullptr);
    auto* gather = bell->gameObject()->GetComponent<game::GatherMachinery>();
    ASSERT_NE(gather, nullptr);
    ASSERT_EQ(gather->gatherDatas.size(), 4u);
    game::BallEntity* ball = StageManager::inst().currentBall();
    ball->transform()->SetPosition(bell->position() + glm::vec3(0, 0.5f, 0));
    ball->SetVelocity(glm::vec3(0.0f));
    RunSeconds(3.0f);
    EXPECT_TRUE(gather->built());
    for (int i = 0; i < 4; ++i) {
        engine::Transform* crate = MapNode("Part_3/Geometry/Crate_" + std::to_string(i + 1));
        ASSERT_NE(crate, nullptr);
        const glm::vec3 p = crate->position();
        EXPECT_NEAR(p.x, 0.0f, 1e-3f) << i;
        EXPECT_NEAR(p.y + 0.3f, 0.0f, 1e-3f) << i << ": its top is not level with the floor";
        EXPECT_NEAR(p.z, 71.5f + 3.0f * i, 1e-3f) << i;
    }
}

}  // namespace
