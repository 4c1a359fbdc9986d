/*
 * Adds up elapsed time and sets target to a random point in a sphere that shrinks linearly as the
 * duration runs out.
 */
#include "game/mechanisms/boss/CameraShakeModifier.h"

#include "engine/core/Random.h"

namespace game {

bool CameraShakeModifier::Update(CameraModifierStackProvider*, float deltaTime) {
    if (paused()) return true;
    elapsed += deltaTime;
    // A zero, negative or NaN duration ends here, before the division below.
    if (!(duration > 0.0f) || elapsed >= duration) {
        target = glm::vec3(0.0f);
        return false;
    }
    const float fade = 1.0f - elapsed / duration;
    target = engine::Random::Global().InsideUnitSphere() * offset * fade;
    return true;
}

}  // namespace game
