#include "game/mechanisms/forces/ConveyorBeltRoller.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/ConveyorBeltMachinery.h"

namespace game {

ENGINE_REGISTER(ConveyorBeltRoller, engine::Behaviour) {
    type.Field("belt", &ConveyorBeltRoller::belt);
}

void ConveyorBeltRoller::OnCollisionStay(const engine::Collision& collision) {
    ConveyorBeltMachinery* machinery = belt.Get();
    if (!machinery || !collision.rigidbody || collision.contacts.empty()) return;
    glm::vec3 f = machinery->logicForce;
    // Normals point from the carried body toward the roller: up means it rides under the belt.
    if (collision.contacts.front().normal.y > 0.0f) f = -f;
    engine::Transform* parent = transform()->parent();
    glm::vec3 world = parent ? parent->TransformDirection(f) : f;
    collision.rigidbody->AddForce(world, engine::ForceMode::Acceleration);
}

}  // namespace game
