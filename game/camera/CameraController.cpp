/*
 * Each late frame picks the followed transform, runs the modifier stack into _modifierResult,
 * smooths _lookAt toward the target and then places the camera around _lookAt by yaw, pitch and
 * distance. RotateTo and MoveTo work beside this on timers of their own: the turn writes
 * rotateAngleY, the glide writes _lookAt, and LateUpdate picks the values up. Each of them takes
 * the player's control once at its start and must give it back once, whether it finishes or is
 * stopped.
 */
#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/play/IStagePlay.h"
#include "game/timing/TimerManager.h"

namespace game {

// The camera moves after everything else has moved in the frame.
ENGINE_REGISTER(CameraController, engine::Behaviour) {
    type.Field("distance", &CameraController::distance);
    type.Field("angleX", &CameraController::angleX);
    type.Field("smoothSpeed", &CameraController::smoothSpeed);
    type.Field("offsetAngle", &CameraController::offsetAngle);
    type.ExecutionOrder(10000);
}

namespace {
constexpr float kDegToRad = static_cast<float>(M_PI / 180.0);
}

void CameraController::PauseControl() {
    if (IStagePlay::HasInstance()) IStagePlay::inst().currentBallController()->pauseControl();
}

void CameraController::ResumeControl() {
    if (IStagePlay::HasInstance()) IStagePlay::inst().currentBallController()->resumeControl();
}

glm::vec3 CameraController::Smooth(const glm::vec3& current, const glm::vec3& target, float speed, float dt) {
    // Past a third of a second the raw factor would exceed 1 and throw the camera past its target.
    float factor = std::clamp(speed * dt * 60.0f, 0.0f, 1.0f);
    // The factor is the share of the gap that stays. At speed 0.05 it is 0.05 for a frame of 1/60
    // s and 0.1 for 1/30 s, so a gap of 10 shrinks to 0.5 or 1.
    return target + (current - target) * factor;
}

int CameraController::TurnTenths(float from, float to) {
    int b = static_cast<int>((to - from) * 10.0f);
    // The remainder keeps its sign in C++, hence the added 3600. From 350 to 10 degrees, -3400
    // becomes 200, a turn of +20 degrees; from 10 to 350, 3400 becomes -200 below. Exactly half a
    // turn stays at +1800.
    b = ((b % 3600) + 3600) % 3600;
    if (b >= 1801) b -= 3600;
    return b;
}

void CameraController::OnEnable() {
    _stateListener = IStagePlay::inst().StateChanged.AddListener([this](StageState state) {
        if (state == StageState::Playing)
            follow = true;
        else if (state == StageState::Exit)
            follow = false;
    });
}

void CameraController::OnDisable() {
    if (_stateListener && IStagePlay::HasInstance())
        IStagePlay::inst().StateChanged.RemoveListener(_stateListener);
    _stateListener = 0;
}

void CameraController::OnDestroy() {
    // The callbacks of both timers capture this, so they must stop before the component goes.
    StopTurn();
    StopGlide();
}

engine::Transform* CameraController::FollowedTransform() {
    if (follow) {
        BallEntity* ball = IStagePlay::HasInstance() ? IStagePlay::inst().currentBall() : nullptr;
        if (!ball) return nullptr;
        engine::Transform* target = ball->transform();
        // Remembered so that the camera still has the last ball to look at once follow is off.
        _targetTs = target;
        return target;
    }
    return _targetTs.Get();
}

glm::vec3 CameraController::OffsetPosition() const {
    float p = (angleX + _modifierResult.elevation) * kDegToRad;
    // DEFAULT_ANGLE puts the camera behind the heading: with yaw 0, pitch 55, distance 9 and no
    // modifiers the offset is about (0, 7.4, -5.2).
    float y = (rotateAngleY + startAngleY + offsetAngle + _modifierResult.angleY + DEFAULT_ANGLE) * kDegToRad;
    float d = distance + _modifierResult.distance;
    glm::vec3 offset(std::cos(p) * std::sin(y) * d, std::sin(p) * d, std::cos(p) * std::cos(y) * d);
    return _lookAt + offset;
}

void CameraController::LateUpdate() {
    engine::Transform* target = FollowedTransform();
    if (!target) return;
    // The result is rebuilt every frame, so a modifier has to supply its whole offset each time,
    // not a change. With follow off the stack is not run at all.
    _modifierResult.Reset();
    float dt = engine::Time::unscaledDeltaTime;
    if (follow) RunModifierStack(dt);
    if (!ModifierResultFinite()) return;
    glm::vec3 lookAtPosition = target->position() + _modifierResult.target;
    // A running glide owns _lookAt; smoothing it here as well would drag it back toward the
    // target.
    if (!_glide.running) _lookAt = Smooth(_lookAt, lookAtPosition, smoothSpeed, dt);
    engine::Transform* self = transform();
    self->SetPosition(Smooth(self->position(), OffsetPosition(), smoothSpeed, dt));
    self->LookAt(_lookAt, glm::vec3(0.0f, 1.0f, 0.0f));
}

bool CameraController::ModifierResultFinite() {
    const CameraModifier& r = _modifierResult;
    const bool finite = std::isfinite(r.target.x) && std::isfinite(r.target.y) && std::isfinite(r.target.z) &&
                        std::isfinite(r.distance) && std::isfinite(r.elevation) && std::isfinite(r.angleY);
    // The smoothing keeps its state: one bad frame let through would spoil the rest of the stage.
    // The camera keeps its last good pose instead.
    if (!finite && !_badModifierLogged)
        engine::Log::Warning("CameraController",
                             "a camera modifier gave a non-finite value; keeping the last pose");
    _badModifierLogged = _badModifierLogged || !finite;
    return finite;
}

void CameraController::PlaceAtOnce() {
    engine::Transform* self = transform();
    self->SetPosition(OffsetPosition());
    self->LookAt(_lookAt, glm::vec3(0.0f, 1.0f, 0.0f));
}

void CameraController::Reset(float angleY) {
    // Both must end first: a timer left running would overwrite the yaw or the look-at point set
    // below.
    StopTurn();
    StopGlide();
    startAngleY = angleY;
    rotateAngleY = 0.0f;
    if (IStagePlay::HasInstance())
        if (BallEntity* ball = IStagePlay::inst().currentBall()) _targetTs = ball->transform();
    if (engine::Transform* target = _targetTs.Get()) _lookAt = target->position() + _modifierResult.target;
    PlaceAtOnce();
}

// ---- the yaw turn ----

bool CameraController::RotateTo(float targetAngle, float dt) {
    // A new target is ignored while a turn runs; true then refers to the old turn.
    if (_turn.running) return true;
    float a = currentAngleY();
    int b = TurnTenths(a, targetAngle);
    if (b >= -1 && b <= 1) return false;
    _turn.running = true;
    _turn.from = a;
    // The end may lie outside 0 to 360 so that the easing never jumps at the wrap: 350 to 10 runs
    // from 350 to 370.
    _turn.to = a + static_cast<float>(b) * 0.1f;
    _turn.duration = dt;
    _turn.elapsed = 0.0f;
    PauseControl();
    _turn.timer = TimerManager::inst().Forever(ETimerProvider::FixedUpdate, [this] {
        if (!_turn.running) return;
        _turn.elapsed += engine::Time::fixedDeltaTime;
        float t = _turn.duration > 0.0f ? std::min(1.0f, _turn.elapsed / _turn.duration) : 1.0f;
        float value = _turn.from + (_turn.to - _turn.from) * engine::EaseValue(engine::Ease::InOutQuad, t);
        rotateAngleY = value - startAngleY;
        if (t < 1.0f) return;
        float finalAngle = _turn.to - startAngleY;
        // Brings the yaw back into one circle: 370 with a start yaw of 0 ends as 10. fmod keeps
        // the sign, so a final angle below -360 needs the correction that follows.
        rotateAngleY = std::fmod(finalAngle + 360.0f, 360.0f);
        if (rotateAngleY < 0.0f) rotateAngleY += 360.0f;
        TimerHandle timer = std::move(_turn.timer);
        _turn.timer = nullptr;
        // Marked as finished before control returns, so that a later StopTurn finds nothing to do
        // and cannot resume a second time.
        _turn.running = false;
        ResumeControl();
        if (timer) timer->Stop();
    });
    return true;
}

void CameraController::StopTurn() {
    if (!_turn.running) return;
    _turn.running = false;
    TimerHandle timer = std::move(_turn.timer);
    _turn.timer = nullptr;
    if (timer) timer->Stop();
    ResumeControl();
}

// ---- the look-at glide ----

bool CameraController::MoveTo(const glm::vec3& position, float dt) {
    if (engine::Transform* target = _targetTs.Get()) {
        glm::vec3 d = position - target->position();
        // The distance is squared, so the limit is 0.01 units. Returning here leaves a glide that
        // is already running untouched. Without a followed object the test is skipped.
        if (glm::dot(d, d) <= 1e-4f) return false;
    }
    StopGlide();
    _glide.running = true;
    _glide.from = _lookAt;
    _glide.to = position;
    _glide.duration = dt;
    _glide.elapsed = 0.0f;
    // The glide holds the control for its length, as a turn does; it gives it back exactly once.
    PauseControl();
    _glide.timer = TimerManager::inst().Forever(ETimerProvider::LateUpdate, [this] {
        if (!_glide.running) return;
        _glide.elapsed += engine::Time::deltaTime;
        float t = _glide.duration > 0.0f ? std::min(1.0f, _glide.elapsed / _glide.duration) : 1.0f;
        _lookAt = _glide.from + (_glide.to - _glide.from) * engine::EaseValue(engine::Ease::InQuad, t);
        if (t < 1.0f) return;
        _lookAt = _glide.to;
        TimerHandle timer = std::move(_glide.timer);
        _glide.timer = nullptr;
        // From here on LateUpdate smooths _lookAt back toward the followed object, if there is
        // one.
        _glide.running = false;
        ResumeControl();
        if (timer) timer->Stop();
    });
    return true;
}

void CameraController::StopGlide() {
    if (!_glide.running) return;
    _glide.running = false;
    TimerHandle timer = std::move(_glide.timer);
    _glide.timer = nullptr;
    if (timer) timer->Stop();
    ResumeControl();
}

// ---- the modifier stack ----

std::size_t CameraController::modifierCount() const {
    std::size_t n = 0;
    for (auto& m : _modifierStack)
        if (m) ++n;
    return n;
}

// A null argument would match an emptied slot, so both callers rule out null first.
int CameraController::FindModifier(const CameraModifier* modifier) const {
    for (std::size_t i = 0; i < _modifierStack.size(); ++i)
        if (_modifierStack[i].get() == modifier) return static_cast<int>(i);
    return -1;
}

void CameraController::RunModifierStack(float dt) {
    bool compact = false;
    // Update gets this controller and may add or remove modifiers during the pass. The loop
    // therefore goes by index, reads the size afresh and holds its own pointer, and slots are only
    // emptied until the compaction at the end.
    for (std::size_t i = 0; i < _modifierStack.size(); ++i) {
        CameraModifierPtr m = _modifierStack[i];
        if (!m) {
            compact = true;
            continue;
        }
        if (m->paused()) {
            _modifierResult.Overlay(*m);
            continue;
        }
        bool keep = m->Update(this, dt);
        // A modifier that has just finished still counts for this frame.
        _modifierResult.Overlay(*m);
        if (!keep) {
            if (i < _modifierStack.size() && _modifierStack[i] == m) _modifierStack[i] = nullptr;
            m->OnDestroy(true);
            compact = true;
        }
    }
    if (compact)
        _modifierStack.erase(std::remove(_modifierStack.begin(), _modifierStack.end(), nullptr),
                             _modifierStack.end());
}

CameraModifierPtr CameraController::AddModifier(const CameraModifierPtr& modifier, float fadeInterval) {
    if (!modifier || FindModifier(modifier.get()) >= 0) return nullptr;
    _modifierStack.push_back(modifier);
    modifier->OnEnable();
    // Null comes back both for a refused modifier and for one added without a fade, so the result
    // does not tell success from failure.
    if (fadeInterval <= 0.0f) return nullptr;
    auto fade = std::make_shared<CameraFadeInModifier>(modifier, fadeInterval);
    // Placed behind its modifier, so that in each pass it runs after the modifier has updated.
    _modifierStack.push_back(fade);
    fade->OnEnable();
    return fade;
}

CameraModifierPtr CameraController::RemoveModifier(const CameraModifierPtr& modifier, float fadeInterval) {
    int index = modifier ? FindModifier(modifier.get()) : -1;
    if (index < 0) return nullptr;
    CameraModifierPtr fade;
    if (fadeInterval > 0.0f) {
        // The fade-out works on a snapshot, because the modifier itself is destroyed below.
        // Appending does not shift the slots, so index stays valid.
        fade = std::make_shared<CameraFadeOutModifier>(modifier->Snapshot(), fadeInterval);
        _modifierStack.push_back(fade);
        fade->OnEnable();
    }
    _modifierStack[static_cast<std::size_t>(index)] = nullptr;
    // A fade-in still running for it would go on adding the negated values of a modifier that is
    // gone: it ends with it.
    for (auto& slot : _modifierStack)
        if (auto* in = dynamic_cast<CameraFadeInModifier*>(slot.get()); in && in->modifier == modifier) {
            CameraModifierPtr doomed = std::move(slot);
            slot = nullptr;
            doomed->OnDestroy(false);
        }
    modifier->OnDestroy(false);
    return fade;
}

void CameraController::Clear() {
    // The stack is moved out first, so that an OnDestroy which adds or removes modifiers cannot
    // disturb this loop.
    std::vector<CameraModifierPtr> stack = std::move(_modifierStack);
    _modifierStack.clear();
    for (auto& m : stack)
        if (m) m->OnDestroy(false);
    StopTurn();
    StopGlide();
}

}  // namespace game
