#include "game/machinery/signals/CheckPaperMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(CheckPaperMachinery, BaseMachinery) {
    type.Field("checkObject", &CheckPaperMachinery::checkObject);
}

void HoldUnlessBallKind(engine::Transform* checkObject, const engine::Collider* player, const char* kind,
                        bool invert) {
    if (!checkObject || !MachineryTests::IsPlayer(player)) return;
    engine::Rigidbody* body = checkObject->gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) return;
    const bool isKind = player->gameObject()->name().find(kind) != std::string::npos;
    body->isKinematic = invert ? isKind : !isKind;
}

void CheckPaperMachinery::OnTriggerStay(engine::Collider* other) {
    // Paper moves it: kinematic for every other kind.
    HoldUnlessBallKind(checkObject.Get(), other, "paper", false);
}

}  // namespace game
