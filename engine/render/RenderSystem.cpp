// Gathering the scene into the frame description and driving the back end.
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

RenderSystem& RenderSystem::Get() {
    // Never destroyed: a GL context torn down during static destruction may outlive its driver.
    // Shutdown() is the orderly end.
    static auto* system = new RenderSystem();
    return *system;
}

RenderSystem::RenderSystem() : _device(CreateNullRenderDevice(1280, 720)) {}

namespace {
// A drawing back end allocates large blocks (the driver's textures and buffers, pixels decoded
// and let go of once uploaded), many of them freed while a stage loads. glibc gives each large
// block its own mapping, returned at once when freed, but after the first such free it raises
// that threshold to the freed block's size, and the later blocks stay in the heap, where freed
// memory is kept: a fixed threshold keeps them apart (some 3 MiB less at the peak in play).
void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
}  // namespace

bool RenderSystem::Init(const RenderOptions& options) {
    // A back end that draws will need the deferred textures: they start being made now, on the
    // workers, while this thread opens the window and its GL context (a tenth of a second or
    // more), so that the first frame does not wait for the sky's clouds.
    if (options.backend != RenderBackend::Null) {
        Texture2D::SetMakeAhead(true);
        KeepLargeBlocksApart();
    }
    auto device = CreateRenderDevice(options);
    if (!device) {
        Texture2D::SetMakeAhead(false);
        return false;
    }
    _device = std::move(device);
    Texture2D::SetMakeAhead(true);
    if (!RenderSettings::skybox) RenderSettings::skybox = RenderAssets::FindMaterial("Default-Skybox");
    return true;
}

void RenderSystem::Shutdown() {
    Texture2D::SetMakeAhead(false);
    _frame.Clear();
    _device = CreateNullRenderDevice(_device->GetWidth(), _device->GetHeight());
}

bool RenderSystem::SetResolution(int width, int height, bool fullscreen, int refreshRate) {
    if (width <= 0 || height <= 0) return false;
    return _device->SetResolution(width, height, fullscreen, refreshRate);
}

bool RenderSystem::SetQualityLevel(int level) {
    return QualitySettings::SetQualityLevel(level);
}
int RenderSystem::GetQualityLevel() const {
    return QualitySettings::GetQualityLevel();
}

void RenderSystem::Gather(FrameDescription& frame) {
    frame.Clear();
    RenderSettings::Fill(frame.environment);
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) frame.cameras.push_back(c->ToView());
    for (Light* l : Light::All())
        if (l->isActiveAndEnabled()) frame.lights.push_back(l->ToItem());
    const MaterialPtr& fallback = RenderAssets::FindMaterial("Default-Material");
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->isActiveAndEnabled()) continue;
        Mesh* mesh = r->GetMesh();
        if (!mesh) continue;
        DrawItem item;
        item.mesh = mesh;
        const MaterialPtr& m = r->sharedMaterial();
        item.material = m ? m.get() : fallback.get();
        item.localToWorld = r->transform()->localToWorldMatrix();
        item.layer = static_cast<std::uint32_t>(r->gameObject()->layer());
        item.castShadows = r->castShadows;
        item.receiveShadows = r->receiveShadows;
        frame.draws.push_back(item);
    }
    const MeshPtr& quad = MeshPrimitives::GetShared(PrimitiveType::Quad);
    const MaterialPtr& spriteDefault = RenderAssets::FindMaterial("Sprites-Default");
    for (SpriteRenderer* s : SpriteRenderer::All()) {
        if (!s->isActiveAndEnabled() || !s->sprite) continue;
        glm::vec2 size = s->GetWorldSize();
        DrawItem item;
        item.mesh = quad.get();
        const MaterialPtr& m = s->sharedMaterial();
        item.material = m ? m.get() : spriteDefault.get();
        item.localToWorld =
            glm::scale(s->transform()->localToWorldMatrix(),
                       glm::vec3(s->flipX ? -size.x : size.x, s->flipY ? -size.y : size.y, 1.0f));
        item.layer = static_cast<std::uint32_t>(s->gameObject()->layer());
        item.castShadows = false;
        item.receiveShadows = false;
        item.tint = s->color;
        item.mainTextureOverride = s->sprite.get();
        item.sortingOrder = s->sortingOrder;
        frame.draws.push_back(item);
    }
    for (LineRenderer* l : LineRenderer::All()) {
        if (!l->isActiveAndEnabled() || l->positionCount() < 2) continue;
        l->points->SetLoop(l->loop);
        LineItem item;
        item.strip = l->points.get();
        item.material = l->sharedMaterial().get();
        item.localToWorld = l->useWorldSpace ? glm::mat4(1.0f) : l->transform()->localToWorldMatrix();
        item.startWidth = l->startWidth;
        item.endWidth = l->endWidth;
        item.startColor = l->startColor;
        item.endColor = l->endColor;
        item.layer = static_cast<std::uint32_t>(l->gameObject()->layer());
        frame.lines.push_back(item);
    }
    for (auto& [id, provider] : _overlayProviders) provider(frame.overlay, GetWidth(), GetHeight());
}

int RenderSystem::AddOverlayProvider(OverlayProvider provider) {
    int id = _nextOverlayId++;
    _overlayProviders.emplace_back(id, std::move(provider));
    return id;
}

void RenderSystem::RemoveOverlayProvider(int id) {
    for (auto it = _overlayProviders.begin(); it != _overlayProviders.end(); ++it)
        if (it->first == id) {
            _overlayProviders.erase(it);
            return;
        }
}

void RenderSystem::RenderFrame() {
    Gather(_frame);
    _device->Render(_frame);
    _device->Present();
}

bool RenderSystem::Screenshot(const std::string& path) {
    if (!_device->KeepsLastFrame()) {
        // Drawn straight into the window: the scene as it stands (what was just shown) is drawn
        // once more where it can be read.
        _device->KeepNextFrame();
        Gather(_frame);
        _device->Render(_frame);
    }
    return SaveScreenshot(*_device, path);
}

}  // namespace engine
