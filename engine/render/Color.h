// Colours are RGBA floats (0..1 per channel, alpha last); the same type the rest of the engine uses
// for tints and material colours.
#pragma once

#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

namespace Colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace Colors

}  // namespace engine
