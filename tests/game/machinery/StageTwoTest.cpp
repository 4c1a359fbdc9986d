// The second stage ("The Button Row") played headless by a steady scripted player: the button that
// lowers the first bridge, the held button whose bridge lasts as long as it was held, and the two
// toggles that must both be lit for the third bridge, the lever that lifts the gate and the three
// crates dropped in the order the lamps showed. Also: every mechanism of the stage is set up, and
// every play shows the lamps in the same order.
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
    // Puts the ball in the lamp room's trigger and answers the lamps in the order they lit.
    std::vector<std::string> LampsShown() {
        game::CheckOrderMangerMachinery* check = nullptr;
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::Transform* t = root->transform()->Find("Part_4/Component/LampOrder"))
                check = t->gameObject()->GetComponent<game::CheckOrderMangerMachinery>();
        if (!check) return {"no lamp room"};
        game::StageManager::inst().currentBall()->transform()->SetPosition({0.0f, 0.6f, 71.5f});
        if (!RunUntil([&] { return check->showFinished(); }, 8.0f)) return {"the show never ended"};
        std::vector<std::string> names;
        for (const auto& lamp : check->lightList) names.push_back(lamp ? lamp->name() : "gone");
        return names;
    }
};

TEST_F(StageTwoTest, EveryMechanismIsSetUpInItsPart) {
    EXPECT_EQ(MechanismsPerPart(), (std::vector<std::size_t>{2, 2, 5, 16}));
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
