/*
 * Sets one body's kinematic flag again on each trigger-stay call, from the name of the ball in the
 * volume; the rule sits in a free function that CheckStoneMachinery calls too.
 */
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

void SetKinematicByBallKind(engine::Transform* checkObject, const engine::Collider* player, const char* kind,
                            bool kinematicForKind) {
    if (!checkObject || !MachineryTests::IsPlayer(player)) return;
    engine::Rigidbody* body = checkObject->gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) return;
    const bool isKind = player->gameObject()->name().find(kind) != std::string::npos;
    // Comparing the two flags covers both uses: with "paper" and true a paper ball gives true ==
    // true, held; with "stone" and false a stone ball gives true == false, free.
    body->isKinematic = isKind == kinematicForKind;
}

void CheckPaperMachinery::OnTriggerStay(engine::Collider* other) {
    // Held still under a paper ball, free under any other.
    SetKinematicByBallKind(checkObject.Get(), other, "paper", true);
}

}  // namespace game
