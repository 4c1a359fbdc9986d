/*
 * Prepares a camera for image effects. Start checks support first, and an unsupported platform
 * disables the component, which ends the setup before the camera is looked up. Derived effects get
 * their materials from CheckShaderAndCreateMaterial.
 */
#include "game/machinery/camera/CameraEffectBase.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(CameraEffectBase, engine::Behaviour) {}

namespace {
constexpr int kDepthTextureFlag = 1;
}

bool CameraEffectBase::CheckSupport() {
    if (imageEffectsSupported) return true;
    engine::Log::Warning("CameraEffectBase",
                         "This platform does not support image effects or render textures.");
    return false;
}

void CameraEffectBase::NotSupported() {
    SetEnabled(false);
}

void CameraEffectBase::CheckResource() {
    if (!CheckSupport()) NotSupported();
}

void CameraEffectBase::Start() {
    CheckResource();
    // CheckResource may just have disabled the component; _camera then stays unset.
    if (!enabled()) return;
    engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
    _camera = camera;
    // Added with OR so that depth modes requested by other effects on the camera survive.
    if (camera) camera->depthTextureMode |= kDepthTextureFlag;
}

std::shared_ptr<engine::Material> CameraEffectBase::CheckShaderAndCreateMaterial(
    const engine::ShaderKind* shader, const std::shared_ptr<engine::Material>& material) {
    if (!shader) return nullptr;
    // Reusing a matching material avoids building a new one at each call. This test comes before
    // the support check, so an existing match is returned even where effects are unsupported.
    if (material && material->GetShader() == *shader) return material;
    if (!imageEffectsSupported) return nullptr;
    return engine::Material::Create(*shader, "image effect (not saved)");
}

}  // namespace game
