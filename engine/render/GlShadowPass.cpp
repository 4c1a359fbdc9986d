// The shadow pass: the main light's shadow map, fitted to what the camera sees.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

void GlRenderDevice::EnsureShadowMap(int size) {
    if (size == _shadowSize && _shadowTexture) return;
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    if (!_shadowFbo) glGenFramebuffers(1, &_shadowFbo);
    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    // 16 bits of depth: the map spans the view's shadow distance, so a step is well under the
    // normal offset the lookups use, and the map takes half the memory of 24 (stored in 32) bits.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map reads as the far plane: lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    _shadowSize = size;
}

// How far along the camera's centre line the first shadow receiver is (its box), or 0 when none is
// within `limit`.
float GlRenderDevice::FocusDistance(const FrameDescription& frame, const CameraView& camera,
                                    const glm::vec3& origin, const glm::vec3& direction, float limit) const {
    float nearest = limit;
    bool found = false;
    glm::vec3 inverse = 1.0f / glm::vec3(std::fabs(direction.x) > 1e-6f ? direction.x : 1e-6f,
                                         std::fabs(direction.y) > 1e-6f ? direction.y : 1e-6f,
                                         std::fabs(direction.z) > 1e-6f ? direction.z : 1e-6f);
    for (const DrawItem& item : frame.draws) {
        if (!item.receiveShadows || !item.mesh || !item.material) continue;
        if (item.material->GetShader() != ShaderKind::Standard) continue;
        if (item.material->GetRenderQueue() >= RenderQueue::Transparent) continue;
        if (!(camera.cullingMask & (1u << (item.layer & 31u)))) continue;
        glm::vec3 bc, be;
        WorldBox(*item.mesh, item.localToWorld, bc, be);
        glm::vec3 t0 = (bc - be - origin) * inverse, t1 = (bc + be - origin) * inverse;
        glm::vec3 tmin = glm::min(t0, t1), tmax = glm::max(t0, t1);
        float enter = std::max(std::max(tmin.x, tmin.y), tmin.z),
              leave = std::min(std::min(tmax.x, tmax.y), tmax.z);
        if (leave < std::max(enter, 0.0f) || enter >= nearest) continue;
        if (enter < camera.nearClipPlane) continue;  // the camera inside a box: no use as a focus
        nearest = enter;
        found = true;
    }
    return found ? nearest : 0.0f;
}

void GlRenderDevice::DrawShadowCasters(const FrameDescription& frame, const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Single-sided floors and quads cast from both sides. A closed mesh casts from the faces turned
    // to the light alone: they are nearer the light than the ones turned away, and the map fills half
    // the texels. The light's view does not mirror, so outward faces turn counter-clockwise there.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    _shadow.Use();
    glUniformMatrix4fv(_shadow[uViewProj], 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const Batch& b : _batches) {
        const GpuMesh* mesh = MeshFor(frame.draws[b.item].mesh);
        if (!mesh) continue;
        DrawInstances(*mesh, b, b.cullBack);
        ++_stats.shadowDrawCalls;
    }
    glFrontFace(GL_CW);  // the cameras' views mirror Z (see Init)
    glDisable(GL_POLYGON_OFFSET_FILL);
    _shadowDrawnViewProj = lightViewProj;
    _shadowDrawnSize = _shadowSize;
    _shadowDrawnMeshUploads = _meshUploads;
    _shadowDrawnBatches.clear();
    for (const Batch& b : _batches)
        _shadowDrawnBatches.push_back({frame.draws[b.item].mesh, b.count, b.cullBack});
}

