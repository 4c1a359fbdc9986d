#include "game/mechanisms/rotors/AutoRotateForce.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(AutoRotateForce, UniversalMachinery) {
    type.Field("rotateAxis", &AutoRotateForce::rotateAxis);
    type.Field("isRotate", &AutoRotateForce::isRotate);
    type.Field("foce", &AutoRotateForce::foce);
    type.Field("baffleTS", &AutoRotateForce::baffleTS);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &AutoRotateForce::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &AutoRotateForce::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryPush, &AutoRotateForce::ButtonMachineryPush);
}

void AutoRotateForce::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::Transform* t = baffleTS.Get();
    baffleRB = t ? t->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    isRotateing = isRotate;
    // The driven body may lie outside the instance, where no reset puts it back: its pose at
    // loading is kept here for the start of play.
    if (t) {
        _loadedPosition = t->position();
        _loadedRotation = t->rotation();
    }
    _awaitingPlay = true;
}

void AutoRotateForce::ResetAsync() {
    UniversalMachinery::ResetAsync();
    isRotateing = isRotate;
}

void AutoRotateForce::Activate() {
    // Play starts: the spin gathered while loading is undone. Later activations (after a reset, or
    // of a rotor kept through resets) leave the body as it is.
    if (_awaitingPlay) {
        if (engine::Rigidbody* body = baffleRB.Get()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
            body->transform()->SetPositionAndRotation(_loadedPosition, _loadedRotation);
        }
    }
    _awaitingPlay = false;
    UniversalMachinery::Activate();
}

void AutoRotateForce::Clear() {
    _awaitingPlay = false;
    UniversalMachinery::Clear();
}

void AutoRotateForce::FixedUpdate() {
    engine::Rigidbody* body = baffleRB.Get();
    if (!isUpdate || !body) return;
    if (!isRotateing) {
        body->SetAngularVelocity(glm::vec3(0.0f));
        return;
    }
    body->AddTorque(body->transform()->TransformDirection(rotateAxis) * foce);
}

void AutoRotateForce::CheckMachineryValid(MachineryReport& report) {
    if (!baffleTS) report.Problem("baffleTS", "no driven body is named");
}

}  // namespace game
