// A clean scene graph and physics world for each physics test, small scene builders and a
// component that records the physics events it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace physicstest {

// Writes "<Kind><Phase>:<other object>" for each event, e.g. "TriggerEnter:Ball".
class EventLog final : public engine::Behaviour {
    ENGINE_COMPONENT(EventLog)
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;  // copies of what collision events carried
    // Called from inside each event, to test changes made there.
    std::function<void(const std::string& event)> onEvent;

    void OnTriggerEnter(engine::Collider* o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider* o) override { Add("TriggerStay", o); }
    void OnTriggerExit(engine::Collider* o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c); }

    int Count(const std::string& event) const;
    void Clear() {
        events.clear();
        collisions.clear();
    }

private:
    void Add(const char* kind, engine::Collider* other);
    void Add(const char* kind, const engine::Collision& c);
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;
    void SetUp() override;
    void TearDown() override;

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::PhysicsWorld::Get().Step(kDt);
    }
    engine::GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                            bool trigger = false);
    engine::GameObject* Sphere(const std::string& name, const glm::vec3& position, float radius,
                               bool trigger = false);
    engine::Rigidbody* Body(engine::GameObject* o, float mass = 1.0f, bool kinematic = false);
    EventLog* Log(engine::GameObject* o) { return o->AddComponent<EventLog>(); }
};

}  // namespace physicstest
