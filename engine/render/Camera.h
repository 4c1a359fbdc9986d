// Camera: draws the layers in its culling mask from its object's position and rotation (looking
// along +Z), into its viewport rectangle, after the cameras of lower depth. Also converts between
// world, viewport (0..1) and screen (pixels, origin bottom left) points.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the screen, 0..1
    int depthTextureMode = 0;                // accepted for templates; no depth texture is made

    // The first enabled camera tagged "MainCamera", else null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;  // into the GL view space (looking along −Z)
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // z: distance in front
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;  // z: distance in front
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // What the back end needs of this camera this frame.
    CameraView ToView() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
