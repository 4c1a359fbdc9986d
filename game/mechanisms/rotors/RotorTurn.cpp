/*
 * Checks a template axis and applies one increment of rotation to a mechanism's instance, through
 * its body or its transform. RotorAxis has to succeed first, because TurnInstance takes its axis
 * as already unit length.
 */
#include "game/mechanisms/rotors/RotorTurn.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

// On false, unit is not fit for use and the caller must skip the turn. The logged flag belongs to
// the caller, so a check repeated every physics step warns once.
bool RotorAxis(const glm::vec3& axis, glm::vec3& unit, const std::string& who, bool& logged) {
    if (MathfHelper::TryNormalize(axis, unit)) return true;
    if (!logged) engine::Log::Warning("Rotor", who + ": the rotate axis has no direction; it stays still");
    logged = true;
    return false;
}

void TurnInstance(engine::Transform* node, engine::GameObject* instance, engine::Rigidbody* body,
                  const glm::vec3& localAxis, float degrees, RotorSpace space) {
    if (!instance || degrees == 0.0f) return;
    engine::Transform* t = instance->transform();
    // A body takes precedence and space is then ignored: the turn is about the world axis.
    // Renormalising keeps rounding from building up over many small turns.
    if (body) {
        glm::vec3 worldAxis = glm::normalize(node->TransformDirection(localAxis));
        body->MoveRotation(
            glm::normalize(glm::angleAxis(glm::radians(degrees), worldAxis) * body->rotation()));
    } else if (space == RotorSpace::Local) {
        t->SetLocalRotation(
            glm::normalize(t->localRotation() * glm::angleAxis(glm::radians(degrees), localAxis)));
    } else {
        glm::vec3 worldAxis = glm::normalize(node->TransformDirection(localAxis));
        t->SetRotation(glm::normalize(glm::angleAxis(glm::radians(degrees), worldAxis) * t->rotation()));
    }
}

}  // namespace game
