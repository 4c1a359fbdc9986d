// ShowAlert: the blinking marker lying flat where a shot will land; it turns, flashes red and
// white every fourth frame, and is gone after its time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ShowAlert : public engine::Behaviour {
    ENGINE_COMPONENT(ShowAlert)
public:
    float destroyTime = 0.0f;
    glm::vec3 alertPos{0.0f};
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float checkTime = 0.0f;

    // A copy of `alertTemplate` under the stage's "BulletRoot", at `point`, gone after `alertTime`.
    static ShowAlert* Create(const engine::GameObject* alertTemplate, const glm::vec3& point,
                             float alertTime);

    void Start() override;
    void Update() override;
};

}  // namespace game