bool GlRenderDevice::DrawShadowMap(const FrameDescription& frame, const CameraView& camera, float aspect) {
    const QualityLevelSettings& q = QualitySettings::Current();
    if (!_mainLight || _mainLight->shadows == LightShadows::None || !q.shadows) return false;
    EnsureShadowMap(q.shadowResolution);
    glm::vec3 camPos(camera.cameraToWorld[3]);
    glm::vec3 forward = glm::normalize(glm::vec3(camera.cameraToWorld[2]));
    float distance = std::min(q.shadowDistance, camera.farClipPlane);
    // The bounding sphere of the view frustum cut at the shadow distance.
    float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float hf = distance * tanHalf, wf = hf * aspect;
    float z = (distance * distance + hf * hf + wf * wf) / (2.0f * distance);
    float radius = z;
    if (z > distance) {
        z = distance;
        radius = std::sqrt(hf * hf + wf * wf);
    }
    if (camera.orthographic) {
        z = distance * 0.5f;
        radius =
            std::sqrt(z * z + camera.orthographicSize * camera.orthographicSize * (1.0f + aspect * aspect));
    }
    glm::vec3 dir = glm::normalize(_mainLight->direction);
    glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(camPos + forward * z, 1.0f));
    const float sphereRadius = radius;
    // A perspective camera usually looks at something (the followed ball on its floor): fit the map
    // to what it sees around that, not to the whole frustum, so the texels land where the player
    // looks. The ground it sees is the level of the first receiver on its centre line; the corner
    // rays meet that level (or end at the shadow distance), and a band above and below it holds the
    // rails and the ball.
    if (!camera.orthographic) {
        float focus = FocusDistance(frame, camera, camPos, forward, distance);
        if (focus > 0.0f) {
            glm::vec3 right = glm::normalize(glm::vec3(camera.cameraToWorld[0]));
            glm::vec3 camUp = glm::normalize(glm::vec3(camera.cameraToWorld[1]));
            float level = camPos.y + forward.y * focus;
            glm::vec2 lo(1e30f), hi(-1e30f);
            auto add = [&](const glm::vec3& p) {
                glm::vec3 l = glm::vec3(lightView * glm::vec4(p, 1.0f));
                lo = glm::min(lo, glm::vec2(l));
                hi = glm::max(hi, glm::vec2(l));
            };
            const float band = 2.5f;
            for (int i = 0; i < 4; ++i) {
                glm::vec3 ray = glm::normalize(forward + right * (i & 1 ? wf : -wf) / distance +
                                               camUp * (i & 2 ? hf : -hf) / distance);
                float t = distance;
                if (ray.y < -1e-4f) t = std::min(t, (level - camPos.y) / ray.y);
                t = std::max(t, camera.nearClipPlane);
                glm::vec3 p = camPos + ray * t;
                add(p + glm::vec3(0.0f, band, 0.0f));
                add(p - glm::vec3(0.0f, band, 0.0f));
            }
            // Sizes in whole units: a camera that only moves keeps its texel size, so edges hold still.
            float fitted = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f + 1.0f);
            if (fitted < radius) {
                radius = fitted;
                c.x = (lo.x + hi.x) * 0.5f;
                c.y = (lo.y + hi.y) * 0.5f;
            }
        }
    }
    // Snap the centre to whole texels so the shadow edges do not crawl as the camera moves.
    float texel = 2.0f * radius / static_cast<float>(_shadowSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float behind = 60.0f;  // casters between the light and the view still cast
    glm::mat4 lightProj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                     -c.z - sphereRadius - behind, -c.z + sphereRadius);
    glm::mat4 lightViewProj = lightProj * lightView;
    Frustum frustum = FrustumOf(lightViewProj);

    _opaque.clear();
    for (std::uint32_t i = 0; i < frame.draws.size(); ++i) {
        const DrawItem& item = frame.draws[i];
        if (!item.castShadows || !item.mesh || !item.material) continue;
        ShaderKind kind = item.material->GetShader();
        if (kind != ShaderKind::Standard && kind != ShaderKind::Unlit) continue;
        if (item.material->GetRenderQueue() >= RenderQueue::Transparent) continue;
        if (!(_mainLight->cullingMask & (1u << (item.layer & 31u)))) continue;
        if (!(camera.cullingMask & (1u << (item.layer & 31u)))) continue;
        glm::vec3 bc, be;
        WorldBox(*item.mesh, item.localToWorld, bc, be);
        if (!BoxInFrustum(frustum, bc, be)) continue;
        _opaque.push_back({i, 0.0f, reinterpret_cast<std::uintptr_t>(item.mesh), 0});
    }
    std::sort(_opaque.begin(), _opaque.end(),
              [](const Visible& a, const Visible& b) { return a.key1 < b.key1; });
    // Shadow batches only need the same mesh.
    _instances.clear();
    _batches.clear();
    for (const Visible& v : _opaque) {
        const DrawItem& item = frame.draws[v.index];
        if (!_batches.empty() && frame.draws[_batches.back().item].mesh == item.mesh) {
            ++_batches.back().count;
        } else {
            const GpuMesh* mesh = MeshFor(item.mesh);
            _batches.push_back(
                {v.index, static_cast<std::uint32_t>(_instances.size()), 1, mesh && mesh->closed});
        }
        if (Mirrors(item.localToWorld)) _batches.back().cullBack = false;
        _instances.push_back({item.localToWorld, {}, {}, {}, {}});
    }
    // A map drawn from the same casters, meshes and light view is already what this frame would draw
    // (a still scene: a pause, a menu over the stage, a ball at rest).
    bool instancesChanged = UploadInstances();
    bool sameCasters = !instancesChanged && _meshUploads == _shadowDrawnMeshUploads &&
                       lightViewProj == _shadowDrawnViewProj && _shadowSize == _shadowDrawnSize &&
                       _batches.size() == _shadowDrawnBatches.size();
    for (std::size_t i = 0; sameCasters && i < _batches.size(); ++i) {
        const ShadowBatch& drawn = _shadowDrawnBatches[i];
        const Batch& b = _batches[i];
        sameCasters =
            drawn.mesh == frame.draws[b.item].mesh && drawn.count == b.count && drawn.cullBack == b.cullBack;
    }
    if (!sameCasters) DrawShadowCasters(frame, lightViewProj);
    const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    _shadowMatrix = bias * lightViewProj;
    float strength = glm::clamp(_mainLight->shadowStrength, 0.0f, 1.0f);
    float filter = _mainLight->shadows == LightShadows::Soft ? 1.25f / _shadowSize : 0.35f / _shadowSize;
    _shadowParams = glm::vec4(strength, filter, texel * 1.2f, distance);
    _shadowCenter = camPos;
    return true;
}

}  // namespace gldevice
}  // namespace engine
