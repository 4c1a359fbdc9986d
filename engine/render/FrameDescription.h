// The description of one frame that the render system builds from the scene and a back end draws:
// cameras, mesh draws, lights, lines and the scene's environment (fog, ambient, sky). Pointers in
// it must stay valid until the back end's Render call returns. The vectors are reused from frame to
// frame (Clear keeps their storage), so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/FogAndAmbient.h"

namespace engine {

class Mesh;
class Material;
class Texture2D;
class LineStrip;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// Normalised viewport: 0..1 of the target, origin at the bottom left.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

struct CameraView {
    // Camera to world. The camera looks along its local +Z with +Y up and +X to the right of the
    // picture.
    glm::mat4 cameraToWorld{1.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    ViewportRect rect;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;  // cameras draw in rising depth
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 localToWorld{1.0f};
    std::uint32_t layer = 0;  // 0..31
    bool castShadows = true;
    bool receiveShadows = true;
    // Multiplies the material colour (sprite renderer colour); white for mesh renderers.
    Color tint{1.0f};
    // Replaces the material's main texture when set (a sprite's picture).
    const Texture2D* mainTextureOverride = nullptr;
    // Among transparent items: lower orders draw first (under), then farther before nearer.
    int sortingOrder = 0;
};

struct LightItem {
    LightType type = LightType::Directional;
    Color color{1.0f};
    float intensity = 1.0f;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels (the light's forward)
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
};

struct LineItem {
    const LineStrip* strip = nullptr;
    const Material* material = nullptr;  // null: the built-in line material
    glm::mat4 localToWorld{1.0f};        // identity when the points are in world space
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1.0f}, endColor{1.0f};
    std::uint32_t layer = 0;
};

// A picture drawn over everything, after all cameras, in screen pixels (origin at the top left, y
// down): what the UI draws. Quads draw in list order; neighbours with the same texture and clip
// rectangle share one draw call.
struct OverlayQuad {
    glm::vec2 position{0.0f};  // top-left corner (of the box around the corners when rotated)
    glm::vec2 size{0.0f};
    // A turned quad: its corners top-left, top-right, bottom-right, bottom-left (the corners that
    // take uvMin, (uvMax.x, uvMin.y), uvMax, (uvMin.x, uvMax.y)); position and size then hold the box
    // around them, for batching and clipping.
    bool rotated = false;
    glm::vec2 corners[4] = {};
    glm::vec2 uvMin{0.0f,
                    0.0f};  // texture coordinates of the top-left corner (0, 0 is the picture's top left)
    glm::vec2 uvMax{1.0f, 1.0f};
    const Texture2D* texture = nullptr;  // null: plain colour
    Color color{1.0f};
    bool clip = false;
    glm::vec4 clipRect{0.0f};  // x, y, width, height in the same pixels; used when `clip` is set
};

// The scene's fog and ambient light as a frame is drawn with them, and its sky.
struct RenderEnvironment : FogAndAmbient {
    const Material* skybox = nullptr;  // drawn by cameras that clear to the skybox
};

struct FrameDescription {
    std::vector<CameraView> cameras;
    std::vector<DrawItem> draws;
    std::vector<LightItem> lights;
    std::vector<LineItem> lines;
    std::vector<OverlayQuad> overlay;
    RenderEnvironment environment;

    void Clear() {
        cameras.clear();
        draws.clear();
        lights.clear();
        lines.clear();
        overlay.clear();
        environment = RenderEnvironment{};
    }
};

}  // namespace engine
