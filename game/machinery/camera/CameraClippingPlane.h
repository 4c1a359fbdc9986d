// CameraClippingPlane: sets the stage camera's near and far clip planes for the whole stage and
// gives the old ones back when the stage is left.
#pragma once

#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class CameraClippingPlane : public BaseMachinery {
    ENGINE_COMPONENT(CameraClippingPlane)
public:
    float near = 0.5f;
    float far = 30.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Clear() override;
    void CheckMachineryValid(MachineryReport& report) override;

private:
    float oldNear = 0.0f;
    float oldFar = 0.0f;
    bool _applied = false;
};

}  // namespace game
