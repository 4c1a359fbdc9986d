// MoveBoardMachinery: a platform that carries the ball, by a fixed offset or along a drawn path;
// once, there and back, or without end. The instance's rigid body is moved with the physics
// engine's kinematic move in the physics step, so a ball resting on it is carried by friction and
// never teleported.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/mechanisms/boards/LineSegmentSet.h"

namespace engine {
class LineRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

enum class MoveBoardStyle : int { Forever = 0, SingleJourney = 1, RoundTrip = 2 };
enum class MoveBoardState : int { Stop = 0, Out = 1, Return = 2, Arrived = 3, Reset = 4 };

class MoveBoardMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(MoveBoardMachinery)
public:
    glm::vec3 moveOffset{0.0f};  // target = start + offset, in the instance's local space
    engine::Ref<engine::LineRenderer> customPath;
    float duration = 2.0f;  // seconds for the whole offset or path
    engine::Ease tweenEase = engine::Ease::InOutQuart;
    MoveBoardStyle style = MoveBoardStyle::Forever;
    float pauseTime = 0.0f;
    bool startMoving = false;
    bool resetPosition = false;
    std::string startAudio, moveAudio, stopAudio;  // effect sound names

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void Clear() override;
    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void CheckMachineryValid(MachineryReport& report) override;

    MoveBoardState state() const { return _state; }
    float linePosition() const { return _linePosition; }
    const LineSegmentSet* customLine() const { return _customLine.get(); }

private:
    void MoveToTarget(bool checkStart);
    void MoveToReturn(bool checkStart);
    void MoveToReset(bool checkStart);
    void ArrivedOut();
    void ArrivedBack();
    void ArrivedReset();
    void ContinueBack();
    void ContinueOut() { MoveToTarget(false); }
    using Arrival = void (MoveBoardMachinery::*)();
    // Goes on with `next` after the pause at an end (at once without one).
    void AfterPause(Arrival next);
    void DoMoveTween(const glm::vec3& target, Arrival arrived);
    void DoLineTween(float target, Arrival arrived);
    // The movement tween's callbacks hold only a handle to the board and read the leg from the
    // fields below: small enough to live inside the callback, so a turn-round allocates nothing.
    // The tween is owned (OwnTween), so a release kills it before they could run again.
    std::function<void()> TweenArrived();
    void ArriveFromTween();  // the arrival the running tween was started with
    void PlaceOnLine(float t);
    void PlaceLocal(const glm::vec3& local);
    void KillMovement();
    void StopTimers();
    void PlayStartMoveAudio();
    void PlayStopAudio();
    void PlayEffect(const std::string& name);

    std::unique_ptr<LineSegmentSet> _customLine;
    float _linePosition = 0.0f;
    MoveBoardState _state = MoveBoardState::Stop;
    glm::vec3 _position{0.0f};
    engine::Ref<engine::Rigidbody> _body;
    engine::Tween _moveTween;
    glm::vec3 _tweenFrom{0.0f}, _tweenTo{0.0f};  // the offset movement's leg
    Arrival _tweenArrival = nullptr;
    Arrival _afterPause = nullptr;  // what the pause timer runs when it ends
    TimerHandle _pauseTimer, _immTimer;
    bool _loggedNoOffset = false;
};

}  // namespace game
