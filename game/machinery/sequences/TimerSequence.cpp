/*
 * Plays the signal list with two timers. `loopTimer` ticks for the requested runs and calls
 * SendStep, which arms `sequenceTimer` with the pause of the step at `_index`; Fire then sends
 * that step's signal, advances `_index` and calls SendStep again until the list ends. Both
 * callbacks capture a raw `this`, so closing, resetting and clearing all go through StopTimers.
 */
#include "game/machinery/sequences/TimerSequence.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_RECORD(MachineryItem) {
    type.Field("inveral", &MachineryItem::inveral);
    type.Field("machinery", &MachineryItem::machinery);
    type.Field("messageType", &MachineryItem::messageType);
    type.Field("audioClip", &MachineryItem::audioClip);
}

ENGINE_REGISTER(TimerSequence, BaseMachinery) {
    type.Field("debugLog", &TimerSequence::debugLog);
    type.Field("loopCount", &TimerSequence::loopCount);
    type.Field("delay", &TimerSequence::delay);
    type.Field("inveralTime", &TimerSequence::inveralTime);
    type.Field("machineryList", &TimerSequence::machineryList);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &TimerSequence::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &TimerSequence::ButtonMachineryClose);
}

// The loop timer can be finished while steps of the last run are still waiting, so both timers are
// asked.
bool TimerSequence::running() const {
    return (loopTimer && loopTimer->runing()) || (sequenceTimer && sequenceTimer->runing());
}

void TimerSequence::CheckMachineryValid(MachineryReport& report) {
    for (std::size_t i = 0; i < machineryList.size(); ++i) {
        const std::string at = "machineryList/" + std::to_string(i);
        if (!machineryList[i].machinery) report.Problem(at + "/machinery", "is not set");
        if (machineryList[i].inveral < 0.0f) report.Problem(at + "/inveral", "is negative");
    }
    if (loopCount == 0) report.Problem("loopCount", "is 0: the sequence never runs");
}

void TimerSequence::OnTriggerEnter(engine::Collider* other) {
    if (entity() && MachineryTests::IsPlayer(other)) ButtonMachineryOpen();
}

void TimerSequence::StopTimers() {
    // Forget first: Stop runs the timer's completion, which must find nothing pending.
    TimerHandle loop = std::move(loopTimer), step = std::move(sequenceTimer);
    loopTimer.reset();
    sequenceTimer.reset();
    if (loop) loop->Stop();
    if (step) step->Stop();
}

// Opening again replaces the loop timer, so the delay and the loop count start afresh instead of a
// second loop running beside the first.
void TimerSequence::ButtonMachineryOpen() {
    _index = 0;
    if (TimerHandle loop = std::move(loopTimer)) loop->Stop();
    // The pending step, if any, goes on: a run still sending restarts the wait of its step.
    loopTimer = StartTimer(delay, inveralTime, loopCount, [this] { SendStep(); });
}

void TimerSequence::ButtonMachineryClose() {
    _index = 0;
    StopTimers();
}

// A loop tick during a run does not go back to the first step. With pauses of 1 s and an
// `inveralTime` of 1.5 s, measured from the first tick, step 0 fires at 1 s, and step 1, due at 2
// s, is put off by the second tick to 2.5 s.
void TimerSequence::SendStep() {
    if (machineryList.empty()) return;
    if (_index < 0 || _index >= static_cast<int>(machineryList.size())) _index = 0;
    if (TimerHandle step = std::move(sequenceTimer)) step->Stop();
    const float pause = machineryList[static_cast<std::size_t>(_index)].inveral;
    sequenceTimer = Once(pause, [this] { Fire(); });
}

void TimerSequence::Fire() {
    // Drops the handle of the timer that is firing right now, so the SendStep below finds no step
    // to stop.
    sequenceTimer.reset();
    if (_index < 0 || _index >= static_cast<int>(machineryList.size())) {
        _index = 0;
        return;
    }
    const MachineryItem& item = machineryList[static_cast<std::size_t>(_index)];
    const char* message = ButtonMachineryMessageName(item.messageType, true);
    BaseMachinery* target = item.machinery.Get();
    if (debugLog)
        engine::Log::InfoF("TimerSequence", "TimerSequence({}): {}, {}", gameObject()->name(),
                           target ? target->gameObject()->name() : std::string("none"),
                           message ? message : "?");
    engine::Ref<TimerSequence> self(this);
    // A step without a target or a message name sends nothing, yet it still takes up its pause and
    // the list moves on.
    if (target && message) engine::SendMessage(target->gameObject(), message);
    if (!self) return;  // the signal destroyed the sequence
    ++_index;
    if (_index < static_cast<int>(machineryList.size()))
        SendStep();
    else
        _index = 0;
}

void TimerSequence::ResetAsync() {
    _index = 0;
    StopTimers();
    BaseMachinery::ResetAsync();
}

// `_index` can keep its value here because the next open sets it to 0.
void TimerSequence::Clear() {
    StopTimers();
    BaseMachinery::Clear();
}

}  // namespace game
