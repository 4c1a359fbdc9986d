// The render settings in effect and the scene component that applies its own.
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Holds the fog, ambient light and skybox in effect as static values, and describes their fields
// for templates. A SceneRenderSettings component copies its own values over them in Awake, so the
// last one to wake wins. Fill then hands the current values to a frame's environment.
ENGINE_ENUM(FogMode, {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}});

ENGINE_RECORD(FogAndAmbient) {
    type.Field("fog", &FogAndAmbient::fog);
    type.Field("fogMode", &FogAndAmbient::fogMode);
    type.Field("fogColor", &FogAndAmbient::fogColor);
    type.Field("fogDensity", &FogAndAmbient::fogDensity);
    type.Field("fogStartDistance", &FogAndAmbient::fogStartDistance);
    type.Field("fogEndDistance", &FogAndAmbient::fogEndDistance);
    type.Field("ambientLight", &FogAndAmbient::ambientLight);
    type.Field("ambientIntensity", &FogAndAmbient::ambientIntensity);
}

ENGINE_REGISTER(SceneRenderSettings, engine::Component) {
    type.RecordFields<FogAndAmbient>();
    type.Field("skybox", &SceneRenderSettings::skybox);
}

FogAndAmbient RenderSettings::fogAndAmbient;
MaterialPtr RenderSettings::skybox;

void RenderSettings::Reset() {
    fogAndAmbient = FogAndAmbient{};
    skybox = RenderAssets::FindMaterial("Default-Skybox");
}

void RenderSettings::Fill(RenderEnvironment& e) {
    // Assigning through the base reference replaces only the fog and ambient part of `e`.
    static_cast<FogAndAmbient&>(e) = fogAndAmbient;
    // A plain pointer that owns nothing: the static skybox must stay in place while `e` is in use.
    e.skybox = skybox.get();
}

void SceneRenderSettings::Awake() {
    RenderSettings::fogAndAmbient = static_cast<const FogAndAmbient&>(*this);
    // Without a skybox of its own, the scene keeps the current one.
    if (skybox) RenderSettings::skybox = skybox;
}

}  // namespace engine
