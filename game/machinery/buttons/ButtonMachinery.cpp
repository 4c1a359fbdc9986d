/*
 * Turns balls entering and leaving a trigger into open and close messages for other mechanisms. An
 * accepted enter draws the body to the button's centre, then an animation plays and, after
 * delayTime, a step changes the state and sends the message. The exit that empties the trigger
 * closes the button, disables it or does nothing, as the recover mode says. The count of bodies
 * inside, the capture tween and the list of pending steps are shared by both paths, and reset,
 * clear and destroy all drop the tween and the steps first.
 */
#include "game/machinery/buttons/ButtonMachinery.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/stage/PartEntity.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(ButtonMachinery, UniversalMachinery) {
    type.Field("messageType", &ButtonMachinery::messageType);
    type.Field("mask", &ButtonMachinery::mask);
    type.Field("targetMachinery", &ButtonMachinery::targetMachinery);
    type.Field("moreMachinery", &ButtonMachinery::moreMachinery);
    type.Field("startState", &ButtonMachinery::startState);
    type.Field("delayTime", &ButtonMachinery::delayTime);
    type.Field("anyBall", &ButtonMachinery::anyBall);
    type.Field("disableCapture", &ButtonMachinery::disableCapture);
    type.Field("boardcast", &ButtonMachinery::boardcast);
    type.Field("articleConditional", &ButtonMachinery::articleConditional);
}

namespace {
constexpr float kCaptureSeconds = 0.5f;

// Colliders without a rigidbody are passed over. The velocity is zeroed only when the body is
// taken over, so it does not carry its old motion on after release.
void SetBodyKinematic(engine::Collider* collider, bool kinematic) {
    if (!collider) return;
    engine::Rigidbody* body = collider->attachedRigidbody();
    if (!body) return;
    body->isKinematic = kinematic;
    if (kinematic) body->SetVelocity(glm::vec3(0.0f));
}
}  // namespace

void ButtonMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    animator = gameObject()->GetComponent<engine::Animator>();
    moveTween = engine::Tween();
    // The capture point is the local position of the child named "center"; with several such
    // children the last one wins, and with none the field keeps its value.
    for (engine::Transform* child : transform()->children())
        if (child->gameObject()->name() == "center") centerPostion = child->localPosition();
}

void ButtonMachinery::Activate() {
    // Set before ResetAnimation, which picks the resting pose from the state.
    state = startState;
    triggerCounter = 0;
    UniversalMachinery::Activate();
    ResetAnimation();
}

void ButtonMachinery::ResetAsync() {
    RemoveTweenAndTimer();
    // Undoes the disabling that a release in Once mode, or a delayed Press close cut short by the
    // line above, leaves behind.
    EnableButton(true);
    UniversalMachinery::ResetAsync();
}

void ButtonMachinery::Clear() {
    RemoveTweenAndTimer();
    UniversalMachinery::Clear();
}

void ButtonMachinery::OnDestroy() {
    RemoveTweenAndTimer();
    UniversalMachinery::OnDestroy();
}

void ButtonMachinery::RemoveTweenAndTimer() {
    if (moveTween.IsActive()) moveTween.Kill(false);  // its kill action frees the body
    moveTween = engine::Tween();
    recoverTimer.reset();
    // Stops every pending step, not just the latest one that recoverTimer holds, so no message
    // goes out after a reset or clear.
    _steps.StopAll();
}

void ButtonMachinery::ResetAnimation() {
    Play(state == SwitchButtonState::Opened ? "opened" : "closed");
}

void ButtonMachinery::Play(const char* stateName) {
    if (engine::Animator* a = animator.Get()) a->Play(stateName, 0, 0.0f);
}

void ButtonMachinery::Deliver(const char* message, bool receiverRequired) {
    if (!message) {
        engine::Log::ErrorF("ButtonMachinery", "'{}': message type {} has no message name",
                            gameObject()->name(), static_cast<int>(messageType));
        return;
    }
    const engine::Value value(engine::Mask{mask});
    const auto options = receiverRequired ? engine::SendMessageOptions::RequireReceiver
                                          : engine::SendMessageOptions::DontRequireReceiver;
    auto deliverTo = [&](const engine::Ref<BaseMachinery>& target) {
        BaseMachinery* m = target.Get();
        if (!m) return;
        if (boardcast)
            engine::BroadcastMessage(m->gameObject(), message, value, options);
        else
            engine::SendMessage(m->gameObject(), message, value, options);
    };
    deliverTo(targetMachinery);
    // Copied after the main target has been served, so changes its receiver makes to the list
    // still count, while changes made during the loop below do not.
    std::vector<engine::Ref<BaseMachinery>> more = moreMachinery;  // a receiver may edit the list
    for (const auto& m : more) deliverTo(m);
}

void ButtonMachinery::OnButtonOpen() {
    Deliver(ButtonMachineryMessageName(messageType, true), false);
}

