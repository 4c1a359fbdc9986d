/*
 * Defines the two shared callbacks, which start out empty.
 */
#include "game/mechanisms/firearms/AimMarkers.h"

namespace game {

std::function<void(const engine::GameObject*, const glm::vec3&, float)> AimMarkers::create;
std::function<void()> AimMarkers::closeAll;

}  // namespace game
