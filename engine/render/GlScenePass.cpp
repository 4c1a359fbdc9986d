// One camera's scene pass: collecting the visible items, then opaque, lines, sky and transparent.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

void GlRenderDevice::Collect(const FrameDescription& frame, const CameraView& camera, const PassState& pass) {
    _opaque.clear();
    _transparent.clear();
    float drawDistance = QualitySettings::Current().drawDistance;
    for (std::uint32_t i = 0; i < frame.draws.size(); ++i) {
        const DrawItem& item = frame.draws[i];
        if (!item.mesh || !item.material) continue;
        if (!(camera.cullingMask & (1u << (item.layer & 31u)))) continue;
        ShaderKind kind = item.material->GetShader();
        if (kind == ShaderKind::Sky || kind == ShaderKind::Line) continue;
        glm::vec3 bc, be;
        WorldBox(*item.mesh, item.localToWorld, bc, be);
        float dist = glm::distance(bc, pass.cameraPosition);
        if (!BoxInFrustum(pass.frustum, bc, be) || dist - glm::length(be) > drawDistance) {
            ++_stats.culledItems;
            continue;
        }
        ++_stats.visibleItems;
        int queue = item.material->GetRenderQueue();
        if (queue >= RenderQueue::Transparent) {
            // Queue, then sorting order (offset to stay unsigned), then distance in the comparison.
            std::uint64_t order =
                static_cast<std::uint64_t>(static_cast<std::int64_t>(item.sortingOrder) + (1ll << 31));
            _transparent.push_back({i, dist, static_cast<std::uint64_t>(queue), order});
        } else {
            std::uint64_t k1 = (static_cast<std::uint64_t>(queue) << 48) |
                               (static_cast<std::uint64_t>(kind) << 40) |
                               (item.material->GetId() & 0xFFFFFFFFFFull);
            std::uint64_t k2 =
                ((item.mainTextureOverride ? item.mainTextureOverride->GetResourceId() : 0) << 33) |
                ((item.mesh->GetResourceId() & 0xFFFFFFFFull) << 1) | (item.receiveShadows ? 1 : 0);
            _opaque.push_back({i, dist, k1, k2});
        }
    }
    std::sort(_opaque.begin(), _opaque.end(), [](const Visible& a, const Visible& b) {
        if (a.key1 != b.key1) return a.key1 < b.key1;
        if (a.key2 != b.key2) return a.key2 < b.key2;
        return a.index < b.index;
    });
    OrderRunsFrontToBack();
    std::sort(_transparent.begin(), _transparent.end(), [](const Visible& a, const Visible& b) {
        if (a.key1 != b.key1) return a.key1 < b.key1;
        if (a.key2 != b.key2) return a.key2 < b.key2;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
}

// Runs of opaque items that share a batch key stay together (one draw call each), and the runs of a
// queue are drawn nearest first: the depth test then turns away the pixels of what lies behind
// before they are shaded, which on a CPU rasteriser is most of what a hidden pixel costs.
void GlRenderDevice::OrderRunsFrontToBack() {
    _runs.clear();
    for (std::uint32_t i = 0; i < _opaque.size(); ++i) {
        const Visible& v = _opaque[i];
        if (i > 0 && v.key1 == _opaque[i - 1].key1 && v.key2 == _opaque[i - 1].key2) {
            _runs.back().end = i + 1;
            _runs.back().nearest = std::min(_runs.back().nearest, v.distance);
        } else {
            _runs.push_back({i, i + 1, v.distance});
        }
    }
    if (_runs.size() < 2) return;
    // The queue sits in the top bits of the first key; the first index makes the order total.
    std::sort(_runs.begin(), _runs.end(), [&](const OpaqueRun& a, const OpaqueRun& b) {
        std::uint64_t qa = _opaque[a.begin].key1 >> 48, qb = _opaque[b.begin].key1 >> 48;
        if (qa != qb) return qa < qb;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.begin < b.begin;
    });
    _orderScratch.clear();
    for (const OpaqueRun& r : _runs)
        _orderScratch.insert(_orderScratch.end(), _opaque.begin() + r.begin, _opaque.begin() + r.end);
    _opaque.swap(_orderScratch);
}

void GlRenderDevice::DrawCamera(const FrameDescription& frame, const CameraView& camera) {
    int x = static_cast<int>(std::lround(camera.rect.x * _width));
    int y = static_cast<int>(std::lround(camera.rect.y * _height));
    int w = static_cast<int>(std::lround(camera.rect.width * _width));
    int h = static_cast<int>(std::lround(camera.rect.height * _height));
    x = std::clamp(x, 0, _width);
    y = std::clamp(y, 0, _height);
    w = std::clamp(w, 0, _width - x);
    h = std::clamp(h, 0, _height - y);
    if (w <= 0 || h <= 0) return;
    float aspect = static_cast<float>(w) / static_cast<float>(h);

    PassState pass;
    // Mirror Z: the camera looks along its local +Z (the scene's forward), GL looks along −Z.
    pass.view =
        glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camera.cameraToWorld);
    float nearClip = std::max(camera.nearClipPlane, 1e-3f);
    float farClip = std::max(camera.farClipPlane, nearClip + 1e-3f);
    pass.projection = camera.orthographic
                          ? glm::ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                                       -camera.orthographicSize, camera.orthographicSize, nearClip, farClip)
                          : glm::perspective(glm::radians(glm::clamp(camera.fieldOfView, 1e-2f, 179.0f)),
                                             aspect, nearClip, farClip);
    pass.viewProj = pass.projection * pass.view;
    pass.cameraPosition = glm::vec3(camera.cameraToWorld[3]);
    pass.frustum = FrustumOf(pass.viewProj);
    _pass = &pass;
    ++_passSerial;
    _boundProgram = nullptr;
    _boundMaterial = nullptr;

    Collect(frame, camera, pass);
    BuildBatches(frame, _opaque, true);
    std::size_t opaqueBatches = _batches.size();
    // Transparent batches follow in the same instance buffer; only neighbours in depth order merge.
    std::vector<Batch>& batches = _batches;
    for (const Visible& v : _transparent) {
        const DrawItem& item = frame.draws[v.index];
        bool same = batches.size() > opaqueBatches && frame.draws[batches.back().item].mesh == item.mesh &&
                    frame.draws[batches.back().item].material == item.material &&
                    frame.draws[batches.back().item].mainTextureOverride == item.mainTextureOverride;
        if (same)
            ++batches.back().count;
        else
            batches.push_back({v.index, static_cast<std::uint32_t>(_instances.size()), 1});
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.localToWorld)));
        _instances.push_back({item.localToWorld, glm::vec4(normal[0], 0.0f), glm::vec4(normal[1], 0.0f),
                              glm::vec4(normal[2], 0.0f), item.tint});
    }
    UploadInstances();

    GLuint target = _samples > 0 ? _msFbo : _fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky is drawn at the far plane wherever nothing opaque is nearer, so every pixel of
            // the viewport is written before anything blends over it: clearing the colour first
            // would only fill the whole picture once more (on a CPU rasteriser, about a twentieth of
            // a frame).
            if (frame.environment.skybox) {
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);

    for (std::size_t i = 0; i < opaqueBatches; ++i) DrawBatch(frame, batches[i]);
    DrawLines(frame, camera, pass);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(frame, camera, pass);
    if (batches.size() > opaqueBatches) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = opaqueBatches; i < batches.size(); ++i) DrawBatch(frame, batches[i]);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    _pass = nullptr;
}

}  // namespace gldevice
}  // namespace engine
