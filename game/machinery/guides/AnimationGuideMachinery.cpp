/*
 * Runs a scripted demonstration in which a copy of the guide ball visits the points in order. The
 * base calls GuideStart, then GuideUpdate each frame until it returns true, then GuideExit.
 * _curIndex counts the finished legs; once it equals the number of directions, the guide waits for
 * the last push, reported either by the arrow screen's end callback or by PushFollows when there
 * is no screen. Both routes end in Complete, which sets the flag that GuideUpdate returns.
 * Movement uses unscaled time because the base holds the time scale at 0.
 */
#include "game/machinery/guides/AnimationGuideMachinery.h"

#include <functional>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraFllowModifier.h"
#include "game/machinery/guides/GuideScreens.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(AnimationGuideMachinery, BaseGuideMachinery) {
    type.Field("directions", &AnimationGuideMachinery::directions);
    type.Field("points", &AnimationGuideMachinery::points);
    type.Field("guideBallOffset", &AnimationGuideMachinery::guideBallOffset);
    type.Field("guideBall", &AnimationGuideMachinery::guideBall);
    type.Field("arrow", &AnimationGuideMachinery::arrow);
}

namespace {
// A frame of 0.02 s moves the ball 0.04 units.
constexpr float kBallSpeed = 2.0f;  // units per second, unscaled
// Not scaled by time, so the roll follows the frame rate: 60 frames in a second turn the ball 300
// degrees.
constexpr float kBallRoll = 5.0f;   // degrees per frame about its own X axis
// A leg counts as done within this distance of its end point, so the ball need not land on it
// exactly.
constexpr float kArrived = 0.1f;
constexpr float kFadeIn = 0.5f, kFadeOut = 1.0f;
constexpr int kLastLegRepeats = 3;
}  // namespace

void AnimationGuideMachinery::CheckMachineryValid(MachineryReport& report) {
    if (directions.empty()) report.Problem("directions", "is empty: a guide ball needs at least one leg");
    if (points.size() < directions.size())
        report.Problem("points", "has fewer entries than directions: every leg needs its end point");
    if (!guideBall) report.Problem("guideBall", "is not set");
}

void AnimationGuideMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseGuideMachinery::OnInit(mgr, pe);
    // Without a leg the guide would never end and the game would stay frozen; with fewer points
    // than legs it would read past them. Such a guide stays inert.
    _usable = !directions.empty() && points.size() >= directions.size();
    if (!_usable)
        engine::Log::ErrorF("AnimationGuideMachinery", "'{}': {} directions and {} points; the guide is off",
                            gameObject()->name(), directions.size(), points.size());
}

// Replaces the arrow on screen, closing the old one first. Only a call with withEnd passes a
// callback that can finish the guide; for the other calls onEnd stays empty.
void AnimationGuideMachinery::OpenArrow(int count, glm::vec2 direction, bool withEnd) {
    if (GuideScreens::closeGuideArrow) GuideScreens::closeGuideArrow();
    if (!GuideScreens::openGuideArrow) return;
    std::function<void()> onEnd;
    if (withEnd) onEnd = Bound([this] { Complete(); });
    GuideScreens::openGuideArrow(count, direction, std::move(onEnd), false);
}

