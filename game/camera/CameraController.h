// CameraController: the stage camera. Follows the current ball from behind at a distance and pitch,
// turns its yaw to each checkpoint's heading, can glide its look-at point elsewhere, and adds the
// offsets of a stack of modifiers. Runs late in the frame, after every other update.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/camera/CameraModifier.h"
#include "game/timing/ITimer.h"

namespace engine {
class Transform;
}

namespace game {

class CameraController : public engine::Behaviour, public CameraModifierStackProvider {
    ENGINE_COMPONENT(CameraController)
public:
    static constexpr float DEFAULT_ANGLE = 180.0f;

    float distance = 9.0f;
    float angleX = 55.0f;       // pitch above the horizontal, degrees
    float smoothSpeed = 0.05f;  // share of the gap left after one step at 60 frames per second
    float offsetAngle = 0.0f;   // fixed yaw offset, degrees
    float rotateAngleY = 0.0f;  // yaw turned since the last reset
    float startAngleY = 0.0f;   // yaw of the last reset
    bool follow = false;        // follow the current ball and run the modifier stack

    float currentAngleY() const { return rotateAngleY + startAngleY; }
    const glm::vec3& lookAt() const { return _lookAt; }
    bool turning() const { return _turn.running; }
    bool gliding() const { return _glide.running; }
    const CameraModifier& modifierResult() const { return _modifierResult; }
    std::size_t modifierCount() const;

    // Back to a heading: stops the turn and the glide, follows the current ball, stands behind it.
    void Reset(float angleY);
    // Turns the yaw to `targetAngle` the shorter way over `dt` seconds, pausing the player's control
    // meanwhile. True when a turn runs (also one already running), false when none was needed.
    bool RotateTo(float targetAngle, float dt);
    // Glides the look-at point to `position` over `dt` seconds, pausing the player's control
    // meanwhile; false when the followed object is already there.
    bool MoveTo(const glm::vec3& position, float dt);
    CameraModifierPtr AddModifier(const CameraModifierPtr& modifier, float fadeInterval) override;
    CameraModifierPtr RemoveModifier(const CameraModifierPtr& modifier, float fadeInterval) override;
    // Ends every modifier (not completed) and stops the turn and the glide.
    void Clear();

    // The smoothing step toward `target` after a frame of `unscaledDelta` seconds.
    static glm::vec3 Smooth(const glm::vec3& current, const glm::vec3& target, float smoothSpeed,
                            float unscaledDelta);
    // The signed turn in tenths of a degree from `from` to `to`, in -1799 ... 1800.
    static int TurnTenths(float from, float to);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Transform* FollowedTransform();
    glm::vec3 OffsetPosition() const;
    void RunModifierStack(float deltaTime);
    void PlaceAtOnce();
    // False (logged once) when the stack summed to a non-finite value this frame.
    bool ModifierResultFinite();
    void StopTurn();
    void StopGlide();
    int FindModifier(const CameraModifier* modifier) const;
    static void PauseControl();
    static void ResumeControl();

    engine::Ref<engine::Transform> _targetTs;
    glm::vec3 _lookAt{0.0f};
    CameraModifier _modifierResult;
    std::vector<CameraModifierPtr> _modifierStack;
    int _stateListener = 0;
    bool _badModifierLogged = false;

    // The yaw turn (advanced in the physics step) and the look-at glide (in the late frame).
    struct Turn {
        bool running = false;
        float from = 0.0f, to = 0.0f, duration = 0.0f, elapsed = 0.0f;
        TimerHandle timer;
    } _turn;
    struct Glide {
        bool running = false;
        glm::vec3 from{0.0f}, to{0.0f};
        float duration = 0.0f, elapsed = 0.0f;
        TimerHandle timer;
    } _glide;
};

}  // namespace game
