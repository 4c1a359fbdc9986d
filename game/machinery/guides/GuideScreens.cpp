/*
 * Compares a push with a direction by the cosine of the angle between them.
 */
#include "game/machinery/guides/GuideScreens.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game {

bool GuideScreens::PushFollows(glm::vec2 push, glm::vec2 direction) {
    const float pushLength = glm::length(push), directionLength = glm::length(direction);
    if (!(pushLength > 0.8f) || !(directionLength > 1e-6f)) return false;
    const float cosine = glm::dot(push, direction) / (pushLength * directionLength);
    // The limit is about 0.966: a push of (0.9, 0.2) against (1, 0) gives 0.976 and passes.
    return cosine >= std::cos(15.0f * 3.14159265f / 180.0f);
}

}  // namespace game
