// Shared by the stage, ball and camera tests: a fixture that runs the game headless on the virtual
// clock with real physics and the shipped assets, a persistent driver that forwards the frame, late
// and fixed calls to the timer service (as the entry component does), and helpers that build small
// maps in code. Each test program includes StageTestDriver.inl in exactly one file.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/EditorJoyStick.h"
#include "game/data/AssetManager.h"
#include "game/data/GameConfig.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/BallExchangerBase.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "tests/support/GameFixture.h"

namespace stagetest {

// Forwards the three updates to the timer service before other components, and hosts routines.
class StageTestDriver : public engine::Behaviour {
    ENGINE_COMPONENT(StageTestDriver)
public:
    void Update() override { game::TimerManager::inst().Update(); }
    void LateUpdate() override { game::TimerManager::inst().LateUpdate(); }
    void FixedUpdate() override { game::TimerManager::inst().FixedUpdate(); }
};

// A mechanism that records its lifecycle calls.
class TestMachinery : public game::BaseMachinery {
    ENGINE_COMPONENT(TestMachinery)
public:
    int inits = 0, resets = 0, activates = 0, leaves = 0, enters = 0, clears = 0, signals = 0;
    bool forceReset = false;
    std::vector<std::string>* journal = nullptr;
    void OnInit(game::PartManager* mgr, game::PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void OnPartLeave() override { ++leaves; }
    void OnPartEnter() override { ++enters; }
    void Clear() override;
    void OnSignal() { ++signals; }
};

// An exchanger holding a ball of a given kind.
class FakeExchanger : public game::BallExchangerBase {
    ENGINE_COMPONENT(FakeExchanger)
public:
    game::EBallType held = game::EBallType::Wood;
    bool startOwn = false;
    int saves = 0, loads = 0;
    game::EBallType HeldBallType() const override { return held; }
    bool StartsInBarrel() const override { return startOwn; }
    void HoldBall(game::BallEntity*) override {}
    game::BallEntity* TakeCurrentBall(float) override { return nullptr; }
    void SaveSnapshot() override { ++saves; }
    void LoadSnapshot() override { ++loads; }
};

class StageFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        testsupport::GameFixture::SetUp();
        engine::PhysicsWorld::Get().Reset();
        engine::Time::timeScale = 1.0f;
        game::StageHooks::Clear();
        game::GameBoot::StartStageServices();
        engine::GameObject* host = engine::GameObject::Create("StageTestDriver");
        engine::DontDestroyOnLoad(host);
        driver = host->AddComponent<StageTestDriver>();
    }
    void TearDown() override {
        game::StageHooks::Clear();
        testsupport::GameFixture::TearDown();
        engine::PhysicsWorld::Get().Reset();
        engine::Time::timeScale = 1.0f;
        engine::AssetStore::Get().Clear();
    }

    engine::RoutineHandle Start(engine::Routine routine) {
        return engine::StartRoutine(driver, std::move(routine));
    }

    // The way the Stage game state drives the cycle: Play(true) after Loaded, Reset() 3 s after a
    // failure (0 s after a restart), Play(false) after Reset.
    void DriveLikeStageState() {
        game::StageManager& stage = game::StageManager::inst();
        stage.StateChanged.AddListener([this](game::StageState s) {
            game::StageManager& sm = game::StageManager::inst();
            states.push_back(s);
            if (s == game::StageState::Loaded)
                sm.Play(true);
            else if (s == game::StageState::Reset)
                sm.Play(false);
            else if (s == game::StageState::Failure)
                resetTimer = game::TimerManager::inst().Once(
                    sm.lastFailureReason == game::FailureReason::Restart ? 0.0f : 3.0f,
                    [] { game::StageManager::inst().Reset(); });
        });
    }

    // Loads the stage table, enters shipped stage `id` (whose scene must be `scene`) as the Stage
    // game state does, and runs until play has begun.
    void EnterShippedStage(int id, const std::string& scene) {
        engine::RoutineHandle loading = Start(game::GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 5.0f));
        const game::StageConfig* record = game::GameConfig::inst().FindStage(id);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->scene, scene);
        DriveLikeStageState();
        Start(game::StageManager::inst().Enter(record, true, false));
        ASSERT_TRUE(
            RunUntil([] { return game::StageManager::inst().state() == game::StageState::Playing; }, 5.0f));
    }

    StageTestDriver* driver = nullptr;
    std::vector<game::StageState> states;
    game::TimerHandle resetTimer;
};

// Builders of small maps in code.
engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                         glm::vec3 position = glm::vec3(0.0f));
// A floor box whose top is at `top`, centred on (x, z).
engine::GameObject* Floor(engine::Transform* parent, glm::vec3 centerTop, glm::vec3 size);
engine::GameObject* TriggerBox(const std::string& name, engine::Transform* parent, glm::vec3 position,
                               glm::vec3 size);
// The node at `path` below the entered stage's map root, or null.
engine::Transform* MapNode(const std::string& path);
// A "Part_" node with a start point (trigger 4 x 2 x 2) at `position`, heading `yaw`.
engine::GameObject* Part(const std::string& name, engine::Transform* map, glm::vec3 position,
                         float yaw = 0.0f);

}  // namespace stagetest
