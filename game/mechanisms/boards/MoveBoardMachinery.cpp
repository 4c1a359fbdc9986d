/*
 * Moves the instance from its start to an offset or along a drawn line, and back, by tweens
 * stepped in the fixed update. A button handler picks a leg through MoveToTarget, MoveToReturn or
 * MoveToReset, which sets _state and starts DoLineTween or DoMoveTween with the arrival method to
 * call at the end. ArrivedOut and ArrivedBack then stop or, through AfterPause, start the opposite
 * leg, as `style` says. One tween is killed before another begins, because they share _moveTween
 * and _tweenArrival. Legs start from where the board is, so an interrupted move can be taken up
 * again.
 */
#include "game/mechanisms/boards/MoveBoardMachinery.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_ENUM(MoveBoardStyle, {{"Forever", 0}, {"SingleJourney", 1}, {"RoundTrip", 2}});
ENGINE_ENUM(MoveBoardState, {{"Stop", 0}, {"Out", 1}, {"Return", 2}, {"Arrived", 3}, {"Reset", 4}});

ENGINE_REGISTER(MoveBoardMachinery, UniversalMachinery) {
    type.Field("moveOffset", &MoveBoardMachinery::moveOffset);
    type.Field("customPath", &MoveBoardMachinery::customPath);
    type.Field("duration", &MoveBoardMachinery::duration);
    type.Field("tweenEase", &MoveBoardMachinery::tweenEase);
    type.Field("style", &MoveBoardMachinery::style);
    type.Field("pauseTime", &MoveBoardMachinery::pauseTime);
    type.Field("startMoving", &MoveBoardMachinery::startMoving);
    type.Field("resetPosition", &MoveBoardMachinery::resetPosition);
    type.Field("startAudio", &MoveBoardMachinery::startAudio);
    type.Field("moveAudio", &MoveBoardMachinery::moveAudio);
    type.Field("stopAudio", &MoveBoardMachinery::stopAudio);
    type.Handler(MachineryMessages::ButtonMachineryPush, &MoveBoardMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &MoveBoardMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &MoveBoardMachinery::ButtonMachineryClose);
}

// Compared with lengths in DoMoveTween, but with seconds in DoLineTween.
static constexpr float kArrivedAlready = 0.00001f;

void MoveBoardMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    _customLine.reset();
    if (engine::LineRenderer* line = customPath.Get()) {
        auto path = std::make_unique<LineSegmentSet>();
        if (path->InitializeFromLineRender(*line)) {
            _customLine = std::move(path);
            // Hidden once its points are copied; a line that gives no path is left as it was, and
            // the board uses moveOffset.
            line->gameObject()->SetActive(false);
        }
    }
    _linePosition = 0.0f;
    engine::GameObject* instance = machineryInstance.Get();
    _body = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr;
    // The offset legs are measured from this local start: the way out ends at _position +
    // moveOffset, the way back and the reset at _position.
    _position = instance ? instance->transform()->localPosition() : glm::vec3(0.0f);
    if (!_customLine && glm::length(moveOffset) <= kArrivedAlready && !_loggedNoOffset) {
        _loggedNoOffset = true;
        engine::Log::Warning(
            "MoveBoardMachinery",
            gameObject()->name() + ": no path and moveOffset is zero; the board does not move");
    }
}

void MoveBoardMachinery::Activate() {
    UniversalMachinery::Activate();
    if (startMoving) MoveToTarget(false);
}

void MoveBoardMachinery::KillMovement() {
    _moveTween.Kill();
    _moveTween = engine::Tween();
}

// A timer left pending would run its arrival after a reset and could set the board moving again.
void MoveBoardMachinery::StopTimers() {
    if (_pauseTimer) _pauseTimer->Stop();
    if (_immTimer) _immTimer->Stop();
    _pauseTimer = _immTimer = nullptr;
}

void MoveBoardMachinery::ResetAsync() {
    KillMovement();
    StopTimers();
    _linePosition = 0.0f;
    _state = MoveBoardState::Stop;
    UniversalMachinery::ResetAsync();
}

void MoveBoardMachinery::Clear() {
    KillMovement();
    StopTimers();
    _state = MoveBoardState::Stop;
    UniversalMachinery::Clear();
}

// A board going back, or stopped on its way back, carries on back; in the other states, Arrived
// included, a push sends it out. So a finished round trip starts anew with the next push.
void MoveBoardMachinery::ButtonMachineryPush() {
    if (_state == MoveBoardState::Return)
        MoveToReturn(true);
    else
        MoveToTarget(true);
}

// Unlike a push, this does nothing to a board that has finished and stands in Arrived.
void MoveBoardMachinery::ButtonMachineryOpen() {
    if (_state == MoveBoardState::Return)
        MoveToReturn(true);
    else if (_state != MoveBoardState::Arrived)
        MoveToTarget(true);
}

