// Light: a directional light shining along its object's +Z, a point light at its position with a
// range, or a spot light (a point light limited to a cone of spotAngle degrees along +Z). The first
// directional light with shadows casts the scene's shadow map; point and spot lights cast none.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/FrameDescription.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Behaviour {
    ENGINE_COMPONENT(Light)
public:
    LightType type = LightType::Directional;  // "lightType" in templates
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    LightItem ToItem() const;
    static const std::vector<Light*>& All();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
