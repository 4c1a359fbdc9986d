// Shared by the mechanism tests: small scenes built in code on real physics, balls of each kind,
// and mechanisms set up and activated the way their part would.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "tests/game/stage/StageTestSupport.h"

namespace mechtest {

struct BallKind {
    const char* name;
    float mass;
    float drag;
};
// The masses and drags of the shipped paper, wood and stone balls.
inline constexpr BallKind Paper{"paper", 0.15f, 1.5f};
inline constexpr BallKind Wood{"wood", 1.9f, 0.9f};
inline constexpr BallKind Stone{"stone", 10.0f, 0.4f};

// A ball of that kind tagged "Ball" on the player's layer.
inline engine::Rigidbody* MakeBall(const BallKind& kind, glm::vec3 position,
                                   engine::Transform* parent = nullptr, bool gravity = true) {
    engine::GameObject* go = stagetest::Node(std::string("Ball_") + kind.name, parent, position);
    go->SetTag("Ball");
    go->SetLayer(11);
    go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->mass = kind.mass;
    body->drag = kind.drag;
    body->useGravity = gravity;
    return body;
}

// Set up and activated as a part would do it, outside any stage.
inline void InitAndActivate(game::BaseMachinery* machinery) {
    machinery->OnInit(nullptr, nullptr);
    machinery->Activate();
}

inline int Steps(float seconds) {
    return static_cast<int>(seconds / engine::Time::fixedDeltaTime + 0.5f);
}

}  // namespace mechtest
