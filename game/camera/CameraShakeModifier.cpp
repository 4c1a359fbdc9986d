#include "game/camera/CameraShakeModifier.h"

#include <cmath>

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kOscillations = 5;
}  // namespace

CameraShakeModifier::CameraShakeModifier(float offset_, float duration_)
    : offset(offset_), duration(duration_) {}

bool CameraShakeModifier::Update(CameraModifierStackProvider*, float deltaTime) {
    totalTime += deltaTime;
    // A shake of no length has nothing to show: dividing by it would put NaN into the camera.
    if (!(duration > 0.0f) || !std::isfinite(offset)) {
        target = glm::vec3(0.0f);
        return false;
    }
    const float s = std::sin(totalTime * kTwoPi / duration * kOscillations);
    const float v = s * s * s * offset;
    target = glm::vec3(v);
    return duration >= totalTime;
}

}  // namespace game
