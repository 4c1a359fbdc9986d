// Making a scene ready before it is first seen. While a frame shows none of its scene (a stage
// loading behind its cover, its camera still away), the back end makes the scene's GPU copies
// (meshes; textures with their mip levels) and links the programs its materials need under the
// frame's lights, a few milliseconds a frame, once the frame's own drawing is in the rasteriser's
// hands: that work then runs beside the drawing of the loading frames instead of in the frame
// that first shows the stage.
#include <chrono>

#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

namespace {
constexpr auto kPrepareBudget = std::chrono::milliseconds(5);
}

void GlRenderDevice::PrepareUnseen(const FrameDescription& frame) {
    // The device's first picture goes out first; and a frame that shows its scene needs nothing.
    if (_framesRendered++ == 0 || _stats.visibleItems > 0 || frame.draws.empty()) return;
    // Only what some camera of the frame would draw: an item on a layer no camera shows needs
    // nothing made.
    std::uint32_t shown = 0;
    for (const CameraView& camera : frame.cameras) shown |= camera.cullingMask;
    if (shown == 0) return;
    glFlush();  // the rasteriser's threads start on this frame while this thread prepares
    glActiveTexture(GL_TEXTURE0);
    const auto& id = Material::Id();
    auto start = std::chrono::steady_clock::now();
    for (const DrawItem& item : frame.draws) {
        if (!item.mesh || !item.material || !(shown & (1u << (item.layer & 31u)))) continue;
        ShaderKind kind = item.material->GetShader();
        if (kind == ShaderKind::Sky || kind == ShaderKind::Line) continue;
        MeshFor(item.mesh);
        TextureFor(item.mainTextureOverride ? item.mainTextureOverride
                                            : item.material->GetTexture(id.mainTex).get());
        if (const TexturePtr& second = item.material->GetTexture(id.secondTex)) TextureFor(second.get());
        MeshProgramFor(item);
        if (std::chrono::steady_clock::now() - start > kPrepareBudget) break;
    }
    // Linking and uploading bound other programs and textures.
    glUseProgram(0);
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
    _boundOverride = nullptr;
}

}  // namespace gldevice
}  // namespace engine
