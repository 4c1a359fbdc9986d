// The scene's look beyond its objects: fog, ambient light and the sky material. RenderSettings holds
// the values in effect (code reads and writes them, e.g. a turning sky replaces the sky material by
// its own copy); a scene carries a SceneRenderSettings component whose fields are applied when it
// wakes, so loading a scene brings its look with it.
#pragma once

#include "engine/render/FogAndAmbient.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

struct RenderSettings {
    static FogAndAmbient fogAndAmbient;
    static MaterialPtr skybox;  // null: cameras that clear to the sky show their background colour

    // Back to the defaults (grey fog off, soft ambient, the default sky). Tests and scene changes.
    static void Reset();
    static void Fill(RenderEnvironment& environment);
};

// Its template writes the fog and ambient fields beside `skybox`.
class SceneRenderSettings : public Component, public FogAndAmbient {
    ENGINE_COMPONENT(SceneRenderSettings)
public:
    MaterialPtr skybox;  // null keeps the sky in effect

    void Awake() override;
};

}  // namespace engine