// Stops the tween and a pending pause. Without resetPosition, _state keeps the interrupted leg, so
// a later open takes up the same direction.
void MoveBoardMachinery::ButtonMachineryClose() {
    KillMovement();
    if (_pauseTimer) _pauseTimer->Stop();
    _pauseTimer = nullptr;
    if (resetPosition)
        MoveToReset(true);
    else
        PlayStopAudio();  // stays where it is, its state unchanged
}

// checkStart decides just whether the start sounds play; legs that follow on from an arrival pass
// false.
void MoveBoardMachinery::MoveToTarget(bool checkStart) {
    _state = MoveBoardState::Out;
    if (checkStart) PlayStartMoveAudio();
    if (_customLine)
        DoLineTween(1.0f, &MoveBoardMachinery::ArrivedOut);
    else
        DoMoveTween(_position + moveOffset, &MoveBoardMachinery::ArrivedOut);
}

void MoveBoardMachinery::MoveToReturn(bool checkStart) {
    _state = MoveBoardState::Return;
    if (checkStart) PlayStartMoveAudio();
    if (!_customLine)
        DoMoveTween(_position, &MoveBoardMachinery::ArrivedBack);
    else if (!_customLine->loop())
        DoLineTween(0.0f, &MoveBoardMachinery::ArrivedBack);
    else
        DoLineTween(_linePosition < 0.5f ? 0.0f : 1.0f, &MoveBoardMachinery::ArrivedBack);
}

void MoveBoardMachinery::MoveToReset(bool checkStart) {
    _state = MoveBoardState::Reset;
    if (checkStart) PlayStartMoveAudio();
    if (_customLine)
        DoLineTween(0.0f, &MoveBoardMachinery::ArrivedReset);
    else
        DoMoveTween(_position, &MoveBoardMachinery::ArrivedReset);
}

void MoveBoardMachinery::ArrivedReset() {
    _moveTween = engine::Tween();
    _state = MoveBoardState::Stop;
    PlayStopAudio();
}

void MoveBoardMachinery::AfterPause(Arrival next) {
    if (_pauseTimer) _pauseTimer->Stop();
    _pauseTimer = nullptr;
    if (pauseTime > 0.0f) {
        // The next move is kept in a member so that the callback holds only `this` and fits in
        // the callback's own storage: a board that pauses at each end allocates nothing.
        _afterPause = next;
        _pauseTimer = Once(pauseTime, [this] {
            _pauseTimer = nullptr;
            if (Arrival then = std::exchange(_afterPause, nullptr)) (this->*then)();
        });
    } else {
        (this->*next)();
    }
}

// Out is the last leg for SingleJourney alone; RoundTrip and Forever go on to the way back.
void MoveBoardMachinery::ArrivedOut() {
    _moveTween = engine::Tween();
    if (style == MoveBoardStyle::SingleJourney) {
        _state = MoveBoardState::Arrived;
        return;
    }
    AfterPause(&MoveBoardMachinery::ContinueBack);
}

void MoveBoardMachinery::ContinueBack() {
    // Round a closed path: the end is the start again, and the board goes on the same way.
    if (_customLine && _customLine->loop()) _linePosition = 0.0f;
    MoveToReturn(false);
}

void MoveBoardMachinery::ArrivedBack() {
    _moveTween = engine::Tween();
    if (style != MoveBoardStyle::Forever) {
        _state = MoveBoardState::Arrived;
        return;
    }
    AfterPause(&MoveBoardMachinery::ContinueOut);
}

// MovePosition is given a world point, so the local one passes through this object's transform.
// That fits an instance that is a direct child of this object, as `local` is in the space of the
// instance's parent.
void MoveBoardMachinery::PlaceLocal(const glm::vec3& local) {
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance) return;
    if (engine::Rigidbody* body = _body.Get())
        body->MovePosition(transform()->TransformPoint(local));
    else
        instance->transform()->SetLocalPosition(local);
}

void MoveBoardMachinery::PlaceOnLine(float t) {
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance || !_customLine) return;
    glm::vec3 world = _customLine->GetPosition(t);
    if (engine::Rigidbody* body = _body.Get())
        body->MovePosition(world);
    else
        instance->transform()->SetPosition(world);
}

