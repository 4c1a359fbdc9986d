// 100 fans at once, each blowing a paper ball that hovers in its volume (the push of a fan body is
// applied in every trigger-stay event, the heaviest per-step work of the force mechanisms).
// Measured: one frame holding one fixed step with the balls alone (Arg 0) and with their fans
// (Arg 1), so the difference is what the fans cost; "allocs_per_frame" counts heap allocations in
// the steady state.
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
#include "game/mechanisms/forces/FanMachinery.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame
constexpr int kFans = 100;

std::vector<engine::Rigidbody*> bodies;

// Both runs have the same volumes and awake bodies; only the fan components differ.
void BuildFans(bool withFans) {
    bodies.clear();
    for (int i = 0; i < kFans; ++i) {
        glm::vec3 at((i % 10) * 8.0f, 0.0f, (i / 10) * 8.0f);
        engine::GameObject* fanGo = engine::GameObject::Create("Fan_" + std::to_string(i));
        fanGo->transform()->SetPosition(at);
        auto* volume = fanGo->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->center = {0.0f, 5.0f, 0.0f};
        volume->size = {4.0f, 10.0f, 4.0f};
        if (withFans) {
            auto* fan = fanGo->AddComponent<game::FanMachinery>();
            // Paper of 0.15 kg hovers where 2 x height equals DefaultForce - m g.
            fan->DefaultForce = 0.15f * 9.81f + 6.0f;
            fan->OnInit(nullptr, nullptr);
            fan->Activate();
        }
        engine::GameObject* ball = engine::GameObject::Create("Paper_" + std::to_string(i));
        ball->SetTag("Ball");
        ball->transform()->SetPosition(at + glm::vec3(0.0f, 3.0f, 0.0f));
        ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->mass = 0.15f;
        body->drag = 1.5f;
        // Without fans the balls would fall away; they float so that both runs step the same bodies.
        body->useGravity = withFans;
        bodies.push_back(body);
    }
}

void BM_FansFixedStep(benchmark::State& state) {
    bool withFans = state.range(0) != 0;
    benchsupport::BootForStage();
    BuildFans(withFans);
    for (int i = 0; i < 200; ++i) engine::MainLoop::Get().Frame(kFrame);  // settle into the hover
    long allocations = 0, frames = 0;
    int steps = engine::PhysicsWorld::Get().stepCount();
    for (auto _ : state) {
        long before = testsupport::AllocationCount();
        for (engine::Rigidbody* body : bodies) body->WakeUp();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["fans"] = withFans ? kFans : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["steps_per_frame"] =
        frames ? static_cast<double>(engine::PhysicsWorld::Get().stepCount() - steps) / frames : 0.0;
}
BENCHMARK(BM_FansFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
