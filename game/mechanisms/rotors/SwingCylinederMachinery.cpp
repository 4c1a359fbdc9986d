/*
 * Swings the node between two rotations computed once from its first pose. Prepare fixes the start
 * and both ends, PutAtStart returns to the start and picks the first target, and FixedUpdate moves
 * _current towards targetQuaternion, swapping the target near an end. Everything after Prepare
 * relies on those stored rotations, so it has to run before the node is first turned. The open and
 * close messages only switch simulation, which leaves the swing where it stopped.
 */
#include "game/mechanisms/rotors/SwingCylinederMachinery.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(SwingCylinederMachinery, UniversalMachinery) {
    type.Field("startSimulation", &SwingCylinederMachinery::startSimulation);
    type.Field("direction", &SwingCylinederMachinery::direction);
    type.Field("speed", &SwingCylinederMachinery::speed);
    type.Field("rotateInterval", &SwingCylinederMachinery::rotateInterval);
    type.Field("localRotateAxis", &SwingCylinederMachinery::localRotateAxis);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &SwingCylinederMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &SwingCylinederMachinery::ButtonMachineryClose);
}

void SwingCylinederMachinery::Start() {
    UniversalMachinery::Start();
    Prepare();
}

void SwingCylinederMachinery::Prepare() {
    // Start and OnInit both call this, and whichever comes first does the work. A second run would
    // take an already turned pose as the start and shift both ends.
    if (_prepared) return;
    _prepared = true;
    glm::vec3 local;
    if (!MathfHelper::TryNormalize(localRotateAxis, local)) {
        engine::Log::Warning("SwingCylinederMachinery",
                             gameObject()->name() + ": localRotateAxis has no direction; it does not swing");
        // The substitute axis only keeps the normalize below valid; the zeroed interval makes both
        // ends equal the start, so there is no swing.
        local = glm::vec3(0.0f, 1.0f, 0.0f);
        rotateInterval = glm::vec2(0.0f);
    }
    glm::vec3 axis = glm::normalize(transform()->TransformDirection(local));
    startQuaternion = transform()->rotation();
    // The axis is in world space, so the turn goes on the left of the start rotation. An interval
    // of (-30, 45) puts the ends 30 degrees to one side of the start and 45 to the other.
    leftQuaternion = glm::angleAxis(glm::radians(rotateInterval.x), axis) * startQuaternion;
    rightQuaternion = glm::angleAxis(glm::radians(rotateInterval.y), axis) * startQuaternion;
    simulation = startSimulation;
    _body = gameObject()->GetComponent<engine::Rigidbody>();
}

void SwingCylinederMachinery::SetRotation(const glm::quat& q) {
    // Remembers the commanded rotation, so the next step continues from it and not from a pose
    // read back from the node.
    _current = q;
    engine::Rigidbody* body = _body.Get();
    if (body && body->isKinematic)
        body->MoveRotation(q);
    else
        transform()->SetRotation(q);
}

void SwingCylinederMachinery::PutAtStart() {
    _current = startQuaternion;
    // Written straight to the transform even when there is a kinematic body: this is a jump back,
    // not a movement.
    transform()->SetRotation(startQuaternion);
    targetQuaternion = direction <= 0 ? leftQuaternion : rightQuaternion;
}

void SwingCylinederMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    Prepare();
    PutAtStart();
    _initialised = true;
    _awaitingPlay = true;
}

void SwingCylinederMachinery::ResetAsync() {
    PutAtStart();
    // Undoes any open or close message received since the last reset.
    simulation = startSimulation;
    UniversalMachinery::ResetAsync();
}

void SwingCylinederMachinery::Activate() {
    // Play starts: the swing made while loading is undone. Later activations (after a reset, which
    // puts it back itself, or of a swing kept through resets) leave it where it is.
    if (_awaitingPlay) PutAtStart();
    _awaitingPlay = false;
    UniversalMachinery::Activate();
}

void SwingCylinederMachinery::Clear() {
    _initialised = false;
    _awaitingPlay = false;
    UniversalMachinery::Clear();
}

void SwingCylinederMachinery::FixedUpdate() {
    if (!_initialised || !simulation) return;
    float maxDegrees = engine::Time::fixedDeltaTime * speed;
    float left = QuaternionAngle(_current, targetQuaternion);
    glm::quat next = targetQuaternion;
    // Takes the fraction of the remaining arc that speed allows: at 30 degrees per second and a
    // 0.02 s tick, 0.6 of 45 degrees gives about 0.013. When the rest fits in one tick, next stays
    // the target itself, which also avoids dividing by zero.
    if (left > maxDegrees && left > 0.0f) next = glm::slerp(_current, targetQuaternion, maxDegrees / left);
    SetRotation(glm::normalize(next));
    // Turns round within one degree of an end, so the swing may stop just short of the exact
    // angle.
    if (QuaternionAngle(_current, leftQuaternion) < 1.0f)
        targetQuaternion = rightQuaternion;
    else if (QuaternionAngle(_current, rightQuaternion) < 1.0f)
        targetQuaternion = leftQuaternion;
}

void SwingCylinederMachinery::CheckMachineryValid(MachineryReport& report) {
    if (localRotateAxis == glm::vec3(0.0f)) report.Problem("localRotateAxis", "the axis has no direction");
}

}  // namespace game
