/*
 * Leads trigger entries, collisions and the push and open messages into StartTalk, which asks
 * Available before it starts anything. A contact must first prove to be the current ball and of an
 * accepted kind; the messages skip that test. The end of the talk comes back through a bound
 * callback to TalkEnded, which passes the stage or messages the targets. _isTalking keeps a second
 * talk from overlapping the first, and a final talk also holds the stage's prepareFailure flag
 * while it runs.
 */
#include "game/machinery/story/TalkBoxMachinery.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/data/GameConfig.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(TalkBoxMachinery, BaseMachinery) {
    type.Field("talkID", &TalkBoxMachinery::talkID);
    type.Field("once", &TalkBoxMachinery::once);
    type.Field("resetOnce", &TalkBoxMachinery::resetOnce);
    type.Field("speed", &TalkBoxMachinery::speed);
    type.Field("disableBlur", &TalkBoxMachinery::disableBlur);
    type.Field("endStage", &TalkBoxMachinery::endStage);
    type.Field("ballTypes", &TalkBoxMachinery::ballTypes);
    type.Field("messageType", &TalkBoxMachinery::messageType);
    type.Field("notifyMachinery", &TalkBoxMachinery::notifyMachinery);
    type.Handler(MachineryMessages::ButtonMachineryPush, &TalkBoxMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &TalkBoxMachinery::ButtonMachineryOpen);
}

bool TalkBoxMachinery::Available() const {
    // The count goes up when a talk starts, so with `once` set an interrupted talk closes the box
    // just as a finished one does.
    return entity() && talkID > 0 && !(once && _excuteCount > 0) && !_isTalking;
}

void TalkBoxMachinery::OnTriggerEnter(engine::Collider* other) {
    if (other) BallArrived(other->gameObject());
}

void TalkBoxMachinery::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) BallArrived(collision.collider->gameObject());
}

void TalkBoxMachinery::BallArrived(engine::GameObject* object) {
    BallEntity* ball = StageManager::inst().currentBall();
    if (!ball || !object) return;
    // The ball's colliders may sit on objects below it.
    engine::Transform* at = object->transform();
    while (at && at != ball->transform()) at = at->parent();
    // The climb passed the topmost parent without meeting the ball, so something else touched the
    // box.
    if (!at) return;
    int kind = static_cast<int>(ball->type);
    // The range test keeps the shift within the value bits of a 32-bit int. With the default mask
    // 15, kind 2 gives 15 & 4 = 4 and is accepted, while kind 4 gives 15 & 16 = 0 and is turned
    // away.
    if (kind < 0 || kind > 30 || (ballTypes & (1 << kind)) == 0) return;
    StartTalk();
}

void TalkBoxMachinery::ButtonMachineryPush() {
    StartTalk();
}

void TalkBoxMachinery::ButtonMachineryOpen() {
    StartTalk();
}

void TalkBoxMachinery::StartTalk() {
    if (!Available()) return;
    StageManager& stage = StageManager::inst();
    // No failure may start during the talk that ends the stage.
    if (endStage) stage.prepareFailure = true;
    bool started = StageHooks::startMachineryTalk &&
                   StageHooks::startMachineryTalk(talkID, speed, !disableBlur,
                                                  Bound([this](bool interrupt) { TalkEnded(interrupt); }));
    // With no hook, or one that declined, the flag raised above is lowered again and nothing is
    // counted, so a later contact can try anew.
    if (!started) {
        if (endStage) stage.prepareFailure = false;
        return;
    }
    _isTalking = true;
    _excuteCount += 1;
}

void TalkBoxMachinery::TalkEnded(bool interrupt) {
    if (interrupt) {
        _isTalking = false;
        // A final talk cut short leaves the stage in play: the player must be able to fail again.
        if (endStage) StageManager::inst().prepareFailure = false;
        return;
    }
    if (endStage) {
        // Control stops at once and the pass follows after a short delay. _isTalking stays true on
        // this path, which keeps the box from starting another talk in between.
        StageManager::inst().StopControl();
        Once(0.1f, [] { StageManager::inst().Passed(); });
        return;
    }
    const char* message = ButtonMachineryMessageName(messageType, true);
    for (const engine::Ref<BaseMachinery>& target : notifyMachinery)
        if (target && message)
            engine::BroadcastMessage(target->gameObject(), message, engine::Value(1),
                                     engine::SendMessageOptions::RequireReceiver);
    if (!once && resetOnce) SetOwnColliderEnabled(false);
    // The box stays unavailable for a moment after the talk, so a contact right at its end does
    // not start the next one.
    Once(0.5f, [this] { _isTalking = false; });
}

void TalkBoxMachinery::SetOwnColliderEnabled(bool enabled) {
    if (engine::Collider* own = gameObject()->GetComponent<engine::Collider>()) own->SetEnabled(enabled);
}

void TalkBoxMachinery::ResetAsync() {
    if (_isTalking && StageHooks::interruptTalk) StageHooks::interruptTalk();
    _isTalking = false;
    // Same condition as where TalkEnded switches the collider off; the two have to change
    // together.
    if (!once && resetOnce) SetOwnColliderEnabled(true);
    BaseMachinery::ResetAsync();
}

void TalkBoxMachinery::CheckMachineryValid(MachineryReport& report) {
    // A talkID of 0 or less is not reported, because that is how a box is disabled.
    if (talkID > 0 && GameConfig::inst().loaded() && !GameConfig::inst().FindTalk(talkID))
        report.Problem("talkID", "no talk of this id in the talk table");
    for (std::size_t i = 0; i < notifyMachinery.size(); ++i)
        if (!notifyMachinery[i]) report.Problem("notifyMachinery/" + std::to_string(i), "no mechanism");
}

}  // namespace game
