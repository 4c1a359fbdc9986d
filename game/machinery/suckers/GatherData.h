// GatherData: one object of a gathering: where it flies to, how it turns, and when within the
// gathering its flight starts and how long it takes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"

namespace engine {
class GameObject;
}

namespace game {

struct GatherData {
    ENGINE_RECORD_TYPE(GatherData)
    engine::Ref<engine::GameObject> Obj;
    glm::vec3 StartPosition{0.0f};  // kept for the template; the flight starts where the object is
    glm::vec3 StartEuler{0.0f};
    glm::vec3 TargetPosition{0.0f};  // world
    glm::vec3 TargetEuler{0.0f};     // world rotation angles
    float Time = 1.0f;
    float DelayTime = 0.0f;
};

}  // namespace game