void AnimationGuideMachinery::GuideStart(engine::Collider* collider) {
    // Returning before the base call matters: the base freezes time and marks the guide started,
    // and from then on Update would index the points.
    if (!_usable) return;
    BaseGuideMachinery::GuideStart(collider);
    complete = false;
    lastLegShown = false;
    _curIndex = 0;
    if (engine::GameObject* source = guideBall.Get()) {
        engine::GameObject* copy = engine::Instantiate(source, transform()->position() + guideBallOffset,
                                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (copy) copy->SetActive(true);
        _ball = copy;
    }
    if (!IStagePlay::HasInstance()) return;
    BallEntity* current = IStagePlay::inst().currentBall();
    CameraController* camera = IStagePlay::inst().cameraController();
    // The camera follows the copy only when the copy, the player's ball and the camera all exist;
    // the legs run without it too.
    if (_ball && current && camera) {
        fllowModifier = std::make_shared<CameraFllowModifier>(_ball->transform(), current->transform());
        camera->AddModifier(fllowModifier, kFadeIn);
    }
    OpenArrow(-1, directions[0], false);
}

bool AnimationGuideMachinery::GuideUpdate() {
    if (_curIndex < static_cast<std::int32_t>(directions.size())) {
        engine::Transform* ball = _ball ? _ball->transform() : nullptr;
        const glm::vec3 point = points[static_cast<std::size_t>(_curIndex)];
        if (ball) {
            glm::vec3 to = point - ball->position();
            const float gap = glm::length(to), step = kBallSpeed * engine::Time::unscaledDeltaTime;
            // The factor is the share of the gap covered this frame. With a gap of 0.5 and a step
            // of 0.04 it is 0.08; with a gap of 0.03 it is capped at 1, so the ball lands on the
            // point instead of passing it. The gap test keeps the division away from zero.
            if (gap > 1e-6f) ball->SetPosition(ball->position() + to * (std::min(step, gap) / gap));
            ball->Rotate(glm::vec3(kBallRoll, 0.0f, 0.0f));
        }
        // With no ball to move, one leg finishes per frame, so the guide still reaches its last
        // push.
        if (!ball || glm::length(point - ball->position()) < kArrived) {
            ++_curIndex;
            if (_curIndex < static_cast<std::int32_t>(directions.size())) {
                OpenArrow(-1, directions[static_cast<std::size_t>(_curIndex - 1)], false);
            } else if (!lastLegShown) {
                lastLegShown = true;
                if (engine::Transform* a = arrow.Get()) {
                    a->gameObject()->SetActive(true);
                    // Assigning over a running tween would lose the handle that Complete and Clear
                    // use to stop it.
                    arrowTweener.Kill();
                    arrowTweener =
                        OwnTween(engine::Tweens::ScaleX(a, 1.0f, 1.0f).SetLoops(-1).SetUpdate(true));
                }
                // The one call that asks for an end callback: when the screen reports the end,
                // Complete runs and the next GuideUpdate returns true.
                OpenArrow(kLastLegRepeats, directions.back(), true);
            }
        }
    } else if (!GuideScreens::openGuideArrow && IStagePlay::HasInstance() &&
               GuideScreens::PushFollows(IStagePlay::inst().forceDirection, directions.back())) {
        Complete();  // no screen: the guide watches the last push itself
    }
    return complete;
}

// May run more than once: an empty _ball is skipped, and the flag and the arrow only take the same
// values again.
void AnimationGuideMachinery::Complete() {
    complete = true;
    if (engine::GameObject* b = _ball.Get()) engine::Destroy(b);
    _ball = nullptr;
    arrowTweener.Kill();
    if (engine::Transform* a = arrow.Get()) a->gameObject()->SetActive(false);
}

void AnimationGuideMachinery::GuideExit() {
    // Read before Complete sets the flag; otherwise a guide cut short would also take the 1 second
    // fade-out instead of 0.
    const bool finished = complete;
    if (!finished) {
        // Ended early (a restart): the screen and the guide ball go too, and the camera is back
        // on the ball at once.
        if (GuideScreens::closeGuideArrow) GuideScreens::closeGuideArrow();
        Complete();
    }
    if (IStagePlay::HasInstance())
        if (CameraController* camera = IStagePlay::inst().cameraController())
            camera->RemoveModifier(fllowModifier, finished ? kFadeOut : 0.0f);
    fllowModifier.reset();
    BaseGuideMachinery::GuideExit();
}

void AnimationGuideMachinery::Clear() {
    arrowTweener.Kill();
    // If a guide is still running, the base calls GuideExit, which lands in the override above.
    BaseGuideMachinery::Clear();
}

}  // namespace game
