// The rotor, board and road templates of assets/Stage/MachineryBase: each loads, sets up every
// mechanism it holds and activates without a problem, and the crane's claw works as one piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/data/StageAssets.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/boards/MoveSplintMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;

namespace {

using RotorBoardRoadTemplatesTest = StageFixture;

// Sets up and activates every mechanism of a template, as its part would.
std::vector<game::BaseMachinery*> SetUpAll(engine::GameObject* go) {
    std::vector<game::BaseMachinery*> all = go->GetComponentsInChildren<game::BaseMachinery>(true);
    for (game::BaseMachinery* m : all) m->OnInit(nullptr, nullptr);
    for (game::BaseMachinery* m : all) m->Activate();
    return all;
}

TEST_F(RotorBoardRoadTemplatesTest, EachLoadsSetsUpAndActivatesCleanly) {
    engine::LogCapture log;
    for (const char* name :
         {"windmill_sails", "torque_sails", "paddle_wheel", "sweeping_arm", "turnstile_bridge", "drawbridge",
          "toppling_plank", "log_boom", "pendulum", "sandbag", "moving_board", "crane_claw", "plank_bridge",
          "crumbling_road", "rising_road"}) {
        engine::GameObject* go = game::StageAssets::InstantiateMachineryBase(name);
        ASSERT_NE(go, nullptr) << name;
        RunFrames(1);
        std::vector<game::BaseMachinery*> all = SetUpAll(go);
        ASSERT_FALSE(all.empty()) << name;
        for (game::BaseMachinery* m : all) {
            game::MachineryReport report;
            m->CheckMachineryValid(report);
            EXPECT_TRUE(report.findings.empty()) << name << "/" << m->gameObject()->name() << ": "
                                                 << (report.findings.empty() ? "" : report.findings[0].what);
        }
        RunSeconds(0.5f);
        for (game::BaseMachinery* m : all) m->ResetAsync();
        for (game::BaseMachinery* m : all) m->Clear();
        engine::DestroyImmediate(go);
    }
    for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

TEST_F(RotorBoardRoadTemplatesTest, TheCraneClawCarriesABallStoppedOnItsPadAndLetsItGo) {
    Floor(nullptr, {0, 0, 0}, {8, 1, 8});
    engine::GameObject* go = game::StageAssets::InstantiateMachineryBase("crane_claw");
    ASSERT_NE(go, nullptr);
    RunFrames(1);
    SetUpAll(go);
    auto* claw = go->GetComponent<game::MoveSplintMachinery>();
    ASSERT_NE(claw, nullptr);
    engine::Rigidbody* ball = MakeBall(Wood, {0, 0.5f, 0});
    RunSeconds(0.2f);
    // What the pad sends when the ball stops on it (a pad needs a part to take the ball): the
    // driver starts, the jaws close, and past a metre of travel a wooden ball is held.
    engine::Transform* driver = go->transform()->Find("ClawDriver");
    ASSERT_NE(driver, nullptr);
    engine::SendMessage(driver->gameObject(), game::MachineryMessages::ButtonMachineryOpen);
    ASSERT_TRUE(RunUntil([&] { return claw->holdsBall(); }, 3.0f));
    EXPECT_TRUE(ball->isKinematic);
    // Lifted and swung along the claw's forward axis to its target, then let go over there.
    ASSERT_TRUE(RunUntil([&] { return !claw->holdsBall(); }, 8.0f));
    EXPECT_FALSE(ball->isKinematic);
    EXPECT_GT(ball->position().z, 15.0f);
    EXPECT_GT(ball->position().y, 2.0f);
}

}  // namespace
