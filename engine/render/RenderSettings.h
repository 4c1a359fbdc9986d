// The scene's look beyond its objects: fog, ambient light and the sky material. RenderSettings holds
// the values in effect (code reads and writes them, e.g. a turning sky replaces the sky material by
// its own copy); a scene carries a SceneRenderSettings component whose fields are applied when it
// wakes, so loading a scene brings its look with it.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

struct RenderSettings {
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogDensity;
    static float fogStartDistance;
    static float fogEndDistance;
    static Color ambientLight;
    static float ambientIntensity;
    static MaterialPtr skybox;  // null: cameras that clear to the sky show their background colour

    // Back to the defaults (grey fog off, soft ambient, the default sky). Tests and scene changes.
    static void Reset();
    static void Fill(RenderEnvironment& environment);
};

class SceneRenderSettings : public Component {
    ENGINE_COMPONENT(SceneRenderSettings)
public:
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    float ambientIntensity = 1.0f;
    MaterialPtr skybox;  // null keeps the sky in effect

    void Awake() override;
};

}  // namespace engine
