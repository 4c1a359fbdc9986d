// ConveyorBeltRoller: put on each roller of a conveyor belt; carries what touches the roller with
// the belt's acceleration (the lower side of the belt runs the other way).
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
struct Collision;
}

namespace game {

class ConveyorBeltMachinery;

class ConveyorBeltRoller : public engine::Behaviour {
    ENGINE_COMPONENT(ConveyorBeltRoller)
public:
    engine::Ref<ConveyorBeltMachinery> belt;

    void OnCollisionStay(const engine::Collision& collision) override;
};

}  // namespace game