// Takes time in proportion to the way left: with an offset of length 4 and duration 2, a board 1
// short of its target gets 1 * 2 / 4 = 0.5 seconds. The start is read from the instance, so a
// stopped board goes on from where it stands.
void MoveBoardMachinery::DoMoveTween(const glm::vec3& target, Arrival arrived) {
    KillMovement();
    engine::GameObject* instance = machineryInstance.Get();
    glm::vec3 from = instance ? instance->transform()->localPosition() : target;
    float d = glm::length(target - from);
    float offsetLength = glm::length(moveOffset);
    // The time is the share of the offset still to go; an offset of no length has no time to share.
    if (d <= kArrivedAlready || offsetLength <= kArrivedAlready) {
        // The arrival is left to a timer instead of being called here. A Forever board with no
        // offset and no pause would otherwise run from ArrivedOut through ContinueBack to this
        // method and on to ArrivedBack without end, inside one call.
        if (_immTimer) _immTimer->Stop();
        _immTimer = Once(
            0.0f,
            [this, arrived] {
                _immTimer = nullptr;
                (this->*arrived)();
            },
            ETimerProvider::FixedUpdate);
        return;
    }
    float seconds = d * duration / offsetLength;
    // The tween callback reads these fields while it runs, so the old tween has to be killed
    // before they are overwritten.
    _tweenFrom = from;
    _tweenTo = target;
    _tweenArrival = arrived;
    engine::Ref<MoveBoardMachinery> self(this);
    _moveTween = OwnTween(engine::Tweens::Float(0.0f, 1.0f, seconds,
                                                [self](float u) {
                                                    if (MoveBoardMachinery* b = self.Get())
                                                        b->PlaceLocal(b->_tweenFrom +
                                                                      (b->_tweenTo - b->_tweenFrom) * u);
                                                })
                              .SetEase(tweenEase)
                              .SetUpdate(engine::UpdateKind::Fixed)
                              .OnComplete(TweenArrived()));
}

std::function<void()> MoveBoardMachinery::TweenArrived() {
    return [self = engine::Ref<MoveBoardMachinery>(this)] {
        if (MoveBoardMachinery* b = self.Get()) b->ArriveFromTween();
    };
}

void MoveBoardMachinery::ArriveFromTween() {
    if (_tweenArrival) (this->*_tweenArrival)();
}

// The parameter itself is the share of the path: going from 0.75 to 1 with duration 2 takes 0.25 *
// 2 = 0.5 seconds, whatever the length of the path.
void MoveBoardMachinery::DoLineTween(float target, Arrival arrived) {
    KillMovement();
    float seconds = std::fabs(target - _linePosition) * duration;
    if (seconds <= kArrivedAlready) {
        _linePosition = target;
        if (_immTimer) _immTimer->Stop();
        _immTimer = Once(
            0.0f,
            [this, target, arrived] {
                _immTimer = nullptr;
                // A duration of 0 also comes this way with distance still to cover, so the board
                // is put at the target before the arrival runs.
                PlaceOnLine(target);
                (this->*arrived)();
            },
            ETimerProvider::FixedUpdate);
        return;
    }
    _tweenArrival = arrived;
    engine::Ref<MoveBoardMachinery> self(this);
    _moveTween = OwnTween(engine::Tweens::Float(_linePosition, target, seconds,
                                                [self](float u) {
                                                    if (MoveBoardMachinery* b = self.Get()) {
                                                        // Kept up to date so that a stopped board resumes
                                                        // from here, and so that MoveToReturn can tell which
                                                        // end of a closed line is nearer.
                                                        b->_linePosition = u;
                                                        b->PlaceOnLine(u);
                                                    }
                                                })
                              .SetEase(tweenEase)
                              .SetUpdate(engine::UpdateKind::Fixed)
                              .OnComplete(TweenArrived()));
}

void MoveBoardMachinery::PlayEffect(const std::string& name) {
    engine::GameObject* instance = machineryInstance.Get();
    // An effect without a name, a board without an instance and a hook that is not set all pass in
    // silence.
    if (name.empty() || !instance || !StageHooks::playEffectAtPosition) return;
    StageHooks::playEffectAtPosition(name, instance->transform()->position(), false, 0.1f, 2);
}

void MoveBoardMachinery::PlayStartMoveAudio() {
    PlayEffect(startAudio);
    PlayEffect(moveAudio);
}

void MoveBoardMachinery::PlayStopAudio() {
    PlayEffect(stopAudio);
}

void MoveBoardMachinery::CheckMachineryValid(MachineryReport& report) {
    engine::LineRenderer* line = customPath.Get();
    // The same two-point minimum that InitializeFromLineRender uses, so a line that is too short
    // counts as no path.
    bool path = line && line->positionCount() >= 2;
    if (!path && glm::length(moveOffset) <= kArrivedAlready)
        report.Problem("moveOffset", "zero without a path: the movement time divides by its length");
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance || !instance->GetComponent<engine::Rigidbody>())
        report.Problem("machineryInstance", "the board needs a rigid body to carry the ball");
}

}  // namespace game
