/*
 * Sets up the rollers and does no pushing itself: each roller reads logicForce through its belt
 * reference on contact, so a changed value takes effect at once.
 */
#include "game/mechanisms/forces/ConveyorBeltMachinery.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/ConveyorBeltRoller.h"

namespace game {

ENGINE_REGISTER(ConveyorBeltMachinery, UniversalMachinery) {
    type.Field("logicForce", &ConveyorBeltMachinery::logicForce);
}

void ConveyorBeltMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance) return;
    for (engine::Transform* child : instance->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        ConveyorBeltRoller* roller = go->GetComponent<ConveyorBeltRoller>();
        // Added only where missing, so a child that already has a roller does not push twice.
        if (!roller) roller = go->AddComponent<ConveyorBeltRoller>();
        roller->belt = this;
    }
}

}  // namespace game
