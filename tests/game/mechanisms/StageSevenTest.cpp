// Stage 7 (Stage_2_2) with no ball input: the three lamp buttons' counts open the hall door high
// enough to roll under; the crate crane, steered pad by pad as the ball would, lifts its crate over
// the bay's rail and drops it into the slot, where its top lies level with the floor. (The shipped
// replay is played by EveryShippedReplayPassesItsStage.)
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/data/GameConfig.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/guides/AnimationSwitchMachinery.h"
#include "game/machinery/guides/LightingsControlMachinery.h"
#include "game/machinery/suckers/ControllableSuckerMachinery.h"
#include "game/stage/PartManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::ControllableSuckerMachinery;
using game::StageManager;
using game::StageState;
namespace M = game::MachineryMessages;

namespace {

class StageSevenTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        EnterShippedStage(7, "Stage_2_2");
    }
    // Holds the ball on a pad for `steps` fixed steps, as its trigger's stay does.
    void Hold(ControllableSuckerMachinery* crane, ControllableSuckerMachinery::Pad pad, int steps) {
        for (int i = 0; i < steps; ++i) {
            crane->MovePad(pad);
            RunFrames(1);
        }
    }
};

TEST_F(StageSevenTest, ThreeLampsOpenTheHallDoorHighEnoughToRollUnder) {
    auto* counter = MapNode("Part_1/Component/Lamp_Counter")
                        ->gameObject()
                        ->GetComponent<game::LightingsControlMachinery>();
    auto* door =
        MapNode("Part_1/Component/Hall_Door")->gameObject()->GetComponent<game::AnimationSwitchMachinery>();
    engine::Transform* shutter = MapNode("Part_1/Component/Hall_Door/Shutter");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(door, nullptr);
    ASSERT_NE(shutter, nullptr);
    EXPECT_EQ(counter->maxCount(), 3);
    for (int i = 0; i < 2; ++i) engine::SendMessage(counter->gameObject(), M::ButtonMachineryIncrement);
    RunSeconds(1.5f);
    EXPECT_FALSE(door->opened());
    EXPECT_LT(shutter->position().y - 1.5f, 0.01f);  // still down: its bottom on the floor
    engine::SendMessage(counter->gameObject(), M::ButtonMachineryIncrement);
    RunSeconds(1.5f);
    EXPECT_TRUE(door->opened());
    EXPECT_EQ(counter->litSlots(), 3);
    EXPECT_GT(shutter->position().y - 1.5f, 1.2f);  // its bottom above a rolling ball
}

TEST_F(StageSevenTest, TheCraneDropsItsCrateIntoTheSlotLevelWithTheFloor) {
    using P = ControllableSuckerMachinery;
    auto* crane = MapNode("Part_3/Component/Crate_Crane")->gameObject()->GetComponent<P>();
    engine::Transform* crate = MapNode("Part_3/Component/Crate_Crane/Rig/Crate");
    ASSERT_NE(crane, nullptr);
    ASSERT_NE(crate, nullptr);
    Hold(crane, P::Down, 60);  // down to its lowest: onto the crate on its pallet
    ASSERT_TRUE(crane->holding());
    EXPECT_EQ(crane->objective(), crate->gameObject());
    Hold(crane, P::Up, 80);                       // up to its highest, over the bay's rail
    Hold(crane, P::Forward, 185);                 // 3.7 m to the slot's row
    Hold(crane, P::Right, 360);                   // along to its end stop, over the slot
    EXPECT_GT(crate->position().y - 0.5f, 0.6f);  // its bottom clears the rails
    Hold(crane, P::Down, 80);
    engine::SendMessage(crane->gameObject(), M::ButtonMachineryPush);
    RunSeconds(2.0f);
    EXPECT_FALSE(crane->holding());
    const glm::vec3 p = crate->position();
    EXPECT_NEAR(p.x, 0.0f, 0.1f);
    EXPECT_NEAR(p.z, 65.5f, 0.3f);
    EXPECT_NEAR(p.y + 0.5f, 0.0f, 0.05f) << "the crate's top is not level with the floor";
}

// A crate dropped in the wrong place is not the end of the part: the restart puts it back on its
// pallet and the crane can take it again.
TEST_F(StageSevenTest, ARestartPutsAWronglyDroppedCrateBackForAnotherTry) {
    using P = ControllableSuckerMachinery;
    auto* crane = MapNode("Part_3/Component/Crate_Crane")->gameObject()->GetComponent<P>();
    engine::Transform* crate = MapNode("Part_3/Component/Crate_Crane/Rig/Crate");
    ASSERT_NE(crane, nullptr);
    ASSERT_NE(crate, nullptr);
    const glm::vec3 found = crate->position();
    // The ball reaches part 3's start point, so that a restart resets that part.
    game::BallEntity* ball = StageManager::inst().currentBall();
    ball->transform()->SetPosition({0, 0.5f, 54.5f});
    ball->SetVelocity(glm::vec3(0.0f));
    ASSERT_TRUE(RunUntil(
        [] {
            StageManager& stage = StageManager::inst();
            return stage.currentPart() == stage.partManager()->parts()[2].get();
        },
        2.0f));
    Hold(crane, P::Down, 60);
    ASSERT_TRUE(crane->holding());
    Hold(crane, P::Up, 80);
    Hold(crane, P::Forward, 300);  // past the slot, over the void
    engine::SendMessage(crane->gameObject(), M::ButtonMachineryPush);
    RunSeconds(2.0f);
    EXPECT_LT(crate->position().y, -3.0f);  // gone down the abyss
    StageManager::inst().Restart();
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
    RunSeconds(0.5f);
    EXPECT_NEAR(glm::distance(crate->position(), found), 0.0f, 0.05f);
    Hold(crane, P::Down, 60);
    EXPECT_TRUE(crane->holding());
}

}  // namespace
