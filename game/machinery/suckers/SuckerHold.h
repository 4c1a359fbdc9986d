// SuckerHold: what a sucker head holds: the grabbed object, its body, and where and how it was
// found, so that a release or a reset can hand it back as it was.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

struct SuckerHold {
    engine::Ref<engine::GameObject> objective;
    engine::Ref<engine::Transform> objectiveParent;
    engine::Ref<engine::Rigidbody> objectiveRB;
    bool wasKinematic = false;
    bool released = false;  // let go, but still remembered until the next grab is allowed
    glm::vec3 foundPosition{0.0f};
    glm::quat foundRotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool holding() const { return objective && !released; }
    bool remembered() const { return static_cast<bool>(objective); }

    // The first rigid body in `entering` or its descendants; null when it has none.
    static engine::Rigidbody* FirstBody(engine::Collider* entering);
    // Takes `rb`'s object: kinematic, under `head`.
    void Grab(engine::Rigidbody* rb, engine::Transform* head);
    // Lets it go where it is: back under its old parent, dynamic, with no velocity left from the
    // carrying; stays remembered.
    void Release(bool continuousDetection);
    // Hands it back as found (old parent, found placement, its own kinematic flag) and forgets it.
    void PutBack();
    void Forget();
};

}  // namespace game
