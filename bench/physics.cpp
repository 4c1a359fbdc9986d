// The physics step: 200 bodies (balls and crates dropped on a floor) stepped by our world (scene
// graph pushed in, Bullet stepped, transforms read back, events raised) against raw Bullet stepping
// the same bodies alone. The difference is what our engine costs; "ratio" is ours / raw.
// "allocs_per_step" counts our own heap allocations in a steady step (it should read 0).
// Bullet's global hooks that our world installs (surfaces combined by average, compound children
// filtered by layer) apply to the raw world too, so both solve the same contacts.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int kBodies = 200;
constexpr float kDt = 0.02f;
constexpr int kStepsPerScene = 400;  // then the pile is rebuilt, so both keep some motion

glm::vec3 Place(int i) {
    return {static_cast<float>(i % 10) * 1.1f - 5.0f, 1.0f + static_cast<float>(i % 7) * 0.6f,
            static_cast<float>(i / 10) * 1.1f - 11.0f};
}
bool IsCrate(int i) {
    return i % 3 == 0;
}

struct OurScene {
    void Build() {
        engine::World::Get().Reset();
        engine::PhysicsWorld::Get().Reset();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        for (int i = 0; i < kBodies; ++i) {
            engine::GameObject* o = engine::GameObject::Create("Body");
            o->transform()->SetPosition(Place(i));
            if (IsCrate(i))
                o->AddComponent<engine::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
            else
                o->AddComponent<engine::SphereCollider>()->radius = 0.4f;
            auto* rb = o->AddComponent<engine::Rigidbody>();
            rb->drag = 0.4f;
            rb->angularDrag = 0.1f;
        }
        steps = 0;
    }
    void Step() {
        engine::PhysicsWorld::Get().Step(kDt);
        ++steps;
    }
    int steps = 0;
};

struct RawScene {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int steps = 0;

    void Build() {
        Clear();
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        auto add = [&](btCollisionShape* shape, float mass, const btVector3& at) {
            btVector3 inertia(0, 0, 0);
            if (mass > 0) shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            info.m_startWorldTransform.setOrigin(at);
            // Bullet damps by (1 - d)^dt: the d that gives our 1 / (1 + drag dt) per step.
            info.m_linearDamping = 1.0f - std::pow(1.0f / (1.0f + 0.4f * kDt), 1.0f / kDt);
            info.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.1f * kDt), 1.0f / kDt);
            auto body = std::make_unique<btRigidBody>(info);
            world->addRigidBody(body.get());
            bodies.push_back(std::move(body));
        };
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
        add(shapes.back().get(), 0.0f, btVector3(0, -0.5f, 0));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)));
        btCollisionShape* crate = shapes.back().get();
        shapes.push_back(std::make_unique<btSphereShape>(0.4f));
        btCollisionShape* ball = shapes.back().get();
        for (int i = 0; i < kBodies; ++i) {
            glm::vec3 p = Place(i);
            add(IsCrate(i) ? crate : ball, 1.0f, btVector3(p.x, p.y, p.z));
        }
        steps = 0;
    }
    void Clear() {
        if (world)
            for (auto& b : bodies) world->removeRigidBody(b.get());
        bodies.clear();
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        configuration.reset();
        shapes.clear();
    }
    void Step() {
        world->stepSimulation(kDt, 0);
        ++steps;
    }
    ~RawScene() { Clear(); }
};

template <typename Scene>
void Advance(benchmark::State& state, Scene& scene) {
    if (scene.steps < kStepsPerScene) return;
    state.PauseTiming();
    scene.Build();
    state.ResumeTiming();
}

void BM_OurStep(benchmark::State& state) {
    OurScene scene;
    scene.Build();
    long allocations = 0, counted = 0;
    for (auto _ : state) {
        Advance(state, scene);
        long before = testsupport::AllocationCount();
        scene.Step();
        if (scene.steps > 200) {  // steady: the pile has settled and the reused lists have grown
            allocations += testsupport::AllocationCount() - before;
            ++counted;
        }
    }
    state.counters["allocs_per_step"] =
        counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
}
BENCHMARK(BM_OurStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    RawScene scene;
    scene.Build();
    for (auto _ : state) {
        Advance(state, scene);
        scene.Step();
    }
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped side by side over the same pile, timed separately.
void BM_StepRatio(benchmark::State& state) {
    OurScene ours;
    RawScene raw;
    ours.Build();
    raw.Build();
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        if (ours.steps >= kStepsPerScene) {
            ours.Build();
            raw.Build();
        }
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursSeconds / n * 1e6;
    state.counters["raw_us"] = rawSeconds / n * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0.0;
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
}
BENCHMARK(BM_StepRatio)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
