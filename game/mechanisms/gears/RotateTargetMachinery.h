// RotateTargetMachinery: turns its instance about an anchor point by an angle on signals or when the
// ball arrives, and back to 0 on a close (or when the ball leaves).
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class RotateTargetMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(RotateTargetMachinery)
public:
    glm::vec3 axis{0.0f, 1.0f, 0.0f};  // local to the mechanism node
    glm::vec3 anchor{0.0f};            // local point of the mechanism node
    float angle = 90.0f;               // degrees
    float rotateDuration = 0.5f;
    engine::Ease tweenEase = engine::Ease::InQuad;
    bool startRotated = false;  // turned on activation
    bool leaveClose = false;    // turn back when the ball leaves

    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void StartRotateMachinery(float endAngle);

    float currentAngle() const { return _currentAngle; }

private:
    void TurnBy(float newAngle);
    float _currentAngle = 0.0f;
    glm::vec3 _worldAnchor{0.0f}, _worldAxis{0.0f, 1.0f, 0.0f};
    engine::Tween rotateTweener;
    bool _loggedNoAxis = false;
};

}  // namespace game
