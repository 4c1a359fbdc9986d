// OrderBallMachinery: the first time the player's ball rolls in during an attempt, reorders the
// ball barrel so the listed kinds come next, in the listed order.
#pragma once

#include <vector>

#include "game/ball/EBallType.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class OrderBallMachinery : public BaseMachinery {
    ENGINE_COMPONENT(OrderBallMachinery)
public:
    std::vector<EBallType> ballTypes;

    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool hasSorted() const { return sorted; }

private:
    bool sorted = false;
};

}  // namespace game
