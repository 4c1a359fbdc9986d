// ReloadMachinery: a mechanism whose instance is thrown away at every reset and made afresh from
// the mechanism template of the instance's name, so nothing of the failed attempt survives in it.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class ReloadMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ReloadMachinery)
public:
    engine::Ref<engine::GameObject> machineryInstance;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void Clear() override;

private:
    void DropInstance();

    std::string _componentResName;
    glm::vec3 _position{0.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _scale{1.0f};
};

}  // namespace game
