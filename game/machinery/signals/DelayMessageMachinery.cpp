/*
 * Each message handler calls AddRelay, which starts a timer; the timer's ticks call Serve, which
 * sends the same message to a target. Push, open, increment and summator use the open delay and
 * interval; close, decrement and subtracter use the close ones. A ball entering starts a separate
 * loop timer that calls the open or close handler, so those messages take the same path. The
 * timers capture the relay, so reset, clear and destruction stop them.
 */
#include "game/machinery/signals/DelayMessageMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(DelayMessageMachinery, BaseMachinery) {
    type.Field("messageMachinery", &DelayMessageMachinery::messageMachinery);
    type.Field("delayOpen", &DelayMessageMachinery::delayOpen);
    type.Field("intervalOpen", &DelayMessageMachinery::intervalOpen);
    type.Field("delayClose", &DelayMessageMachinery::delayClose);
    type.Field("intervalClose", &DelayMessageMachinery::intervalClose);
    type.Field("queueMode", &DelayMessageMachinery::queueMode);
    type.Field("boardcast", &DelayMessageMachinery::boardcast);
    type.Field("isCloseMessage", &DelayMessageMachinery::isCloseMessage);
    type.Field("loopDelay", &DelayMessageMachinery::loopDelay);
    type.Field("loopInterval", &DelayMessageMachinery::loopInterval);
    type.Field("loopCount", &DelayMessageMachinery::loopCount);
    type.Handler(MachineryMessages::ButtonMachineryPush, &DelayMessageMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &DelayMessageMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &DelayMessageMachinery::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryIncrement,
                 &DelayMessageMachinery::ButtonMachineryIncrement);
    type.Handler(MachineryMessages::ButtonMachineryDecrement,
                 &DelayMessageMachinery::ButtonMachineryDecrement);
    type.Handler(MachineryMessages::ButtonMachinerySummator, &DelayMessageMachinery::ButtonMachinerySummator);
    type.Handler(MachineryMessages::ButtonMachinerySubtracter,
                 &DelayMessageMachinery::ButtonMachinerySubtracter);
}

void DelayMessageMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    selfCollider = gameObject()->GetComponent<engine::Collider>();
}

void DelayMessageMachinery::StopAll() {
    // Stops both kinds of timer, since a running loop would add new relays after the queue was
    // emptied.
    messageQueue.StopAll();
    if (loopTimer) loopTimer->Stop();
    loopTimer.reset();
}

void DelayMessageMachinery::ResetAsync() {
    StopAll();
    // Undoes the switch-off in OnTriggerEnter, so the ball can start the loop again on the next
    // attempt.
    if (engine::Collider* c = selfCollider.Get()) c->SetEnabled(true);
    BaseMachinery::ResetAsync();
}

void DelayMessageMachinery::Clear() {
    StopAll();
    BaseMachinery::Clear();
}

void DelayMessageMachinery::OnDestroy() {
    StopAll();
    BaseMachinery::OnDestroy();
}

void DelayMessageMachinery::ButtonMachineryPush() {
    AddRelay(MachineryMessages::ButtonMachineryPush, {}, false, true);
}
void DelayMessageMachinery::ButtonMachineryOpen() {
    AddRelay(MachineryMessages::ButtonMachineryOpen, {}, false, true);
}
void DelayMessageMachinery::ButtonMachineryIncrement() {
    AddRelay(MachineryMessages::ButtonMachineryIncrement, {}, false, true);
}
void DelayMessageMachinery::ButtonMachineryClose() {
    AddRelay(MachineryMessages::ButtonMachineryClose, {}, false, false);
}
void DelayMessageMachinery::ButtonMachineryDecrement() {
    AddRelay(MachineryMessages::ButtonMachineryDecrement, {}, false, false);
}
void DelayMessageMachinery::ButtonMachinerySummator(const engine::Value& value) {
    AddRelay(MachineryMessages::ButtonMachinerySummator, value, true, true);
}
void DelayMessageMachinery::ButtonMachinerySubtracter(const engine::Value& value) {
    AddRelay(MachineryMessages::ButtonMachinerySubtracter, value, true, false);
}

void DelayMessageMachinery::AddRelay(const char* message, const engine::Value& value, bool withValue,
                                     bool open) {
    // Without queue mode the newest message replaces those still waiting, even when there are no
    // targets: an open sent during a pending close cancels the rest of that close.
    if (!queueMode) messageQueue.StopAll();
    if (messageMachinery.empty()) return;
    const float delay = open ? delayOpen : delayClose;
    const float interval = open ? intervalOpen : intervalClose;
    std::string name = message;
    if (interval > 0.0f) {
        const int count = static_cast<int>(messageMachinery.size());
        // One tick per target, with the position shared between ticks: three targets give three
        // ticks that serve indexes 0, 1 and 2. The name and value are copied because the timer
        // runs after this call has returned.
        auto next = std::make_shared<std::size_t>(0);
        messageQueue.Add(StartTimer(delay, interval, count, [this, name, value, withValue, next] {
            Serve((*next)++, name, value, withValue);
        }));
        return;
    }
    // With an interval of zero or less, one timer serves the whole list in order after the delay.
    messageQueue.Add(Once(delay, [this, name, value, withValue] {
        engine::Ref<DelayMessageMachinery> self(this);
        for (std::size_t i = 0; i < messageMachinery.size(); ++i) {
            Serve(i, name, value, withValue);
            if (!self) return;  // a target destroyed the relay
        }
    }));
}

void DelayMessageMachinery::Serve(std::size_t index, const std::string& message, const engine::Value& value,
                                  bool withValue) {
    // The list may have become shorter since the ticks were counted.
    if (index >= messageMachinery.size()) return;
    BaseMachinery* target = messageMachinery[index].Get();
    if (!target || !target->gameObject()->activeInHierarchy()) return;  // the turn still counts
    const engine::Value sent = withValue ? value : engine::Value();
    if (boardcast)
        engine::BroadcastMessage(target->gameObject(), message, sent);
    else
        engine::SendMessage(target->gameObject(), message, sent);
}

void DelayMessageMachinery::OnTriggerEnter(engine::Collider* other) {
    BallEntity* ball = StageManager::inst().currentBall();
    // Only the stage's current ball counts, and not before the relay has an entity.
    if (!entity() || !ball || !other || other->gameObject() != ball->gameObject()) return;
    if (loopTimer) loopTimer->Stop();
    // The loop's wait comes on top of the relay's own: with loopDelay 2 and delayOpen 1 the first
    // open reaches the targets after a total wait of 3. With queue mode off, a tick that comes
    // before the last relay has finished cuts it short.
    loopTimer = StartTimer(loopDelay, loopInterval, loopCount, [this] {
        if (isCloseMessage)
            ButtonMachineryClose();
        else
            ButtonMachineryOpen();
    });
    if (engine::Collider* c = selfCollider.Get()) c->SetEnabled(false);
}

}  // namespace game
