#include "game/mechanisms/rotors/AutoRotateKinematic.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/rotors/RotorTurn.h"

namespace game {

ENGINE_REGISTER(AutoRotateKinematic, UniversalMachinery) {
    type.Field("rotateAxis", &AutoRotateKinematic::rotateAxis);
    type.Field("isRotate", &AutoRotateKinematic::isRotate);
    type.Field("rotateVelocity", &AutoRotateKinematic::rotateVelocity);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &AutoRotateKinematic::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &AutoRotateKinematic::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryPush, &AutoRotateKinematic::ButtonMachineryPush);
}

void AutoRotateKinematic::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    baffleRB = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr;
    isRotateing = isRotate;
    _initialised = true;
}

void AutoRotateKinematic::ResetAsync() {
    isRotateing = isRotate;
    UniversalMachinery::ResetAsync();
}

void AutoRotateKinematic::Clear() {
    _initialised = false;
    UniversalMachinery::Clear();
}

void AutoRotateKinematic::FixedUpdate() {
    if (!_initialised || !isRotateing) return;
    glm::vec3 axis;
    if (!RotorAxis(rotateAxis, axis, gameObject()->name(), _loggedAxis)) return;
    TurnInstance(transform(), machineryInstance.Get(), baffleRB.Get(), axis,
                 engine::Time::fixedDeltaTime * rotateVelocity, RotorSpace::Local);
}

void AutoRotateKinematic::CheckMachineryValid(MachineryReport& report) {
    if (rotateAxis == glm::vec3(0.0f)) report.Problem("rotateAxis", "the axis has no direction");
}

}  // namespace game
