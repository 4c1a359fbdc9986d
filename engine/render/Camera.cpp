// Camera registration, the camera list and point conversions.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/ActiveList.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Keeps the enabled cameras in one process-wide list and turns a camera's fields and transform
// into the view record and matrices used for drawing and picking. OnEnable and OnDisable maintain
// the list that main and allCameras read. Points go from world through worldToCameraMatrix and
// projectionMatrix to the viewport, then through rect to screen pixels; the way back runs through
// ViewportPointToRay. Matrices and pixel sizes are worked out afresh on each call, with nothing
// cached here.
ENGINE_ENUM(CameraClearFlags, {{"Skybox", 1}, {"SolidColor", 2}, {"Color", 2}, {"Depth", 3}, {"Nothing", 4}});

ENGINE_REGISTER(Camera, engine::Behaviour) {
    type.Field("clearFlags", &Camera::clearFlags);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("depth", &Camera::depth);
    type.Field("rect", &Camera::rect);
    type.Field("depthTextureMode", &Camera::depthTextureMode);
}

namespace {
// Built on first use, so it exists whatever the order of static initialisation. It holds plain
// pointers: a camera must be disabled before it is destroyed, or a dangling pointer stays behind.
ActiveList<Camera>& Cameras() {
    static ActiveList<Camera> list;
    return list;
}
}  // namespace

void Camera::OnEnable() {
    Cameras().Add(this);
}
void Camera::OnDisable() {
    Cameras().Remove(this);
}

Camera* Camera::main() {
    for (Camera* c : Cameras().Items())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while looping over it can
// invalidate the iterators.
const std::vector<Camera*>& Camera::allCameras() {
    return Cameras().Items();
}

int Camera::pixelWidth() const {
    // Adding 0.5 before the cast rounds to the nearest pixel: half of 1281 is 640.5, which gives
    // 641. The minimum of 1 keeps aspect from dividing by zero.
    return std::max(1, static_cast<int>(rect.z * RenderSystem::Get().GetWidth() + 0.5f));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(rect.w * RenderSystem::Get().GetHeight() + 0.5f));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

CameraView Camera::ToView() const {
    CameraView v;
    Transform* t = transform();
    // Scale is left out, so a scaled object does not distort the view.
    v.cameraToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    v.fieldOfView = fieldOfView;
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.rect = {rect.x, rect.y, rect.z, rect.w};
    v.clearFlags = clearFlags;
    v.backgroundColor = backgroundColor;
    v.cullingMask = cullingMask;
    v.depth = depth;
    return v;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The inverse leaves things in front of the camera at positive z; the scale by -1 then moves
    // them to negative z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(ToView().cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    float a = aspect();
    // Keeps the depth range from collapsing: near is at least 0.001 and far at least 0.001 beyond
    // it, so near 0.3 with far 0.1 gives far 0.301.
    float n = std::max(nearClipPlane, 1e-3f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n,
                          f);
    return glm::perspective(glm::radians(glm::clamp(fieldOfView, 1e-2f, 179.0f)), a, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is the distance in front of the camera, so a point level with the camera
    // would divide by zero.
    if (std::fabs(clip.w) < 1e-12f) clip.w = 1e-12f;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    float sw = static_cast<float>(RenderSystem::Get().GetWidth()),
          sh = static_cast<float>(RenderSystem::Get().GetHeight());
    // With rect (0.5, 0, 0.5, 1) on a 1920-pixel-wide screen, viewport x 0.5 becomes (0.5 + 0.25)
    // * 1920 = 1440.
    return {(rect.x + v.x * rect.z) * sw, (rect.y + v.y * rect.w) * sh, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    Ray ray = ViewportPointToRay(glm::vec2(viewport));
    glm::vec3 forward = transform()->forward();
    float along = glm::dot(ray.direction, forward);
    if (orthographic || std::fabs(along) < 1e-6f) return ray.origin + forward * viewport.z;
    // viewport.z is measured along forward, not along the slanted ray, so it is divided by the
    // cosine between them: at 60 degrees off axis, depth 10 lies 20 along the ray.
    return ray.GetPoint(viewport.z / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    float sw = static_cast<float>(RenderSystem::Get().GetWidth()),
          sh = static_cast<float>(RenderSystem::Get().GetHeight());
    // Undoes the mapping in WorldToScreenPoint; z is a distance and passes through unchanged.
    glm::vec3 viewport((screen.x / sw - rect.x) / rect.z, (screen.y / sh - rect.y) / rect.w, screen.z);
    return ViewportToWorldPoint(viewport);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    glm::mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // The same picture position is unprojected at NDC depths -1 and 1, and the line between the
    // two results gives the direction. Each needs its own divide by w.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
    Ray r;
    r.direction = glm::normalize(b - a);
    // The ray starts at the camera for a perspective camera, on the near plane for orthographic.
    r.origin = orthographic ? a : transform()->position();
    return r;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    float sw = static_cast<float>(RenderSystem::Get().GetWidth()),
          sh = static_cast<float>(RenderSystem::Get().GetHeight());
    return ViewportPointToRay({(screen.x / sw - rect.x) / rect.z, (screen.y / sh - rect.y) / rect.w});
}

}  // namespace engine
