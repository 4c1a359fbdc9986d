// Joints tie the body on their own object to `connectedBody` (or to the world when it is null).
// The arrangement of the two bodies when the joint first takes effect is the one it keeps.
// The two bodies of a joint do not collide with each other.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct WorldImpl;
struct JointRecord;
}  // namespace physics_detail

class Joint : public Component {
    ENGINE_COMPONENT(Joint)
public:
    ~Joint() override;
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};  // in the object's own space

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint() = default;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    physics_detail::JointRecord* _record = nullptr;
};

// Holds the two bodies in their relative placement.
class FixedJoint final : public Joint {
    ENGINE_COMPONENT(FixedJoint)
};

struct JointLimits {
    ENGINE_RECORD_TYPE(JointLimits)
    float min = 0.0f;  // degrees
    float max = 0.0f;
};

// Lets the bodies turn about `axis` (the object's own space) through `anchor` only.
class HingeJoint final : public Joint {
    ENGINE_COMPONENT(HingeJoint)
public:
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool useLimits = false;
    JointLimits limits;
};

}  // namespace engine
