// The lights and sky colours of a frame: which directional and point lights the programs get.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

void GlRenderDevice::ChooseLights(const FrameDescription& frame) {
    _dirCount = _pointCount = 0;
    _mainLight = nullptr;
    // The main light: the first directional light that casts shadows, else the brightest one.
    for (const auto& l : frame.lights)
        if (l.type == LightType::Directional && l.shadows != LightShadows::None) {
            _mainLight = &l;
            break;
        }
    if (!_mainLight)
        for (const auto& l : frame.lights)
            if (l.type == LightType::Directional && (!_mainLight || l.intensity > _mainLight->intensity))
                _mainLight = &l;
    auto addDir = [&](const LightItem& l) {
        if (_dirCount >= 2) return;
        _dirDirection[_dirCount] = glm::normalize(l.direction);
        _dirColor[_dirCount] = Rgb(l.color) * l.intensity;
        ++_dirCount;
    };
    if (_mainLight) addDir(*_mainLight);
    for (const auto& l : frame.lights) {
        if (&l == _mainLight) continue;
        if (l.type == LightType::Directional) {
            addDir(l);
        } else {
            // Point and spot lights share four slots. With more than four, the four whose reach comes
            // nearest the viewer win (the first camera in depth order stands for the viewer).
            float score = glm::distance(l.position, _viewer) - l.range;
            int slot = _pointCount;
            if (_pointCount == 4) {
                slot = 0;
                for (int i = 1; i < 4; ++i)
                    if (_pointScore[i] > _pointScore[slot]) slot = i;
                if (score >= _pointScore[slot]) continue;
            } else {
                ++_pointCount;
            }
            _pointScore[slot] = score;
            _pointPosition[slot] = glm::vec4(l.position, std::max(l.range, 1e-3f));
            _pointColor[slot] = Rgb(l.color) * l.intensity;
            _pointSpot[slot] =
                l.type == LightType::Spot
                    ? glm::vec4(glm::normalize(l.direction),
                                std::cos(glm::radians(glm::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f)))
                    : glm::vec4(0.0f, 0.0f, 0.0f, -2.0f);
        }
    }
}

void GlRenderDevice::SkyColors(const FrameDescription& frame, glm::vec3& top, glm::vec3& horizon,
                               glm::vec3& ground) const {
    if (const Material* sky = frame.environment.skybox) {
        const auto& id = Material::Id();
        float exposure = sky->GetFloat(id.exposure);
        glm::vec3 tint = Rgb(sky->GetColor(id.tint));
        top = Rgb(sky->GetColor(id.skyTint)) * tint * exposure;
        horizon = Rgb(sky->GetColor(id.horizonColor)) * tint * exposure;
        ground = Rgb(sky->GetColor(id.groundColor)) * tint * exposure;
        return;
    }
    glm::vec3 a = Rgb(frame.environment.ambientLight) * frame.environment.ambientIntensity;
    top = a * 1.6f;
    horizon = a * 2.0f;
    ground = a * 0.8f;
}

}  // namespace gldevice
}  // namespace engine
