// The gravity switch: a turned gravity is undone by a reset (back to what it was when the ball
// reached the checkpoint) and by leaving the stage (back to the project's).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/mechanisms/forces/GravityKeeper.h"
#include "game/mechanisms/forces/GravityMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"
#include "tests/game/mechanisms/StageMapFixture.h"

using namespace stagetest;
using namespace mechtest;

namespace {

class GravityTest : public StageMapFixture {
protected:
    void TearDown() override {
        engine::Physics::SetGravity(game::GravityKeeper::ProjectGravity());
        StageMapFixture::TearDown();
    }
    static game::GravityMachinery* Switch(engine::Transform* parent, glm::vec3 at, glm::vec3 axis) {
        auto* g = TriggerBox("Gravity", parent, at, {2, 2, 2})->AddComponent<game::GravityMachinery>();
        g->axis = axis;
        return g;
    }
    static void ExpectGravity(glm::vec3 direction) {
        glm::vec3 g = engine::Physics::gravity();
        glm::vec3 want = direction * glm::length(game::GravityKeeper::ProjectGravity());
        EXPECT_NEAR(g.x, want.x, 1e-4f);
        EXPECT_NEAR(g.y, want.y, 1e-4f);
        EXPECT_NEAR(g.z, want.z, 1e-4f);
    }
};

TEST_F(GravityTest, AResetGivesBackTheCheckpointsGravityAndLeavingGivesBackTheProjects) {
    BuildAndEnter([](engine::Transform* part1, engine::Transform* part2) {
        Switch(part1, {0, 1, 4}, {1, 0, 0});
        Switch(part2, {0, 1, 14}, {0, 0, 1});
    });
    const glm::vec3 down(0, -1, 0);
    ExpectGravity(down);

    // Turned in the first part, undone by a restart there.
    Teleport({0, 1, 4});
    RunSeconds(0.1f);
    ExpectGravity({1, 0, 0});
    RestartAndWait();
    ExpectGravity(down);

    // Turned again, then carried into the second part: that checkpoint keeps the turned gravity.
    Teleport({0, 1, 4});
    RunSeconds(0.1f);
    Teleport({0, 1, 10});
    RunSeconds(0.1f);
    ASSERT_EQ(CurrentPart(), PartAt(1));
    ExpectGravity({1, 0, 0});
    Teleport({0, 1, 14});
    RunSeconds(0.1f);
    ExpectGravity({0, 0, 1});
    RestartAndWait();
    ExpectGravity({1, 0, 0});

    // Leaving the stage gives back the project's gravity: nothing leaks into the next stage.
    game::StageManager::inst().Exit();
    RunFrames(2);
    ExpectGravity(down);
}

TEST_F(GravityTest, AZeroAxisLeavesGravityAloneWithOneLogLine) {
    auto* g = Switch(nullptr, {0, 0, 0}, {0, 0, 0});
    g->gameObject()->SetName("FlatSwitch");
    engine::Rigidbody* ball = MakeBall(Wood, {0, 5, 0});
    RunFrames(1);
    InitAndActivate(g);
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        ball->transform()->SetPosition({0, 5, 0});
        RunSeconds(0.1f);
        ball->transform()->SetPosition({0, 0, 0});
        RunSeconds(0.1f);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "FlatSwitch: axis has no direction"), 1u);
    ExpectGravity({0, -1, 0});
}

}  // namespace
