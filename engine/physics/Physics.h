// Physics: the global settings and queries of the physics world — gravity, the automatic
// simulation switch, the layer collision matrix, ray casts and overlap tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // the surface normal at the point, facing the ray's origin side
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    // When false the main loop's fixed step does not step the physics world (it can still be
    // stepped by hand with PhysicsWorld::Get().Step).
    static bool autoSimulation;
    // Whether queries report trigger colliders when asked with QueryTriggerInteraction::UseGlobal.
    static bool queriesHitTriggers;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // Layer collision matrix: whether colliders on the two layers (0-31) collide and sense each
    // other as triggers. Everything collides with everything until told otherwise.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Reads the matrix (and layer names) from a project settings file; see LayerSettings.h.
    static bool LoadSettings(const std::string& path);

    // The nearest collider hit by the ray within maxDistance whose object's layer is in layerMask.
    // A ray starting inside a collider does not hit that collider.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f,
                        std::uint32_t layerMask = LayerMasks::DefaultRaycastLayers);
    // Every collider hit along the ray, nearest first.
    static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          std::uint32_t layerMask, std::vector<RaycastHit>& hits,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose shape overlaps the sphere (exact test), in the order they were enabled.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             std::uint32_t layerMask = LayerMasks::All,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
