// CameraEffectBase: the base of screen image effects on a camera: checks that the platform can run
// them (switching the effect off with a warning when it cannot) and makes the materials they need.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

class CameraEffectBase : public engine::Behaviour {
    ENGINE_COMPONENT(CameraEffectBase)
public:
    // Whether this platform runs image effects; the headless tools and tests turn it off.
    static inline bool imageEffectsSupported = true;

    void Start() override;

    void CheckResource();
    bool CheckSupport();
    void NotSupported();
    // `material` when it already uses `shader`; a new, unsaved material with that shader otherwise;
    // null without a shader.
    static std::shared_ptr<engine::Material> CheckShaderAndCreateMaterial(
        const engine::ShaderKind* shader, const std::shared_ptr<engine::Material>& material);

protected:
    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
