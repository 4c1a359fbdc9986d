/*
 * Makes the beam kinematic on enable and dynamic on activation, each time calling FindBeam first.
 */
#include "game/mechanisms/forces/BalanceScaleMachinery.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(BalanceScaleMachinery, UniversalMachinery) {}

void BalanceScaleMachinery::FindBeam() {
    // A beam already found is kept; otherwise the next caller searches again.
    if (targetRB.Get()) return;
    engine::Transform* node = transform();
    // Both levels are checked before GetChild(0); if either is missing the refs stay empty and the
    // callers leave physics alone.
    if (node->childCount() == 0 || node->GetChild(0)->childCount() == 0) return;
    targetTS = node->GetChild(0)->GetChild(0);
    targetRB = targetTS->gameObject()->GetComponent<engine::Rigidbody>();
}

void BalanceScaleMachinery::OnEnable() {
    FindBeam();
    if (engine::Rigidbody* beam = targetRB.Get()) beam->isKinematic = true;
}

void BalanceScaleMachinery::Activate() {
    FindBeam();
    if (engine::Rigidbody* beam = targetRB.Get()) beam->isKinematic = false;
    UniversalMachinery::Activate();
}

}  // namespace game
