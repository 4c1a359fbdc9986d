// The turn the kinematic rotors share: an instance turned by an angle about an axis given in the
// mechanism node's space, through its rigid body's kinematic move when it has one (so that what
// rests on it is carried), else through its transform.
#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

enum class RotorSpace {
    Local,  // without a body: local rotation × turn (the instance turns about its own axes)
    World,  // without a body: turn × world rotation
};

// A unit axis from template data; false (with one warning naming `who`, once per `logged`) when
// the axis has no direction, so that no NaN reaches a rotation.
bool RotorAxis(const glm::vec3& axis, glm::vec3& unit, const std::string& who, bool& logged);

// Turns `instance` by `degrees` about `localAxis` (a unit vector in `node`'s space).
void TurnInstance(engine::Transform* node, engine::GameObject* instance, engine::Rigidbody* body,
                  const glm::vec3& localAxis, float degrees, RotorSpace space);

}  // namespace game
