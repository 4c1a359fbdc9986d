// A two-part map entered like a stage (real ball, real checkpoints, the reset cycle), for the
// mechanisms whose behaviour crosses parts, resets and the stage's end.
#pragma once

#include <functional>

#include "engine/physics/Rigidbody.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/stage/DeadCheck.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/stage/StageTestSupport.h"

namespace mechtest {

class StageMapFixture : public stagetest::StageFixture {
protected:
    // Part_1 starts at z = 0 and Part_2 at z = 10 on one long floor; `fill` adds mechanisms under
    // each part's "Component" node before the stage is entered.
    void BuildAndEnter(const std::function<void(engine::Transform* part1, engine::Transform* part2)>& fill) {
        game::CameraManager::inst().Init();
        engine::GameObject* map = stagetest::Node("MapRoot", nullptr);
        engine::GameObject* p1 = stagetest::Part("Part_1", map->transform(), {0, 0, 0});
        engine::GameObject* p2 = stagetest::Part("Part_2", map->transform(), {0, 0, 10});
        fill(stagetest::Node("Component", p1->transform())->transform(),
             stagetest::Node("Component", p2->transform())->transform());
        stagetest::Floor(map->transform(), {0, 0, 5}, {8, 1, 40});
        engine::GameObject* dead = stagetest::Node("DeadArea", map->transform());
        stagetest::TriggerBox("A", dead->transform(), {0, -10, 5}, {60, 2, 60})
            ->AddComponent<game::DeadCheck>();
        DriveLikeStageState();
        Start(game::StageManager::inst().Enter(nullptr, false, true));
        ASSERT_TRUE(
            RunUntil([] { return game::StageManager::inst().state() == game::StageState::Playing; }, 5.0f));
        RunSeconds(0.2f);
    }
    game::BallEntity* Ball() { return game::StageManager::inst().currentBall(); }
    game::PartEntity* CurrentPart() { return game::StageManager::inst().currentPart(); }
    game::PartEntity* PartAt(int i) { return game::StageManager::inst().partManager()->parts()[i].get(); }
    void Teleport(const glm::vec3& p) {
        Ball()->transform()->SetPosition(p);
        Ball()->SetVelocity(glm::vec3(0.0f));
    }
    // A restart, run through the reset the stage state starts at once.
    void RestartAndWait() {
        game::StageManager::inst().Restart();
        ASSERT_TRUE(
            RunUntil([] { return game::StageManager::inst().state() == game::StageState::Playing; }, 5.0f));
        RunFrames(2);
    }
};

}  // namespace mechtest
