/*
 * Spins a physics body by setting its angular velocity directly instead of applying torque. OnInit
 * does the one-time setup: it turns the axis into world space, freezes the rotations the axis does
 * not need, and hooks the end of collisions. After that, activation and the open and close
 * messages only write a velocity. CollisionEnded rebuilds the pose from the stored addAngle and
 * writes the spin again. All of these rely on RotateAxis already being in world space, so OnInit
 * has to come first.
 */
#include "game/mechanisms/rotors/AutoRotateAngularVelocity.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(AutoRotateAngularVelocity, UniversalMachinery) {
    type.Field("Body", &AutoRotateAngularVelocity::Body);
    type.Field("RotateAxis", &AutoRotateAngularVelocity::RotateAxis);
    type.Field("AngularVelocity", &AutoRotateAngularVelocity::AngularVelocity);
    type.Field("startIsRotate", &AutoRotateAngularVelocity::startIsRotate);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &AutoRotateAngularVelocity::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &AutoRotateAngularVelocity::ButtonMachineryClose);
}

void AutoRotateAngularVelocity::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::Rigidbody* body = Body.Get();
    // A second pass would turn the already converted axis again and take a new addAngle from a
    // body that has since moved. With no body the flag stays false, so a later OnInit can still do
    // the setup.
    if (!body || _initialised) return;
    _initialised = true;
    RotateAxis = transform()->TransformDirection(RotateAxis);
    using C = engine::RigidbodyConstraints;
    C constraints = C::FreezePosition;
    // A component of 0.1 or less counts as none. An axis of (0, 1, 0) freezes X and Z and leaves Y
    // free, while a slanted (0.7, 0.7, 0) leaves both X and Y free.
    if (std::fabs(RotateAxis.x) <= 0.1f) constraints = constraints | C::FreezeRotationX;
    if (std::fabs(RotateAxis.y) <= 0.1f) constraints = constraints | C::FreezeRotationY;
    if (std::fabs(RotateAxis.z) <= 0.1f) constraints = constraints | C::FreezeRotationZ;
    body->constraints = constraints;
    glm::vec3 a = glm::abs(RotateAxis);
    glm::vec3 e = body->transform()->eulerAngles();
    // Keeps the start angles the spin does not own. With axis (0, 1, 0) and start angles (10, 30,
    // 5) the weights are (1, 0, 1), which gives (10, 0, 5).
    addAngle = glm::abs(glm::vec3(1.0f) - a) * e;
    engine::GameObject* go = body->gameObject();
    CollisionProxy* proxy = go->GetComponent<CollisionProxy>();
    if (!proxy) proxy = go->AddComponent<CollisionProxy>();
    BindProxy(proxy, nullptr, nullptr, [this](const engine::Collision&) { CollisionEnded(); });
}

void AutoRotateAngularVelocity::Activate() {
    UniversalMachinery::Activate();
    if (engine::Rigidbody* body = Body.Get())
        body->SetAngularVelocity(startIsRotate ? RotateAxis * AngularVelocity : glm::vec3(0.0f));
}

void AutoRotateAngularVelocity::ButtonMachineryOpen() {
    if (engine::Rigidbody* body = Body.Get()) body->SetAngularVelocity(RotateAxis * AngularVelocity);
}

void AutoRotateAngularVelocity::ButtonMachineryClose() {
    if (engine::Rigidbody* body = Body.Get()) body->SetAngularVelocity(glm::vec3(0.0f));
}

void AutoRotateAngularVelocity::CollisionEnded() {
    engine::Rigidbody* body = Body.Get();
    if (!body) return;
    // Only the turn about the rotor's own axis is kept; the other angles go back to their start.
    engine::Transform* t = body->transform();
    // Continuing that example, a body knocked to (12, 200, 3) becomes (0, 200, 0) + (10, 0, 5) =
    // (10, 200, 5): the turn survives and the tilt is gone.
    glm::vec3 e = t->eulerAngles() * glm::abs(RotateAxis) + addAngle;
    t->SetRotation(engine::QuatFromEuler(e));
    body->SetAngularVelocity(RotateAxis * AngularVelocity);
}

void AutoRotateAngularVelocity::CheckMachineryValid(MachineryReport& report) {
    if (!Body) report.Problem("Body", "no body is named");
}

}  // namespace game
