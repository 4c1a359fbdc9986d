// CheckOrderColliderMachinery: a pad of the order check. It reports its object's arrival and
// departure with its place in the order, which the order check writes after its light show.
#pragma once

#include <glm/vec2.hpp>

#include "game/machinery/signals/CheckBoxCollderMachinery.h"

namespace game {

class CheckOrderColliderMachinery : public CheckBoxCollderMachinery {
    ENGINE_COMPONENT(CheckOrderColliderMachinery)
public:
    int id = 0;

    // The marker shown while the pad is accepted: the first child of its first child.
    engine::Transform* marker() const;
    void SetMarkerVisible(bool visible);

protected:
    void OnTargetEnter() override;
    void OnTargetLeave() override;

private:
    glm::vec2 vector2{0.0f};
};

}  // namespace game
