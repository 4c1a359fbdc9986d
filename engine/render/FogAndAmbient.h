// The scene's fog and ambient light: one record for the values in effect (RenderSettings), a
// scene's own (SceneRenderSettings, whose template writes them as its fields) and those a frame is
// drawn with (RenderEnvironment).
#pragma once

#include "engine/render/Color.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct FogAndAmbient {
    ENGINE_RECORD_TYPE(FogAndAmbient)

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    float ambientIntensity = 1.0f;
};

}  // namespace engine
