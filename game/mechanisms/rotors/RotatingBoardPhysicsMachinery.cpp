/*
 * Holds a board still as a kinematic body until a push hands it over to physics with one shove.
 * Close sets up the held state and serves both loading and reset; machineryOpen then lets a single
 * push through until the next Close.
 */
#include "game/mechanisms/rotors/RotatingBoardPhysicsMachinery.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(RotatingBoardPhysicsMachinery, UniversalMachinery) {
    type.Handler(MachineryMessages::ButtonMachineryPush, &RotatingBoardPhysicsMachinery::ButtonMachineryPush);
}

// Looks the board up afresh each time, so the references follow the current instance.
void RotatingBoardPhysicsMachinery::Close() {
    engine::GameObject* instance = machineryInstance.Get();
    board = instance ? instance->transform()->Find("Board") : nullptr;
    engine::Transform* b = board.Get();
    boardRigidbody = b ? b->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    if (engine::Rigidbody* body = boardRigidbody.Get()) body->isKinematic = true;
    machineryOpen = false;
}

void RotatingBoardPhysicsMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    Close();
}

void RotatingBoardPhysicsMachinery::ResetAsync() {
    UniversalMachinery::ResetAsync();
    // Comes after the base reset and makes the board kinematic again, so it stays put until the
    // next push.
    Close();
}

void RotatingBoardPhysicsMachinery::ButtonMachineryPush() {
    engine::Rigidbody* body = boardRigidbody.Get();
    if (machineryOpen || !body) return;
    // Must come before the force, because a kinematic body does not respond to forces.
    body->isKinematic = false;
    // The shove follows the mechanism node's forward direction, however the board itself is
    // turned.
    body->AddForce(transform()->forward() * kReleaseForce);
    machineryOpen = true;
}

void RotatingBoardPhysicsMachinery::CheckMachineryValid(MachineryReport& report) {
    engine::GameObject* instance = machineryInstance.Get();
    // A missing board and a board without a body are reported separately, since a push does
    // nothing in either case.
    engine::Transform* b = instance ? instance->transform()->Find("Board") : nullptr;
    if (!b)
        report.Problem("machineryInstance", "no \"Board\" under the instance");
    else if (!b->gameObject()->GetComponent<engine::Rigidbody>())
        report.Problem("machineryInstance", "the \"Board\" has no rigid body");
}

}  // namespace game
