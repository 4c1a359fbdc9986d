/*
 * Attaches one body to a sucker head and remembers how it was found. Grab records the parent, pose
 * and kinematic flag and freezes the body; Release lets it drop, while PutBack undoes the grab.
 * After Release the objective stays set with released true, so a caller can still recognise the
 * dropped object until Forget clears it.
 */
#include "game/machinery/suckers/SuckerHold.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

engine::Rigidbody* SuckerHold::FirstBody(engine::Collider* entering) {
    if (!entering) return nullptr;
    return entering->gameObject()->GetComponentInChildren<engine::Rigidbody>();
}

void SuckerHold::Grab(engine::Rigidbody* rb, engine::Transform* head) {
    engine::GameObject* go = rb->gameObject();
    objective = go;
    objectiveRB = rb;
    // Parent and flag are recorded before they are changed below, since PutBack has only these
    // copies to restore from.
    objectiveParent = go->transform()->parent();
    wasKinematic = rb->isKinematic;
    released = false;
    foundPosition = go->transform()->position();
    foundRotation = go->transform()->rotation();
    rb->isKinematic = true;
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(glm::vec3(0.0f));
    go->transform()->SetParent(head, true);
}

void SuckerHold::Release(bool continuousDetection) {
    engine::GameObject* go = objective.Get();
    if (!go || released) return;
    released = true;
    go->transform()->SetParent(objectiveParent.Get(), true);
    if (engine::Rigidbody* rb = objectiveRB.Get()) {
        // A released body always becomes dynamic, even if it was kinematic when grabbed; only
        // PutBack restores wasKinematic.
        rb->isKinematic = false;
        if (continuousDetection) rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        // Carried by a kinematic head, it must not fly off with a speed it had before the grab.
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void SuckerHold::PutBack() {
    engine::GameObject* go = objective.Get();
    // Only a body still held is taken back; one already released stays where it is and is just
    // forgotten.
    if (go && !released) {
        go->transform()->SetParent(objectiveParent.Get(), true);
        go->transform()->SetPositionAndRotation(foundPosition, foundRotation);
        if (engine::Rigidbody* rb = objectiveRB.Get()) {
            rb->isKinematic = wasKinematic;
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
    Forget();
}

void SuckerHold::Forget() {
    objective = nullptr;
    objectiveParent = nullptr;
    objectiveRB = nullptr;
    released = false;
}

}  // namespace game
