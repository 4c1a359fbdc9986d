/*
 * Tweens a progress value from 0 to 1 and turns it into a board rotation in ApplyTurn. MakeTurn
 * builds the tween for both kinds of message, but they keep it differently: a push lets it go once
 * complete, while open holds on to it so that close can run it backwards. The shared rotateTweener
 * handle thus decides what each message may do, and reset and clear empty it.
 */
#include "game/mechanisms/rotors/RotatingBoardMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(RotatingBoardMachinery, UniversalMachinery) {
    type.Field("targetRotation", &RotatingBoardMachinery::targetRotation);
    type.Field("rotateTime", &RotatingBoardMachinery::rotateTime);
    type.Handler(MachineryMessages::ButtonMachineryPush, &RotatingBoardMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &RotatingBoardMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &RotatingBoardMachinery::ButtonMachineryClose);
}

void RotatingBoardMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    board = instance ? instance->transform()->Find("Board") : nullptr;
    engine::Transform* b = board.Get();
    boardBody = b ? b->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    // Kinematic, so physics does not push the board and ApplyTurn can drive it with MoveRotation.
    if (engine::Rigidbody* body = boardBody.Get()) body->isKinematic = true;
}

void RotatingBoardMachinery::ApplyTurn(float progress) {
    engine::Transform* b = board.Get();
    if (!b) return;
    // The target is a local rotation in itself, not an offset from the start: from identity to 90
    // degrees, progress 0.5 gives 45. It is normalised because slerp expects unit quaternions.
    glm::quat local = glm::slerp(_turnFrom, glm::normalize(targetRotation), progress);
    engine::Rigidbody* body = boardBody.Get();
    if (body && body->isKinematic) {
        // MoveRotation takes a world rotation, so the parent's rotation goes in front; without a
        // parent, local and world are the same.
        engine::Transform* parent = b->parent();
        body->MoveRotation(parent ? parent->rotation() * local : local);
    } else {
        b->SetLocalRotation(local);
    }
}

engine::Tween RotatingBoardMachinery::MakeTurn() {
    engine::Transform* b = board.Get();
    // The start is read when the tween is made, so a new turn begins from where the board stands.
    // The board must exist here, which both callers check first.
    _turnFrom = b->localRotation();
    // Fixed update runs ApplyTurn in step with physics, as the kinematic move needs.
    return OwnTween(engine::Tweens::Float(0.0f, 1.0f, rotateTime, Bound([this](float v) { ApplyTurn(v); }))
                        .SetEase(engine::Ease::Linear)
                        .SetUpdate(engine::UpdateKind::Fixed)
                        .SetTarget(b));
}

void RotatingBoardMachinery::ButtonMachineryPush() {
    // Pushes during a turn are ignored; a second tween would fight the first over the same board.
    if (!board || (rotateTweener && rotateTweener.IsActive())) return;
    rotateTweener = MakeTurn();
    rotateTweener.OnComplete(Bound([this] { rotateTweener = engine::Tween(); }));
}

void RotatingBoardMachinery::ButtonMachineryOpen() {
    // An open that comes while the tween is running, in either direction, is dropped.
    if (!board || (rotateTweener && rotateTweener.IsPlaying())) return;
    if (rotateTweener) {
        rotateTweener.PlayForward();
        return;
    }
    rotateTweener = MakeTurn();
    // Without this the finished tween would be killed, and close would have nothing to play
    // backwards.
    rotateTweener.SetAutoKill(false);
}

void RotatingBoardMachinery::ButtonMachineryClose() {
    // Does nothing before the first open, or after a push has completed and emptied the handle.
    if (rotateTweener) rotateTweener.PlayBackwards();
}

void RotatingBoardMachinery::ResetAsync() {
    UniversalMachinery::ResetAsync();
    rotateTweener.Kill();
    // With the handle empty, the next open builds a new turn instead of replaying the old one.
    rotateTweener = engine::Tween();
}

void RotatingBoardMachinery::Clear() {
    rotateTweener.Kill();
    rotateTweener = engine::Tween();
    UniversalMachinery::Clear();
}

void RotatingBoardMachinery::CheckMachineryValid(MachineryReport& report) {
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance || !instance->transform()->Find("Board"))
        report.Problem("machineryInstance", "no \"Board\" under the instance");
}

}  // namespace game
