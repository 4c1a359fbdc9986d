// Small value types shared by bodies, colliders and queries: force modes, freeze constraints,
// detection modes, physic materials and the layer masks of queries.
#pragma once

#include <cstdint>

#include "engine/scene/TypeInfo.h"

namespace engine {

// How AddForce and AddTorque read their vector (m = mass, dt = the step length):
//   Force          a continuous force:      dv = F / m * dt
//   Acceleration   a continuous accel.:     dv = F * dt           (mass ignored)
//   Impulse        an instant impulse:      dv = F / m
//   VelocityChange an instant change:       dv = F                (mass ignored)
// For torques the inverse inertia tensor takes the place of 1 / m.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Per-axis freezes of a body, as flags (combine with |).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Discrete bodies are tested at their place after each step; the continuous modes also sweep a
// fast body along its motion so that it cannot pass through thin walls.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Surface of a collider. Two touching surfaces combine by their average (friction 0.2 on 0.6 acts
// as 0.4). A body made of several colliders takes the surface of its first one.
struct PhysicMaterial {
    ENGINE_RECORD_TYPE(PhysicMaterial)
    float friction = 0.6f;
    float bounciness = 0.0f;
    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

// Layer masks: bit n set means layer n is included.
namespace LayerMasks {
constexpr std::uint32_t All = 0xffffffffu;
// Everything but the "Ignore Raycast" layer (2): what ray casts test by default.
constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
}  // namespace LayerMasks

}  // namespace engine
