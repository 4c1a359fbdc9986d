// 100 sucker cranes at once, each with its player on a direction pad (the head moves in every
// trigger-stay event) and its shadow ray cast every physics step, the heaviest per-step work of the
// sucker and mover mechanisms. Measured: one frame holding one fixed step with the same volumes and
// bodies without the crane components (Arg 0) and with them (Arg 1), so the difference is what the
// cranes cost; "allocs_per_frame" counts heap allocations in the steady state.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/GameBoot.h"
#include "engine/app/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/suckers/ControllableSuckerMachinery.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame
constexpr int kCranes = 100;

std::vector<engine::Rigidbody*> bodies;

engine::GameObject* Node(const std::string& name, engine::Transform* parent, glm::vec3 local) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    return go;
}

engine::GameObject* Volume(const std::string& name, engine::Transform* parent, glm::vec3 local,
                           glm::vec3 size) {
    engine::GameObject* go = Node(name, parent, local);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return go;
}

void BuildCranes(bool withCranes) {
    bodies.clear();
    engine::GameObject* floor = Node("Floor", nullptr, {40, -0.5f, 40});
    floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    for (int i = 0; i < kCranes; ++i) {
        glm::vec3 at((i % 10) * 10.0f, 0.0f, (i / 10) * 10.0f);
        engine::GameObject* root = Node("Crane_" + std::to_string(i), nullptr, at);
        engine::GameObject* pads = Node("Pads", root->transform(), {0, 0, 0});
        // Up and down sit one level deeper, under the pads' first child.
        engine::GameObject* lift = Node("Lift", pads->transform(), {0, 0, 0});
        Volume("TriggerMoveUp", lift->transform(), {2, 0.5f, 2}, {1, 1, 1});
        Volume("TriggerMoveDown", lift->transform(), {-2, 0.5f, -2}, {1, 1, 1});
        Volume("TriggerMoveForward", pads->transform(), {3, 0.5f, 0}, {1, 1, 1});
        Volume("TriggerMoveBackward", pads->transform(), {-3, 0.5f, 0}, {1, 1, 1});
        Volume("TriggerMoveLeft", pads->transform(), {0, 0.5f, 3}, {1, 1, 1});
        Volume("TriggerMoveRight", pads->transform(), {0, 0.5f, -3}, {1, 1, 1});
        engine::GameObject* head = Node("Head", root->transform(), {0, 6, 0});
        Volume("TriggerProxy", head->transform(), {0, -0.5f, 0}, {1, 1, 1});
        engine::GameObject* grab = Node("TargetPos", head->transform(), {0, -1, 0});
        engine::GameObject* shadow = Node("Shadow", root->transform(), {0, 0.01f, 0});
        if (withCranes) {
            auto* crane = root->AddComponent<game::ControllableSuckerMachinery>();
            crane->targetTS = head->transform();
            crane->targetPos = grab->transform();
            crane->_Shadow = shadow->transform();
            crane->moveDistance = 0.0f;  // the head stays over the floor: the same work every step
            crane->OnInit(nullptr, nullptr);
            crane->Activate();
        }
        // The player resting on the forward pad.
        engine::GameObject* ball = Node("Ball_" + std::to_string(i), nullptr, at + glm::vec3(3, 0.5f, 0));
        ball->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
        ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        bodies.push_back(body);
    }
}

void BM_CranesFixedStep(benchmark::State& state) {
    const bool withCranes = state.range(0) != 0;
    benchsupport::BootForStage();
    BuildCranes(withCranes);
    for (int i = 0; i < 100; ++i) engine::MainLoop::Get().Frame(kFrame);
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["cranes"] = withCranes ? kCranes : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(BM_CranesFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
