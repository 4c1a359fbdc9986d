// The second stage ("The Button Row") played headless by a steady scripted player: the button that
// lowers the first bridge, the held button whose bridge lasts as long as it was held, and the two
// toggles that must both be lit for the third bridge, the lever that lifts the gate and the three
// crates dropped in the order the lamps showed. Also: every mechanism of the stage is set up, every
// play shows the lamps in the same order, and the lamp room can be set up again after a mistake.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/machinery/signals/CheckOrderMangerMachinery.h"
#include "game/play/PlayRandom.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/machinery/StagePilot.h"

using namespace mechtest;

namespace {

class StageTwoTest : public StagePilotFixture {
protected:
    void SetUp() override {
        StagePilotFixture::SetUp();
        EnterShipped(2, "Stage_1_2");
    }
    static engine::GameObject* Object(const std::string& path) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::Transform* t = root->transform()->Find(path)) return t->gameObject();
        return nullptr;
    }
    static game::CheckOrderMangerMachinery* LampRoom() {
        engine::GameObject* room = Object("Part_4/Component/LampOrder");
        return room ? room->GetComponent<game::CheckOrderMangerMachinery>() : nullptr;
    }
    // Sets the ball down at rest at (x, z) and lets it sit there for `seconds`.
    void PutBall(float x, float z, float seconds) {
        game::BallEntity* ball = game::StageManager::inst().currentBall();
        ball->transform()->SetPosition({x, 0.6f, z});
        ball->SetVelocity(glm::vec3(0.0f));
        RunSeconds(seconds);
    }
    // Puts the ball in the lamp room's trigger and answers the lamps in the order they lit.
    std::vector<std::string> LampsShown() {
        game::CheckOrderMangerMachinery* check = LampRoom();
        if (!check) return {"no lamp room"};
        PutBall(0.0f, 71.5f, 0.0f);
        if (!RunUntil([&] { return check->showFinished(); }, 8.0f)) return {"the show never ended"};
        std::vector<std::string> names;
        for (const auto& lamp : check->lightList) names.push_back(lamp ? lamp->name() : "gone");
        return names;
    }
    // Drops the crate of lamp "Lamp_X" by standing on its button "Button_X".
    void DropCrateOf(const std::string& lamp) {
        engine::GameObject* button = Object("Part_4/Component/Button_" + lamp.substr(lamp.size() - 1));
        ASSERT_NE(button, nullptr) << lamp;
        const glm::vec3 at = button->transform()->position();
        PutBall(at.x, at.z, 2.0f);
        PutBall(0.0f, 77.5f, 0.2f);
    }
};

TEST_F(StageTwoTest, EveryMechanismIsSetUpInItsPart) {
    EXPECT_EQ(MechanismsPerPart(), (std::vector<std::size_t>{2, 2, 5, 20}));
}

// Three lamps can light in two orders; which one is the play's first random draw. Entering the
// stage seeds it, so another stage's draws before it, or the looks' draws from the global
// generator, change nothing: the route and the replay rely on this order.
TEST_F(StageTwoTest, EveryPlayShowsTheLampsInTheSameOrder) {
    const std::vector<std::string> first = LampsShown();
    EXPECT_EQ(first, (std::vector<std::string>{"Lamp_C", "Lamp_A", "Lamp_B"}));

    game::StageManager::inst().Exit();
    game::PlayRandom().SetSeed(2);  // as another play would leave it: at a draw of the other order
    for (int i = 0; i < 100; ++i) engine::Random::Global().NextUInt();
    ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_2"));
    Start(game::StageManager::inst().Enter(&record, false, true));
    ASSERT_TRUE(
        RunUntil([] { return game::StageManager::inst().state() == game::StageState::Playing; }, 5.0f));
    EXPECT_EQ(LampsShown(), first);
}

// A crate dropped out of turn cannot be lifted again. Stepping back to the lamp room's doorway sets
// the room up again (crates on their shelves, scales empty, lamps dark, buttons armed) without a
// fall, and a fresh show can then be answered and lowers the bridge.
TEST_F(StageTwoTest, TheDoorwaySetsTheLampRoomBackUpAfterAWrongCrate) {
    const std::vector<std::string> order = LampsShown();
    ASSERT_EQ(order.size(), 3u);
    DropCrateOf(order[1]);  // out of turn
    game::CheckOrderMangerMachinery* check = LampRoom();
    EXPECT_FALSE(check->inOrder());
    engine::GameObject* crate = Object("Part_4/Geometry/Crate_" + order[1].substr(5));
    ASSERT_NE(crate, nullptr);
    EXPECT_LT(crate->transform()->position().y, 1.5f);  // it lies on its scale

    PutBall(0.0f, 70.1f, 0.5f);                         // the doorway
    EXPECT_GT(crate->transform()->position().y, 2.3f);  // back on its shelf
    EXPECT_TRUE(check->inOrder());
    EXPECT_FALSE(check->showFinished());
    EXPECT_EQ(game::StageManager::inst().failureCount[0], 0);

    const std::vector<std::string> again = LampsShown();
    ASSERT_EQ(again.size(), 3u);
    for (const std::string& lamp : again) DropCrateOf(lamp);
    EXPECT_TRUE(check->inOrder());
    engine::GameObject* bridge = Object("Part_4/Geometry/Bridge_4");
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->activeSelf());
}

TEST_F(StageTwoTest, ASteadyPlayerPassesItPressingEachButtonInTurn) {
    const std::vector<Waypoint> route = {
        {2, 9, 0.3f},  // the button lowers the first bridge
        {0, 12},
        {0, 17},
        {0, 21},
        {-1.8f, 26.5f, 5.0f},  // held: the bridge comes after 4 s
        {0, 30},
        {0, 35},
        {0, 40.5f},
        {-1.8f, 46, 0.3f},  // both toggles lit
        {1.8f, 50, 0.3f},
        {0, 52, 1.0f},
        {0, 57},
        {0, 63},
        {-1.0f, 67, 0.5f},  // the lever's green plate lifts the gate
        {0, 72, 4.5f},      // the lamps light: the far left one, the near left, the right
        {0, 77.5f},
        {-1.6f, 79.2f, 2.0f},  // the far crate drops on its scale first
        {-1.6f, 76, 2.0f},
        {1.6f, 76, 2.0f},
        {0, 79},
        {0, 84},
        {0, 90}};
    std::size_t next = 0;
    ASSERT_TRUE(Drive(route, 120.0f, next)) << "stuck before waypoint " << next << " at " << Where();
    EXPECT_EQ(game::StageManager::inst().failureCount[0], 0);
}

}  // namespace