void ButtonMachinery::OnButtonClose() {
    Deliver(ButtonMachineryMessageName(messageType, false), false);
}

bool ButtonMachinery::acceptCollider(const engine::Collider* collider) const {
    return anyBall ? MachineryTests::IsAnyBall(collider) : MachineryTests::IsBall(collider);
}

bool ButtonMachinery::UseArticle() {
    PartEntity* pe = entity();
    return pe && pe->UseArticle(transform(), articleConditional);
}

// Each step is added to _steps and stays there beside earlier ones; recoverTimer only points at
// the newest, so starting a step does not cancel the one before.
void ButtonMachinery::StartStep(float delay, std::function<void(ButtonMachinery&)> step) {
    recoverTimer = _steps.Add(Once(delay, [this, step = std::move(step)] { step(*this); }));
}

void ButtonMachinery::DoTriggerEnter(engine::Collider* collider) {
    // While a capture tween runs, further enters are dropped before they are counted or use an
    // article.
    if (moveTween.IsActive() || !entity() || !acceptCollider(collider)) return;
    // Asked before the count is raised, so a refused enter leaves the counter as it was.
    if (!UseArticle()) return;
    // The test sees the count before the increment: the first body finds 0 and goes on, leaving 1;
    // a second finds 1 and stops here, leaving 2.
    if (triggerCounter++ != 0) return;  // already held
    if (disableCapture) {
        OnCaptureEnd(collider);
        return;
    }
    const bool isBall = MachineryTests::IsBall(collider);
    if (BallEntity* ball = StageManager::inst().currentBall(); isBall && ball)
        ball->SetStatic(true);
    else
        SetBodyKinematic(collider, true);
    // The callbacks run up to half a second later, so they hold a Ref and check for null instead
    // of keeping the raw pointer.
    engine::Ref<engine::Collider> body(collider);
    moveTween = OwnTween(engine::Tweens::Move(collider->transform(),
                                              transform()->TransformPoint(centerPostion), kCaptureSeconds)
                             .OnComplete(Bound([this, body] { OnCaptureEnd(body.Get()); }))
                             .OnKill([body] {
                                 if (engine::Collider* c = body.Get())
                                     if (engine::Rigidbody* rb = c->attachedRigidbody())
                                         rb->isKinematic = false;
                             }));
}

void ButtonMachinery::OnCaptureEnd(engine::Collider* collider) {
    // The handle is emptied first, so the finished capture no longer blocks the next enter.
    moveTween = engine::Tween();
    if (!disableCapture && collider) {
        if (BallEntity* ball = StageManager::inst().currentBall(); MachineryTests::IsBall(collider) && ball)
            ball->SetStatic(false);
        else if (engine::Rigidbody* rb = collider->attachedRigidbody())
            rb->isKinematic = false;
    }
    // Only Switch mode closes on an enter, and only from Opened; the other modes open every time.
    // In Switch mode a button starting Closed opens on the first press and closes on the next,
    // provided delayTime has passed in between, since the state changes in the step and not here.
    if (overrideRecover() == ButtonMachineryRecover::Switch && state == SwitchButtonState::Opened) {
        Play("closing");
        StartStep(delayTime, [](ButtonMachinery& b) {
            b.state = SwitchButtonState::Closed;
            b.OnButtonClose();
        });
        return;
    }
    Play("opening");
    StartStep(delayTime, [](ButtonMachinery& b) {
        b.state = SwitchButtonState::Opened;
        b.OnButtonOpen();
    });
}

void ButtonMachinery::DoTriggerExit(engine::Collider*) {
    if (triggerCounter <= 0 || !entity()) return;
    // Only the last body out releases the button: going from 2 to 1 stops here, going from 1 to 0
    // goes on.
    if (--triggerCounter > 0) return;
    switch (overrideRecover()) {
        case ButtonMachineryRecover::Press:
            if (delayTime <= 0.0f) {
                state = SwitchButtonState::Closed;
                Play("closing");
                OnButtonClose();
                return;
            }
            // The button stays disabled while the close is pending. With delayTime 2, it is
            // disabled on release, and two seconds later the step sets Closed, enables it again
            // and sends the close message.
            EnableButton(false);
            // A pending open step stays listed beside this one and runs first.
            StartStep(delayTime, [](ButtonMachinery& b) {
                b.recoverTimer.reset();
                b.state = SwitchButtonState::Closed;
                b.EnableButton(true);
                b.Play("closing");
                b.OnButtonClose();
            });
            return;
        case ButtonMachineryRecover::Once:
            // No close message is sent and the state is kept; ResetAsync enables the button again.
            EnableButton(false);
            return;
        case ButtonMachineryRecover::Switch:
            // Leaving changes nothing here, because the next enter does the toggling in
            // OnCaptureEnd.
            return;
    }
}

}  // namespace game
