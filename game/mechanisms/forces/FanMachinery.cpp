/*
 * Pushes bodies in the trigger along the fan's up axis, with a force worked out again on each stay
 * callback from the body's current height.
 */
#include "game/mechanisms/forces/FanMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(FanMachinery, UniversalMachinery) {
    type.Field("DefaultForce", &FanMachinery::DefaultForce);
    type.Field("OnlyBall", &FanMachinery::OnlyBall);
}

glm::vec3 FanMachinery::FanForce(const engine::Transform* fan, float force, float bodyHeight) {
    // The height is taken along world y, even for a tilted fan. With force 10, a body 3 above the
    // fan gets 10 - 6 = 4, one 5 above gets 0 and one 1 below gets 12.
    float height = bodyHeight - fan->position().y;
    return fan->up() * (force - 2.0f * height);
}

void FanMachinery::PlayWindSound(const engine::Transform* fan) {
    if (StageHooks::playEffectAtPosition)
        StageHooks::playEffectAtPosition("WindSound", fan->position(), false, 0.5f, 3);
}

void FanMachinery::Activate() {
    UniversalMachinery::Activate();
    PlayWindSound(transform());
}

void FanMachinery::OnTriggerStay(engine::Collider* other) {
    if (!other || (OnlyBall && !MachineryTests::IsBall(other))) return;
    engine::Rigidbody* body = other->attachedRigidbody();
    if (!body) return;
    body->AddForce(FanForce(transform(), DefaultForce, body->position().y));
}

}  // namespace game
