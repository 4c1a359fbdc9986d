// A frame of play on the first stage: the ball pushed round in circles through the same path the
// joystick feeds, timers, the controller's push, the physics step with its trigger events, the
// stage camera. Compared with stepping the physics world alone on the same stage, the difference
// is what stage play costs; "allocs_per_frame" counts heap allocations in a steady frame.
// BM_StageStepRatio times the same frame beside raw Bullet stepping a copy of the stage's bodies
// (its boxes, triggers and the ball, pushed the same way) with no game or engine around it, and
// reports the two and their ratio.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/FirstStagePlay.h"
#include "bench/support/GameBoot.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/AssetManager.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"

namespace benchstage {

// Forwards the frame, late and fixed calls to the timers, as the entry component does.
class BenchDriver : public engine::Behaviour {
    ENGINE_COMPONENT(BenchDriver)
public:
    void Update() override { game::TimerManager::inst().Update(); }
    void LateUpdate() override { game::TimerManager::inst().LateUpdate(); }
    void FixedUpdate() override { game::TimerManager::inst().FixedUpdate(); }
};
ENGINE_REGISTER(BenchDriver, engine::Behaviour) {
    type.ExecutionOrder(-1000);
}

constexpr float kFrame = benchsupport::kStageFrame;

bool EnterStage() {
    benchsupport::BootForStage();
    for (int i = 0; i < 3; ++i) engine::MainLoop::Get().Frame(kFrame);
    engine::GameObject* host = engine::GameObject::Create("BenchDriver");
    engine::DontDestroyOnLoad(host);
    return benchsupport::EnterFirstStageAndPlay(host->AddComponent<BenchDriver>());
}

void Steer(int frame) {
    benchsupport::SteerInCircles(frame);
}

void BM_StageFrame(benchmark::State& state) {
    if (!EnterStage()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    int frame = 0;
    for (int i = 0; i < 100; ++i) {  // warm up the lists and caches
        Steer(frame++);
        engine::MainLoop::Get().Frame(kFrame);
    }
    long allocations = 0, frames = 0;
    int steps = engine::PhysicsWorld::Get().stepCount();
    for (auto _ : state) {
        Steer(frame++);
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["steps_per_frame"] =
        frames ? static_cast<double>(engine::PhysicsWorld::Get().stepCount() - steps) / frames : 0.0;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_StagePhysicsOnly(benchmark::State& state) {
    if (!EnterStage()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        Steer(frame++);
        engine::PhysicsWorld::Get().Step(kFrame);
    }
}
BENCHMARK(BM_StagePhysicsOnly)->Unit(benchmark::kMicrosecond);

// The stage's bodies in a Bullet world of their own: every active box collider (static; a trigger
// as an object without contact response) and the ball (its sphere, mass and drag).
struct RawStage {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRigidBody* ball = nullptr;
    float force = 1.0f;

    static btTransform Place(engine::Transform* t, const glm::vec3& center) {
        glm::vec3 p = t->position() + t->rotation() * (center * t->lossyScale());
        glm::quat q = t->rotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }

    bool Build() {
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            for (engine::BoxCollider* box : root->GetComponentsInChildren<engine::BoxCollider>()) {
                if (!box->isActiveAndEnabled() || box->attachedRigidbody()) continue;
                glm::vec3 half = glm::abs(box->size * box->transform()->lossyScale()) * 0.5f;
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shapes.back().get());
                object->setWorldTransform(Place(box->transform(), box->center));
                if (box->isTrigger)
                    object->setCollisionFlags(object->getCollisionFlags() |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
                world->addCollisionObject(object.get());
                objects.push_back(std::move(object));
            }
        }
        game::BallEntity* entity = game::StageManager::inst().currentBall();
        if (!entity) return false;
        auto* sphere = entity->gameObject()->GetComponentInChildren<engine::SphereCollider>();
        engine::Rigidbody* rb = entity->rigidBody();
        if (!sphere || !rb) return false;
        glm::vec3 scale = sphere->transform()->lossyScale();
        shapes.push_back(
            std::make_unique<btSphereShape>(sphere->radius * std::max({scale.x, scale.y, scale.z})));
        btVector3 inertia(0, 0, 0);
        shapes.back()->calculateLocalInertia(rb->mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform = Place(sphere->transform(), sphere->center);
        // Bullet damps by (1 - d)^dt: the d that gives our 1 / (1 + drag dt) per step.
        info.m_linearDamping = 1.0f - std::pow(1.0f / (1.0f + rb->drag * kFrame), 1.0f / kFrame);
        info.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + rb->angularDrag * kFrame), 1.0f / kFrame);
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        ball = body.get();
        world->addRigidBody(body.get());
        objects.push_back(std::move(body));
        force = entity->force();
        return true;
    }

    // The same circles as Steer, and the same way back onto the first floor.
    void Step(int frame) {
        float a = static_cast<float>(frame) * 0.03f;
        ball->applyCentralForce(btVector3(std::cos(a), 0.0f, std::sin(a)) * 0.5f * force);
        const btVector3& p = ball->getWorldTransform().getOrigin();
        if (p.y() < -1.0f || std::fabs(p.x()) > 2.5f || p.z() < -1.0f || p.z() > 12.0f) {
            btTransform t = ball->getWorldTransform();
            t.setOrigin(btVector3(0.0f, 0.6f, 5.0f));
            ball->setWorldTransform(t);
            ball->setLinearVelocity(btVector3(0, 0, 0));
        }
        world->stepSimulation(kFrame, 0);
    }

    ~RawStage() {
        if (world)
            for (auto& o : objects) {
                if (auto* body = btRigidBody::upcast(o.get()))
                    world->removeRigidBody(body);
                else
                    world->removeCollisionObject(o.get());
            }
    }
};

// A frame of the stage (one fixed step: timers, the push, the physics step with its events, the
// camera) against raw Bullet stepping the same bodies; "ratio" is stage / Bullet.
void BM_StageStepRatio(benchmark::State& state) {
    if (!EnterStage()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    RawStage raw;
    if (!raw.Build()) {
        state.SkipWithError("the stage's ball was not found");
        return;
    }
    int frame = 0;
    for (int i = 0; i < 100; ++i) {
        Steer(frame);
        engine::MainLoop::Get().Frame(kFrame);
        raw.Step(frame++);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration stage{}, bullet{};
    long frames = 0;
    for (auto _ : state) {
        Steer(frame);
        auto t0 = Clock::now();
        engine::MainLoop::Get().Frame(kFrame);
        auto t1 = Clock::now();
        raw.Step(frame++);
        auto t2 = Clock::now();
        stage += t1 - t0;
        bullet += t2 - t1;
        ++frames;
    }
    double stageUs = std::chrono::duration<double, std::micro>(stage).count() / std::max(1L, frames);
    double bulletUs = std::chrono::duration<double, std::micro>(bullet).count() / std::max(1L, frames);
    state.counters["stage_us"] = stageUs;
    state.counters["bullet_us"] = bulletUs;
    state.counters["ratio"] = bulletUs > 0 ? stageUs / bulletUs : 0.0;
    state.counters["bodies"] = static_cast<double>(raw.objects.size());
}
BENCHMARK(BM_StageStepRatio)->Unit(benchmark::kMicrosecond);

}  // namespace benchstage

BENCHMARK_MAIN();
