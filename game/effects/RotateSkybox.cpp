#include "game/effects/RotateSkybox.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(RotateSkybox, engine::Behaviour) {
    type.Field("skyboxRotateSpeed", &RotateSkybox::skyboxRotateSpeed);
}

float RotateSkybox::Wrap(float angle, float degrees) {
    float wrapped = std::fmod(std::fmod(angle + degrees, 360.0f) + 360.0f, 360.0f);
    // fmod of a value just below 0 plus 360 can round to 360 itself.
    return wrapped >= 360.0f || !std::isfinite(wrapped) ? 0.0f : wrapped;
}

void RotateSkybox::Start() {
    const engine::MaterialPtr& sky = engine::RenderSettings::skybox;
    if (!sky || !sky->HasProperty(engine::Material::Id().rotation)) return;
    _replaced = sky;
    skyboxMaterial = std::make_shared<engine::Material>(*sky);
    engine::RenderSettings::skybox = skyboxMaterial;
    skyboxAngle = Wrap(skyboxMaterial->GetFloat(engine::Material::Id().rotation), 0.0f);
}

void RotateSkybox::Update() {
    if (!skyboxMaterial) return;
    skyboxAngle = Wrap(skyboxAngle, skyboxRotateSpeed * engine::Time::deltaTime);
    skyboxMaterial->SetFloat(engine::Material::Id().rotation, skyboxAngle);
}

void RotateSkybox::OnDestroy() {
    // Only while the sky is still ours: a later scene may have put its own in place.
    if (skyboxMaterial && engine::RenderSettings::skybox == skyboxMaterial)
        engine::RenderSettings::skybox = _replaced;
}

}  // namespace game
