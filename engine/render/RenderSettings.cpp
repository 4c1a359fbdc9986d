// The render settings in effect and the scene component that applies its own.
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_ENUM(FogMode, {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}});

ENGINE_REGISTER(SceneRenderSettings, engine::Component) {
    type.Field("fog", &SceneRenderSettings::fog);
    type.Field("fogMode", &SceneRenderSettings::fogMode);
    type.Field("fogColor", &SceneRenderSettings::fogColor);
    type.Field("fogDensity", &SceneRenderSettings::fogDensity);
    type.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    type.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    type.Field("ambientLight", &SceneRenderSettings::ambientLight);
    type.Field("ambientIntensity", &SceneRenderSettings::ambientIntensity);
    type.Field("skybox", &SceneRenderSettings::skybox);
}

bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
Color RenderSettings::ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
float RenderSettings::ambientIntensity = 1.0f;
MaterialPtr RenderSettings::skybox;

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
    ambientIntensity = 1.0f;
    skybox = RenderAssets::FindMaterial("Default-Skybox");
}

void RenderSettings::Fill(RenderEnvironment& e) {
    e.fog = fog;
    e.fogMode = fogMode;
    e.fogColor = fogColor;
    e.fogDensity = fogDensity;
    e.fogStartDistance = fogStartDistance;
    e.fogEndDistance = fogEndDistance;
    e.ambientLight = ambientLight;
    e.ambientIntensity = ambientIntensity;
    e.skybox = skybox.get();
}

void SceneRenderSettings::Awake() {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::ambientIntensity = ambientIntensity;
    if (skybox) RenderSettings::skybox = skybox;
}

}  // namespace engine
