// Mesh programs compiled per feature set. A CPU rasteriser runs every branch a shader holds for
// every pixel, and a shader that may discard loses the depth test before shading; so each
// material gets a program holding only what it uses (its mapping, second texture, cut-out,
// highlight, reflection, whether it is shadowed, whether its mesh's flat triangles let the
// vertices light it) under the frame's lights and fog. The few sets a
// stage uses are compiled the first time they are drawn and kept.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

std::string ProgramDefines(std::uint32_t features) {
    namespace F = ProgramFeature;
    std::string defines;
    auto flag = [&](std::uint32_t bit, const char* name) {
        if (features & bit) defines += std::string("#define ") + name + "\n";
    };
    flag(F::boxMapping, "RW_BOX_MAPPING");
    if (features & (F::triplanar | F::rings)) defines += "#define RW_OBJECT_MAPPING\n";
    flag(F::triplanar, "RW_TRIPLANAR");
    flag(F::rings, "RW_RINGS");
    flag(F::secondTexture, "RW_SECOND_TEXTURE");
    flag(F::cutout, "RW_CUTOUT");
    flag(F::shadows, "RW_SHADOWS");
    flag(F::specular, "RW_SPECULAR");
    flag(F::reflection, "RW_REFLECTION");
    flag(F::vertexLighting, "RW_VERTEX_LIGHTING");
    int taps = features & F::fourShadowTaps ? 4 : features & F::oneShadowTap ? 1 : 2;
    defines += "#define RW_SHADOW_TAPS " + std::to_string(taps) + "\n";
    defines += "#define RW_DIR_LIGHTS " + std::to_string((features >> F::dirLightsShift) & 3u) + "\n";
    defines += "#define RW_POINT_LIGHTS " + std::to_string((features >> F::pointLightsShift) & 7u) + "\n";
    defines += "#define RW_FOG_MODE " + std::to_string((features >> F::fogModeShift) & 3u) + "\n";
    return defines;
}

std::uint32_t GlRenderDevice::FrameFeatures(const FrameDescription& frame) const {
    namespace F = ProgramFeature;
    const RenderEnvironment& env = frame.environment;
    auto fogMode = static_cast<std::uint32_t>(env.fog ? std::clamp(static_cast<int>(env.fogMode), 0, 3) : 0);
    std::uint32_t features = (static_cast<std::uint32_t>(_dirCount) << F::dirLightsShift) |
                             (static_cast<std::uint32_t>(_pointCount) << F::pointLightsShift) |
                             (fogMode << F::fogModeShift);
    int taps = QualitySettings::Current().shadowTaps;
    if (taps > 2) features |= F::fourShadowTaps;
    if (taps < 2) features |= F::oneShadowTap;
    return features;
}

const Program& GlRenderDevice::MeshProgramFor(const DrawItem& item) {
    namespace F = ProgramFeature;
    const Material& m = *item.material;
    const auto& id = Material::Id();
    bool lit = m.GetShader() == ShaderKind::Standard;
    int mapping = glm::clamp(static_cast<int>(m.GetFloat(id.mapping) + 0.5f), 0, lit ? 3 : 1);
    std::uint32_t features = mapping == 1   ? F::boxMapping
                             : mapping == 2 ? F::triplanar
                             : mapping == 3 ? F::rings
                                            : 0;
    if (lit) {
        // Lights and the shadow filter matter to lit programs only.
        features |= _frameFeatures;
        if (m.GetTexture(id.secondTex)) features |= F::secondTexture;
        if (m.GetFloat(id.cutoff) > 0.0f) features |= F::cutout;
        if (_shadowReady && item.receiveShadows) features |= F::shadows;
        // Without a mesh (a program made ahead of drawing) the pixels light themselves.
        const GpuMesh* mesh = item.mesh ? MeshFor(item.mesh) : nullptr;
        if (mesh && mesh->flatFaces && !Mirrors(item.localToWorld)) features |= F::vertexLighting;
        float gloss = glm::clamp(m.GetFloat(id.glossiness), 0.0f, 1.0f);
        // The highlight at its peak, as the shader makes it: below a step of 8-bit colour it
        // changes a pixel by one step at most, at one spot (the slightly glossy floors), and costs a
        // power per light on every pixel.
        float specScale = Highlight(gloss).y;
        float metallic = glm::clamp(m.GetFloat(id.metallic), 0.0f, 1.0f);
        float peak = specScale * glm::mix(0.04f, 1.0f, metallic) * _brightestLight;
        if (gloss > 0.0f && peak >= 1.0f / 255.0f) features |= F::specular;
        if (gloss > 0.25f) features |= F::reflection;
    } else {
        features |= F::unlit | (_frameFeatures & (3u << F::fogModeShift));
        // Unlit items drop their clear pixels; one that has none needs no discard.
        const Texture2D* texture =
            item.mainTextureOverride ? item.mainTextureOverride : m.GetTexture(id.mainTex).get();
        TextureFor(texture);
        Color color = m.GetColor(id.color) * m.GetColor(id.tintColor);
        bool opaque = m.GetShader() == ShaderKind::Unlit && m.GetRenderQueue() < RenderQueue::Transparent &&
                      m.GetFloat(id.cutoff) <= 0.0f && color.a >= 1.0f && item.tint.a >= 1.0f &&
                      IsOpaque(texture);
        if (!opaque) features |= F::cutout;
    }
    auto it = _meshPrograms.find(features);
    if (it != _meshPrograms.end()) return it->second;
    std::string defines = ProgramDefines(features);
    Program p = Link(GlShaders::meshVertex, lit ? GlShaders::standardFragment : GlShaders::unlitFragment,
                     lit ? "Standard" : "Unlit", defines.c_str());
    p.lit = lit;
    return _meshPrograms.emplace(features, p).first->second;
}

}  // namespace gldevice
}  // namespace engine
