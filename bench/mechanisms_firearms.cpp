// 100 firearms at once, each firing a bullet every 0.2 s at a ball 2 units away (the bullet's hit
// handler pushes the ball by its kind and the bullet is put out a step later): the heaviest
// per-step work of the weapons. Measured: one frame holding one fixed step with the balls alone
// (Arg 0) and with their guns (Arg 1), so the difference is what the guns and their bullets cost;
// "allocs_per_frame" counts heap allocations in the steady state. Each gun keeps its bullets in a
// pool, so a shot copies no object: before the pool a shot cost about 46 allocations (about 465 a
// frame, 309 us against 61 us); with it the game side of a shot allocates nothing. The physics world
// then cost about 65 a frame, taking a re-activated bullet back; it now reuses the records, Bullet
// body and sphere shape of bullets put out before, so a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/GameBoot.h"
#include "engine/app/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/firearms/BulletMachinery.h"
#include "game/mechanisms/firearms/ContinualFirearmMachinery.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame
constexpr int kGuns = 100;

std::vector<engine::Rigidbody*> bodies;

void BuildRange(bool withGuns) {
    bodies.clear();
    engine::GameObject* bullet = engine::GameObject::Create("BulletTemplate");
    bullet->SetActive(false);
    bullet->AddComponent<engine::SphereCollider>()->radius = 0.15f;
    auto* bulletBody = bullet->AddComponent<engine::Rigidbody>();
    bulletBody->useGravity = false;
    bullet->AddComponent<game::BulletMachinery>();
    for (int i = 0; i < kGuns; ++i) {
        glm::vec3 at((i % 10) * 6.0f, 1.0f, (i / 10) * 6.0f);
        engine::GameObject* ball = engine::GameObject::Create("Stone_" + std::to_string(i));
        ball->SetLayer(12);
        ball->transform()->SetPosition(at);
        ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->mass = 10.0f;
        body->drag = 50.0f;  // pushed a little at every shot, it stays in the line of fire
        body->useGravity = false;
        bodies.push_back(body);
        if (!withGuns) continue;
        engine::GameObject* gunGo = engine::GameObject::Create("Gun_" + std::to_string(i));
        gunGo->transform()->SetPosition(at - glm::vec3(0.0f, 0.0f, 2.0f));
        engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", gunGo->transform());
        muzzle->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto* gun = gunGo->AddComponent<game::ContinualFirearmMachinery>();
        gun->firePoint = {engine::Ref<engine::Transform>(muzzle->transform())};
        gun->bulletTemplate = bullet;
        gun->bulletSpeed = 20.0f;
        gun->bulletExistTime = 0.3f;
        gun->fireInterval = 0.2f;
        gun->manualCount = -1;
        gun->OnInit(nullptr, nullptr);
        gun->Activate();
        engine::SendMessage(gunGo, game::MachineryMessages::ButtonMachineryOpen);
    }
}

void BM_FirearmsFixedStep(benchmark::State& state) {
    bool withGuns = state.range(0) != 0;
    benchsupport::BootForStage();
    // The game's entry component is not there: the frame and fixed-step timers run from hooks.
    const int frameHook = engine::MainLoop::Get().AddHook(engine::LoopPhase::AfterUpdate, "game timers",
                                                          [] { game::TimerManager::inst().Update(); });
    const int fixedHook = engine::MainLoop::Get().AddHook(engine::LoopPhase::FixedStep, "game fixed timers",
                                                          [] { game::TimerManager::inst().FixedUpdate(); });
    BuildRange(withGuns);
    // Into the firing rhythm, long enough for the pools (bullets, the physics world's spare records)
    // to hold what a steady rhythm needs.
    for (int i = 0; i < 200; ++i) engine::MainLoop::Get().Frame(kFrame);
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        long before = testsupport::AllocationCount();
        for (engine::Rigidbody* body : bodies) body->WakeUp();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    int pushed = 0;  // proof that the guns fire: balls moved off their starting line by hits
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->position().z > static_cast<float>(i / 10) * 6.0f + 0.01f) ++pushed;
    state.counters["guns"] = withGuns ? kGuns : 0;
    state.counters["balls_pushed"] = pushed;
    engine::MainLoop::Get().RemoveHook(frameHook);
    engine::MainLoop::Get().RemoveHook(fixedHook);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(BM_FirearmsFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
