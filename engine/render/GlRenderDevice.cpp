// The OpenGL 3.3 back end. Every camera draws into our own off-screen buffers (multisampled when the
// quality level asks for it); a window back end copies the result to the window. A frame: free the
// GPU copies of released resources, draw the main light's shadow map, then per camera in depth
// order: clear, opaque batches front to back, lines, the sky behind everything, transparent items
// back to front. Meshes that share a material and a mesh are drawn as one instanced draw call.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlShaders.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif

namespace engine {

namespace {

enum Uniform {
    uViewProj, uMainST, uSecondST, uMainTex, uSecondTex, uUseSecond, uColor, uEmission, uGloss, uMetallic,
    uCutoff, uCameraPos, uAmbient, uSkyTop, uSkyHorizon, uSkyGround, uDirCount, uDirDirection, uDirColor,
    uPointCount, uPointPosition, uPointColor, uShadowOn, uShadowMap, uShadowMatrix, uShadowParams,
    uShadowCenter, uFogMode, uFogColor, uFogParams, uInverseViewProj, uTop, uHorizon, uGround, uTint,
    uSunDirection, uSunColor, uSunSize, uExposure, uRotation, uHasClouds, uClouds, uCloudColor, uModelView,
    uProjection, uWidths, uStartColor, uEndColor, uShadowTaps, uHillColor, uScreenSize, uPointSpot, uMapping, UniformCount
};
const char* const kUniformNames[UniformCount] = {
    "uViewProj", "uMainST", "uSecondST", "uMainTex", "uSecondTex", "uUseSecond", "uColor", "uEmission",
    "uGloss", "uMetallic", "uCutoff", "uCameraPos", "uAmbient", "uSkyTop", "uSkyHorizon", "uSkyGround",
    "uDirCount", "uDirDirection", "uDirColor", "uPointCount", "uPointPosition", "uPointColor", "uShadowOn",
    "uShadowMap", "uShadowMatrix", "uShadowParams", "uShadowCenter", "uFogMode", "uFogColor", "uFogParams",
    "uInverseViewProj", "uTop", "uHorizon", "uGround", "uTint", "uSunDirection", "uSunColor", "uSunSize",
    "uExposure", "uRotation", "uHasClouds", "uClouds", "uCloudColor", "uModelView", "uProjection", "uWidths",
    "uStartColor", "uEndColor", "uShadowTaps", "uHillColor", "uScreenSize", "uPointSpot", "uMapping"};

struct Program {
    GLuint id = 0;
    std::array<GLint, UniformCount> loc{};
    void Use() const { glUseProgram(id); }
    GLint operator[](Uniform u) const { return loc[u]; }
};

struct InstanceData {
    glm::mat4 model;
    glm::vec4 normal0, normal1, normal2;
    glm::vec4 color;
};
static_assert(sizeof(InstanceData) == 128);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
};
struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    int anisotropy = 0;
};
struct GpuLine {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
};

struct LineVertex {
    glm::vec3 position, previous, next;
    glm::vec2 sideT;
};

struct Visible {
    std::uint32_t index;
    float distance;
    std::uint64_t key1, key2;
};

struct Batch {
    std::uint32_t item;  // first item of the batch (its material and mesh stand for all)
    std::uint32_t firstInstance;
    std::uint32_t count;
};

struct Plane {
    glm::vec3 n;
    float d;
};
using Frustum = std::array<Plane, 6>;

Frustum FrustumOf(const glm::mat4& m) {
    Frustum f;
    glm::vec4 rows[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                         glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    glm::vec4 p[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                      rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(glm::vec3(p[i]));
        f[i] = {glm::vec3(p[i]) / len, p[i].w / len};
    }
    return f;
}

// World-space box of a mesh under a matrix.
void WorldBox(const Mesh& mesh, const glm::mat4& m, glm::vec3& center, glm::vec3& extents) {
    const Bounds& b = mesh.GetBounds();
    center = glm::vec3(m * glm::vec4(b.center, 1.0f));
    glm::mat3 a(m);
    extents = glm::abs(a[0]) * b.extents.x + glm::abs(a[1]) * b.extents.y + glm::abs(a[2]) * b.extents.z;
}

bool BoxInFrustum(const Frustum& f, const glm::vec3& c, const glm::vec3& e) {
    for (const auto& p : f) {
        float r = glm::dot(glm::abs(p.n), e);
        if (glm::dot(p.n, c) + p.d < -r) return false;
    }
    return true;
}

glm::vec3 Rgb(const Color& c) { return glm::vec3(c); }

GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::ErrorF("Render", "Shader '{}' does not compile: {}", name, log);
    }
    return shader;
}

// `defines` go right after each source's first line (its #version).
Program Link(const char* vs, const char* fs, const char* name, const char* defines = "") {
    Program p;
    p.id = glCreateProgram();
    auto withDefines = [&](const char* source) {
        std::string text(source);
        text.insert(text.find('\n') + 1, defines);
        return text;
    };
    std::string vsText = withDefines(vs), fsText = withDefines(fs);
    GLuint v = Compile(GL_VERTEX_SHADER, vsText.c_str(), name), f = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), name);
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        Log::ErrorF("Render", "Program '{}' does not link: {}", name, log);
    }
    for (int i = 0; i < UniformCount; ++i) p.loc[i] = glGetUniformLocation(p.id, kUniformNames[i]);
    glUseProgram(p.id);
    if (p[uMainTex] >= 0) glUniform1i(p[uMainTex], 0);
    if (p[uSecondTex] >= 0) glUniform1i(p[uSecondTex], 1);
    if (p[uShadowMap] >= 0) glUniform1i(p[uShadowMap], 2);
    if (p[uClouds] >= 0) glUniform1i(p[uClouds], 0);
    return p;
}

// Everything about one camera's pass that the programs need.
struct PassState {
    glm::mat4 view, projection, viewProj;
    glm::vec3 cameraPosition;
    Frustum frustum;
};

class GlRenderDevice final : public RenderDevice {
public:
    GlRenderDevice(std::unique_ptr<GlContext> context, RenderBackend backend, int width, int height)
        : _context(std::move(context)), _backend(backend) {
        _context->GetDrawableSize(width, height);
        _width = std::max(width, 1);
        _height = std::max(height, 1);
        Init();
    }
    ~GlRenderDevice() override {
        _context->MakeCurrent();
        Shutdown();
    }

    RenderBackend GetBackend() const override { return _backend; }
    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }
    const RenderStats& GetStats() const override { return _stats; }
    SDL_Window* GetWindow() const override { return _context->GetWindow(); }
    std::vector<Resolution> GetDisplayResolutions() const override { return _context->GetDisplayResolutions(); }
    bool SetResolution(int width, int height, bool fullscreen, int refreshRate) override {
        if (_context->GetWindow()) return _context->SetResolution(width, height, fullscreen, refreshRate);
        Resize(width, height);
        return true;
    }

    void Resize(int width, int height) override {
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (width == _width && height == _height) return;
        _context->MakeCurrent();
        _width = width;
        _height = height;
        CreateTargets();
    }

    void Render(const FrameDescription& frame) override;
    void Present() override;
    void Finish() override {
        _context->MakeCurrent();
        glFinish();
    }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

private:
    void Init();
    void Shutdown();
    void CreateTargets();
    void DestroyTargets();
    void EnsureShadowMap(int size);
    void FreeReleased();

    const GpuMesh* MeshFor(const Mesh* mesh);
    GLuint TextureFor(const Texture2D* texture);
    const GpuLine* LineFor(const LineStrip* strip);

    void ChooseLights(const FrameDescription& frame);
    bool DrawShadowMap(const FrameDescription& frame, const CameraView& camera, float aspect);
    float FocusDistance(const FrameDescription& frame, const CameraView& camera, const glm::vec3& origin,
                        const glm::vec3& direction, float limit) const;
    void DrawCamera(const FrameDescription& frame, const CameraView& camera);
    void Collect(const FrameDescription& frame, const CameraView& camera, const PassState& pass);
    void BuildBatches(const FrameDescription& frame, const std::vector<Visible>& list, bool merge);
    void UploadInstances();
    void DrawBatch(const FrameDescription& frame, const Batch& batch);
    void SetupInstanceAttributes(std::uint32_t firstInstance);
    void PrepareProgram(const Program& p, const FrameDescription& frame, const PassState& pass);
    void BindMaterial(const Program& p, const Material& m, const Texture2D* overrideTexture, bool receiveShadows);
    void DrawSky(const FrameDescription& frame, const CameraView& camera, const PassState& pass);
    void DrawLines(const FrameDescription& frame, const CameraView& camera, const PassState& pass);
    void DrawOverlay(const FrameDescription& frame);
    void SkyColors(const FrameDescription& frame, glm::vec3& top, glm::vec3& horizon, glm::vec3& ground) const;

    std::unique_ptr<GlContext> _context;
    RenderBackend _backend;
    int _width = 1, _height = 1;
    RenderStats _stats;

    GLuint _fbo = 0, _color = 0, _depth = 0;
    GLuint _msFbo = 0, _msColor = 0, _msDepth = 0;
    int _samples = 0;
    int _maxSamples = 0;
    GLuint _shadowFbo = 0, _shadowTexture = 0;
    int _shadowSize = 0;
    float _maxAnisotropy = 1.0f;

    // _standardObject is the standard program with object-space texturing (triplanar, rings): only
    // the few materials that ask for it pay for its extra interpolated values.
    Program _standard, _standardObject, _unlit, _sky, _line, _shadow, _overlay;
    struct OverlayVertex {
        glm::vec2 position, uv;
        glm::vec4 color;
    };
    struct OverlayBatch {
        std::uint32_t quad;  // first quad (its texture and clip stand for the batch)
        std::uint32_t first, count;  // vertices
    };
    GLuint _overlayVao = 0, _overlayVbo = 0;
    std::size_t _overlayCapacity = 0;
    std::vector<OverlayVertex> _overlayVertices, _overlaySent;
    std::vector<OverlayBatch> _overlayBatches;
    GLuint _emptyVao = 0;
    // One instance buffer per pass of the frame (shadow map, each camera), holding what was last
    // sent, so that a pass whose instances did not change sends nothing.
    struct InstanceSlot {
        GLuint vbo = 0;
        std::size_t capacity = 0;
        std::vector<InstanceData> sent;
    };
    std::vector<InstanceSlot> _instanceSlots;
    std::size_t _nextSlot = 0;
    GLuint _instanceVbo = 0;  // the buffer of the pass being drawn

    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    std::unordered_map<std::uint64_t, GpuLine> _lines;
    std::vector<RenderResource::Released> _released;
    std::vector<LineVertex> _lineScratch;
    std::vector<std::uint32_t> _indexScratch;
    std::vector<float> _meshScratch;

    std::vector<std::uint32_t> _cameraOrder;
    std::vector<Visible> _opaque, _transparent;
    std::vector<InstanceData> _instances;
    std::vector<Batch> _batches;

    // Lights of the frame, main (shadowed) directional light first.
    int _dirCount = 0, _pointCount = 0;
    glm::vec3 _dirDirection[2], _dirColor[2];
    glm::vec4 _pointPosition[4];
    glm::vec3 _pointColor[4];
    float _pointScore[4] = {};
    glm::vec4 _pointSpot[4];
    glm::vec3 _viewer{0.0f};
    const LightItem* _mainLight = nullptr;
    bool _shadowReady = false;
    glm::mat4 _shadowMatrix{1.0f};
    glm::vec4 _shadowParams{0.0f};
    glm::vec3 _shadowCenter{0.0f};
    // Programs whose per-pass uniforms are already set for the current pass.
    std::uint32_t _passSerial = 0;
    std::array<std::uint32_t, 4> _preparedSerial{};
    const Material* _boundMaterial = nullptr;
    std::uint32_t _boundMaterialVersion = 0;
    const Texture2D* _boundOverride = nullptr;
    const Program* _boundProgram = nullptr;
    const PassState* _pass = nullptr;
    bool _reportedError = false;
};

void GlRenderDevice::Init() {
    RenderResource::AddReleaseList(&_released);
    _standard = Link(GlShaders::meshVertex, GlShaders::standardFragment, "Standard");
    _standardObject = Link(GlShaders::meshVertex, GlShaders::standardFragment, "StandardObject", "#define RW_OBJECT_MAPPING\n");
    _unlit = Link(GlShaders::meshVertex, GlShaders::unlitFragment, "Unlit");
    _sky = Link(GlShaders::skyVertex, GlShaders::skyFragment, "Sky");
    _line = Link(GlShaders::lineVertex, GlShaders::lineFragment, "Line");
    _shadow = Link(GlShaders::shadowVertex, GlShaders::shadowFragment, "Shadow");
    _overlay = Link(GlShaders::overlayVertex, GlShaders::overlayFragment, "Overlay");
    glGenVertexArrays(1, &_overlayVao);
    glGenBuffers(1, &_overlayVbo);
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    glGenVertexArrays(1, &_emptyVao);
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0 ||
            std::strcmp(e, "GL_ARB_texture_filter_anisotropic") == 0)
            glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY */, &_maxAnisotropy);
    }
    glFrontFace(GL_CW);  // our view matrix mirrors Z (see DrawCamera), which turns outward faces clockwise
    glCullFace(GL_BACK);
    _samples = std::min(QualitySettings::Current().msaaSamples, _maxSamples);
    CreateTargets();
    Log::InfoF("Render", "OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void GlRenderDevice::Shutdown() {
    RenderResource::RemoveReleaseList(&_released);
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.id);
    for (auto& [id, l] : _lines) {
        glDeleteVertexArrays(1, &l.vao);
        glDeleteBuffers(1, &l.vbo);
        glDeleteBuffers(1, &l.ibo);
    }
    DestroyTargets();
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    for (Program* p : {&_standard, &_standardObject, &_unlit, &_sky, &_line, &_shadow, &_overlay}) glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &_overlayVao);
    glDeleteBuffers(1, &_overlayVbo);
    glDeleteVertexArrays(1, &_emptyVao);
    for (auto& slot : _instanceSlots) glDeleteBuffers(1, &slot.vbo);
}

void GlRenderDevice::DestroyTargets() {
    GLuint fbos[] = {_fbo, _msFbo};
    GLuint rbs[] = {_color, _depth, _msColor, _msDepth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    _fbo = _msFbo = _color = _depth = _msColor = _msDepth = 0;
}

void GlRenderDevice::CreateTargets() {
    DestroyTargets();
    auto make = [&](GLuint& fbo, GLuint& color, GLuint& depth, int samples) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::ErrorF("Render", "Off-screen buffer {}x{} ({} samples) is incomplete", _width, _height, samples);
    };
    make(_fbo, _color, _depth, 0);
    if (_samples > 0) make(_msFbo, _msColor, _msDepth, _samples);
}

void GlRenderDevice::EnsureShadowMap(int size) {
    if (size == _shadowSize && _shadowTexture) return;
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    if (!_shadowFbo) glGenFramebuffers(1, &_shadowFbo);
    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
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

void GlRenderDevice::FreeReleased() {
    for (const auto& r : _released) {
        if (r.kind == RenderResourceKind::Mesh) {
            auto it = _meshes.find(r.id);
            if (it == _meshes.end()) continue;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            _meshes.erase(it);
        } else if (r.kind == RenderResourceKind::Texture) {
            auto it = _textures.find(r.id);
            if (it == _textures.end()) continue;
            glDeleteTextures(1, &it->second.id);
            _textures.erase(it);
        } else {
            auto it = _lines.find(r.id);
            if (it == _lines.end()) continue;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            _lines.erase(it);
        }
    }
    _released.clear();
}

const GpuMesh* GlRenderDevice::MeshFor(const Mesh* mesh) {
    GpuMesh& g = _meshes[mesh->GetResourceId()];
    if (g.version == mesh->GetVersion()) return g.indexCount > 0 ? &g : nullptr;
    g.version = mesh->GetVersion();
    if (!mesh->IsValid()) {
        g.indexCount = 0;
        Log::WarningF("Render", "Mesh '{}' is empty or inconsistent and is not drawn", mesh->name);
        return nullptr;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const auto& v = mesh->GetVertices();
    const auto& n = mesh->GetNormals();
    const auto& uv = mesh->GetUVs();
    std::vector<glm::vec3> computedNormals;
    const std::vector<glm::vec3>* normals = &n;
    if (n.empty()) {
        Mesh copy;
        copy.SetVertices(v);
        copy.SetIndices(mesh->GetIndices());
        copy.RecalculateNormals();
        computedNormals = copy.GetNormals();
        normals = &computedNormals;
    }
    _meshScratch.resize(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float* d = &_meshScratch[i * 8];
        glm::vec3 nn = (*normals)[i];
        glm::vec2 t = uv.empty() ? glm::vec2(0.0f) : uv[i];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z, d[6] = t.x, d[7] = t.y;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, _meshScratch.size() * sizeof(float), _meshScratch.data(), GL_STATIC_DRAW);
    _stats.uploadedBytes += static_cast<long long>(_meshScratch.size() * sizeof(float) + mesh->GetIndices().size() * 4);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->GetIndices().size() * 4, mesh->GetIndices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    for (GLuint loc = 3; loc <= 10; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->GetIndices().size());
    return &g;
}

GLuint GlRenderDevice::TextureFor(const Texture2D* texture) {
    if (!texture) texture = Texture2D::White().get();
    GpuTexture& g = _textures[texture->GetResourceId()];
    int anisotropy = static_cast<int>(std::min<float>(QualitySettings::Current().anisotropy, _maxAnisotropy));
    if (texture->anisoLevel > 0) anisotropy = std::min(anisotropy, texture->anisoLevel);
    if (g.version == texture->GetVersion() && g.anisotropy == anisotropy) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != texture->GetVersion()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->GetWidth(), texture->GetHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->GetPixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        _stats.uploadedBytes += static_cast<long long>(texture->GetPixels().size());
        GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        GLint minFilter = texture->filterMode == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
                          : texture->filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                                        : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    }
    if (_maxAnisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, static_cast<float>(anisotropy));
    g.version = texture->GetVersion();
    g.anisotropy = anisotropy;
    return g.id;
}

const GpuLine* GlRenderDevice::LineFor(const LineStrip* strip) {
    GpuLine& g = _lines[strip->GetResourceId()];
    if (g.version == strip->GetVersion()) return g.indexCount > 0 ? &g : nullptr;
    g.version = strip->GetVersion();
    const auto& points = strip->GetPositions();
    int count = static_cast<int>(points.size());
    if (count < 2) {
        g.indexCount = 0;
        return nullptr;
    }
    int total = strip->GetLoop() ? count + 1 : count;
    auto at = [&](int i) { return points[((i % count) + count) % count]; };
    _lineScratch.clear();
    _indexScratch.clear();
    for (int i = 0; i < total; ++i) {
        glm::vec3 p = at(i);
        glm::vec3 prev = i > 0 || strip->GetLoop() ? at(i - 1) : p;
        glm::vec3 next = i + 1 < total || strip->GetLoop() ? at(i + 1) : p;
        float t = static_cast<float>(i) / (total - 1);
        _lineScratch.push_back({p, prev, next, {1.0f, t}});
        _lineScratch.push_back({p, prev, next, {-1.0f, t}});
        if (i + 1 < total) {
            std::uint32_t a = 2 * i;
            _indexScratch.insert(_indexScratch.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, _lineScratch.size() * sizeof(LineVertex), _lineScratch.data(), GL_STATIC_DRAW);
    _stats.uploadedBytes += static_cast<long long>(_lineScratch.size() * sizeof(LineVertex) + _indexScratch.size() * 4);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, _indexScratch.size() * 4, _indexScratch.data(), GL_STATIC_DRAW);
    for (GLuint loc = 0; loc < 3; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(loc * 12)));
    }
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(36));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(_indexScratch.size());
    return &g;
}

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
            _pointSpot[slot] = l.type == LightType::Spot
                                   ? glm::vec4(glm::normalize(l.direction),
                                               std::cos(glm::radians(glm::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f)))
                                   : glm::vec4(0.0f, 0.0f, 0.0f, -2.0f);
        }
    }
}

void GlRenderDevice::SkyColors(const FrameDescription& frame, glm::vec3& top, glm::vec3& horizon, glm::vec3& ground) const {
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

void GlRenderDevice::UploadInstances() {
    if (_nextSlot == _instanceSlots.size()) {
        _instanceSlots.emplace_back();
        glGenBuffers(1, &_instanceSlots.back().vbo);
    }
    InstanceSlot& slot = _instanceSlots[_nextSlot++];
    _instanceVbo = slot.vbo;
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    std::size_t bytes = _instances.size() * sizeof(InstanceData);
    if (slot.sent.size() == _instances.size() &&
        (bytes == 0 || std::memcmp(slot.sent.data(), _instances.data(), bytes) == 0))
        return;
    if (bytes > slot.capacity) {
        slot.capacity = std::max(bytes, slot.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, slot.capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _instances.data());
    slot.sent.assign(_instances.begin(), _instances.end());
    _stats.uploadedBytes += static_cast<long long>(bytes);
}

void GlRenderDevice::SetupInstanceAttributes(std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    std::uintptr_t base = static_cast<std::uintptr_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + i * 16));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + 64 + i * 16));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + 112));
}

// Groups consecutive items of `list` that share mesh, material and texture into instanced batches.
void GlRenderDevice::BuildBatches(const FrameDescription& frame, const std::vector<Visible>& list, bool merge) {
    _instances.clear();
    _batches.clear();
    for (const Visible& v : list) {
        const DrawItem& item = frame.draws[v.index];
        bool same = false;
        if (merge && !_batches.empty()) {
            const DrawItem& first = frame.draws[_batches.back().item];
            same = first.mesh == item.mesh && first.material == item.material &&
                   first.mainTextureOverride == item.mainTextureOverride &&
                   first.receiveShadows == item.receiveShadows;
        }
        if (same) {
            ++_batches.back().count;
        } else {
            _batches.push_back({v.index, static_cast<std::uint32_t>(_instances.size()), 1});
        }
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.localToWorld)));
        _instances.push_back({item.localToWorld, glm::vec4(normal[0], 0.0f), glm::vec4(normal[1], 0.0f),
                              glm::vec4(normal[2], 0.0f), item.tint});
    }
}

void GlRenderDevice::PrepareProgram(const Program& p, const FrameDescription& frame, const PassState& pass) {
    p.Use();
    std::size_t slot = &p == &_standard ? 0 : &p == &_unlit ? 1 : &p == &_standardObject ? 3 : 2;
    if (_preparedSerial[slot] == _passSerial) return;
    _preparedSerial[slot] = _passSerial;
    const RenderEnvironment& env = frame.environment;
    glUniformMatrix4fv(p[uViewProj], 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glUniform3fv(p[uCameraPos], 1, glm::value_ptr(pass.cameraPosition));
    int fogMode = env.fog ? static_cast<int>(env.fogMode) : 0;
    glUniform1i(p[uFogMode], fogMode);
    glUniform3fv(p[uFogColor], 1, glm::value_ptr(Rgb(env.fogColor)));
    glUniform3f(p[uFogParams], env.fogDensity, env.fogStartDistance, env.fogEndDistance);
    if (&p != &_standard && &p != &_standardObject) return;
    glUniform3fv(p[uAmbient], 1, glm::value_ptr(Rgb(env.ambientLight) * env.ambientIntensity));
    glm::vec3 top, horizon, ground;
    SkyColors(frame, top, horizon, ground);
    glUniform3fv(p[uSkyTop], 1, glm::value_ptr(top));
    glUniform3fv(p[uSkyHorizon], 1, glm::value_ptr(horizon));
    glUniform3fv(p[uSkyGround], 1, glm::value_ptr(ground));
    glUniform1i(p[uDirCount], _dirCount);
    if (_dirCount) {
        glUniform3fv(p[uDirDirection], _dirCount, glm::value_ptr(_dirDirection[0]));
        glUniform3fv(p[uDirColor], _dirCount, glm::value_ptr(_dirColor[0]));
    }
    glUniform1i(p[uPointCount], _pointCount);
    if (_pointCount) {
        glUniform4fv(p[uPointPosition], _pointCount, glm::value_ptr(_pointPosition[0]));
        glUniform3fv(p[uPointColor], _pointCount, glm::value_ptr(_pointColor[0]));
        glUniform4fv(p[uPointSpot], _pointCount, glm::value_ptr(_pointSpot[0]));
    }
    glUniformMatrix4fv(p[uShadowMatrix], 1, GL_FALSE, glm::value_ptr(_shadowMatrix));
    glUniform4fv(p[uShadowParams], 1, glm::value_ptr(_shadowParams));
    glUniform3fv(p[uShadowCenter], 1, glm::value_ptr(_shadowCenter));
    glUniform1i(p[uShadowTaps], QualitySettings::Current().shadowTaps);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderDevice::BindMaterial(const Program& p, const Material& m, const Texture2D* overrideTexture,
                                  bool receiveShadows) {
    const auto& id = Material::Id();
    bool standard = &p == &_standard || &p == &_standardObject;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(overrideTexture ? overrideTexture : m.GetTexture(id.mainTex).get()));
    glm::vec2 scale = m.GetTextureScale(id.mainTex), offset = m.GetTextureOffset(id.mainTex);
    glUniform4f(p[uMainST], scale.x, scale.y, offset.x, offset.y);
    Color color = m.GetColor(id.color);
    if (!standard) color *= m.GetColor(id.tintColor);
    glUniform4fv(p[uColor], 1, glm::value_ptr(color));
    float cutoff = m.GetFloat(id.cutoff);
    if (m.GetShader() == ShaderKind::Sprite) cutoff = std::max(cutoff, 0.002f);
    glUniform1f(p[uCutoff], cutoff);
    // Unlit programs share the vertex stage, so they honour mesh UVs and box mapping (0 and 1).
    glUniform1i(p[uMapping], glm::clamp(static_cast<int>(m.GetFloat(id.mapping) + 0.5f), 0, standard ? 3 : 1));
    if (!standard) return;
    const TexturePtr& second = m.GetTexture(id.secondTex);
    glUniform1i(p[uUseSecond], second ? 1 : 0);
    if (second) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(second.get()));
        glActiveTexture(GL_TEXTURE0);
        glm::vec2 s2 = m.GetTextureScale(id.secondTex), o2 = m.GetTextureOffset(id.secondTex);
        glUniform4f(p[uSecondST], s2.x, s2.y, o2.x, o2.y);
    }
    glUniform3fv(p[uEmission], 1, glm::value_ptr(Rgb(m.GetColor(id.emissionColor))));
    glUniform1f(p[uGloss], glm::clamp(m.GetFloat(id.glossiness), 0.0f, 1.0f));
    glUniform1f(p[uMetallic], glm::clamp(m.GetFloat(id.metallic), 0.0f, 1.0f));
    glUniform1i(p[uShadowOn], _shadowReady && receiveShadows ? 1 : 0);
}

void GlRenderDevice::DrawBatch(const FrameDescription& frame, const Batch& batch) {
    const DrawItem& item = frame.draws[batch.item];
    const GpuMesh* mesh = MeshFor(item.mesh);
    if (!mesh) return;
    ShaderKind kind = item.material->GetShader();
    const Program& p = kind != ShaderKind::Standard ? _unlit
                       : item.material->GetFloat(Material::Id().mapping) >= 1.5f ? _standardObject
                                                                                 : _standard;
    if (_boundProgram != &p) {
        PrepareProgram(p, frame, *_pass);
        _boundProgram = &p;
        _boundMaterial = nullptr;
    }
    if (_boundMaterial != item.material || _boundMaterialVersion != item.material->GetVersion() ||
        _boundOverride != item.mainTextureOverride) {
        BindMaterial(p, *item.material, item.mainTextureOverride, item.receiveShadows);
        _boundMaterial = item.material;
        _boundMaterialVersion = item.material->GetVersion();
        _boundOverride = item.mainTextureOverride;
    } else if (&p != &_unlit) {
        glUniform1i(p[uShadowOn], _shadowReady && item.receiveShadows ? 1 : 0);
    }
    bool twoSided = kind == ShaderKind::Sprite;
    if (twoSided) glDisable(GL_CULL_FACE); else glEnable(GL_CULL_FACE);
    glBindVertexArray(mesh->vao);
    SetupInstanceAttributes(batch.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++_stats.drawCalls;
    _stats.triangles += static_cast<long long>(mesh->indexCount / 3) * batch.count;
}

// How far along the camera's centre line the first shadow receiver is (its box), or 0 when none is
// within `limit`.
float GlRenderDevice::FocusDistance(const FrameDescription& frame, const CameraView& camera, const glm::vec3& origin,
                                    const glm::vec3& direction, float limit) const {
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
        float enter = std::max(std::max(tmin.x, tmin.y), tmin.z), leave = std::min(std::min(tmax.x, tmax.y), tmax.z);
        if (leave < std::max(enter, 0.0f) || enter >= nearest) continue;
        if (enter < camera.nearClipPlane) continue;  // the camera inside a box: no use as a focus
        nearest = enter;
        found = true;
    }
    return found ? nearest : 0.0f;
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
        radius = std::sqrt(z * z + camera.orthographicSize * camera.orthographicSize * (1.0f + aspect * aspect));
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
    std::sort(_opaque.begin(), _opaque.end(), [](const Visible& a, const Visible& b) { return a.key1 < b.key1; });
    // Shadow batches only need the same mesh.
    _instances.clear();
    _batches.clear();
    for (const Visible& v : _opaque) {
        const DrawItem& item = frame.draws[v.index];
        if (!_batches.empty() && frame.draws[_batches.back().item].mesh == item.mesh) {
            ++_batches.back().count;
        } else {
            _batches.push_back({v.index, static_cast<std::uint32_t>(_instances.size()), 1});
        }
        _instances.push_back({item.localToWorld, {}, {}, {}, {}});
    }
    UploadInstances();
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // single-sided floors and quads still cast
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    _shadow.Use();
    glUniformMatrix4fv(_shadow[uViewProj], 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const Batch& b : _batches) {
        const GpuMesh* mesh = MeshFor(frame.draws[b.item].mesh);
        if (!mesh) continue;
        glBindVertexArray(mesh->vao);
        SetupInstanceAttributes(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++_stats.drawCalls;
        ++_stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    _shadowMatrix = bias * lightViewProj;
    float strength = glm::clamp(_mainLight->shadowStrength, 0.0f, 1.0f);
    float filter = _mainLight->shadows == LightShadows::Soft ? 1.25f / _shadowSize : 0.35f / _shadowSize;
    _shadowParams = glm::vec4(strength, filter, texel * 1.2f, distance);
    _shadowCenter = camPos;
    return true;
}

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
            std::uint64_t order = static_cast<std::uint64_t>(static_cast<std::int64_t>(item.sortingOrder) + (1ll << 31));
            _transparent.push_back({i, dist, static_cast<std::uint64_t>(queue), order});
        } else {
            std::uint64_t k1 = (static_cast<std::uint64_t>(queue) << 48) | (static_cast<std::uint64_t>(kind) << 40) |
                               (item.material->GetId() & 0xFFFFFFFFFFull);
            std::uint64_t k2 = ((item.mainTextureOverride ? item.mainTextureOverride->GetResourceId() : 0) << 33) |
                               ((item.mesh->GetResourceId() & 0xFFFFFFFFull) << 1) | (item.receiveShadows ? 1 : 0);
            _opaque.push_back({i, dist, k1, k2});
        }
    }
    std::sort(_opaque.begin(), _opaque.end(), [](const Visible& a, const Visible& b) {
        if (a.key1 != b.key1) return a.key1 < b.key1;
        if (a.key2 != b.key2) return a.key2 < b.key2;
        return a.index < b.index;
    });
    std::sort(_transparent.begin(), _transparent.end(), [](const Visible& a, const Visible& b) {
        if (a.key1 != b.key1) return a.key1 < b.key1;
        if (a.key2 != b.key2) return a.key2 < b.key2;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
}

void GlRenderDevice::DrawSky(const FrameDescription& frame, const CameraView& camera, const PassState& pass) {
    const Material* sky = frame.environment.skybox;
    if (!sky) return;
    const auto& id = Material::Id();
    glm::mat4 rotationOnly = glm::mat4(glm::mat3(pass.view));
    glm::mat4 inverse = glm::inverse(pass.projection * rotationOnly);
    _sky.Use();
    glUniformMatrix4fv(_sky[uInverseViewProj], 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(_sky[uTop], 1, glm::value_ptr(Rgb(sky->GetColor(id.skyTint))));
    glUniform3fv(_sky[uHorizon], 1, glm::value_ptr(Rgb(sky->GetColor(id.horizonColor))));
    glUniform3fv(_sky[uGround], 1, glm::value_ptr(Rgb(sky->GetColor(id.groundColor))));
    glUniform3fv(_sky[uTint], 1, glm::value_ptr(Rgb(sky->GetColor(id.tint))));
    glUniform3fv(_sky[uCloudColor], 1, glm::value_ptr(Rgb(sky->GetColor(id.cloudColor))));
    glUniform4fv(_sky[uHillColor], 1, glm::value_ptr(sky->GetColor(id.hillColor)));
    glUniform1f(_sky[uExposure], sky->GetFloat(id.exposure));
    glUniform1f(_sky[uSunSize], sky->GetFloat(id.sunSize));
    glUniform1f(_sky[uRotation], glm::radians(sky->GetFloat(id.rotation)));
    glm::vec3 sunDir(0.0f, -1.0f, 0.0f), sunColor(0.0f);
    if (_mainLight) {
        sunDir = -glm::normalize(_mainLight->direction);
        sunColor = Rgb(_mainLight->color) * std::min(_mainLight->intensity, 1.5f);
    }
    glUniform3fv(_sky[uSunDirection], 1, glm::value_ptr(sunDir));
    glUniform3fv(_sky[uSunColor], 1, glm::value_ptr(sunColor));
    const TexturePtr& clouds = sky->GetTexture(id.mainTex);
    glUniform1i(_sky[uHasClouds], clouds ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(clouds.get()));
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
}

void GlRenderDevice::DrawLines(const FrameDescription& frame, const CameraView& camera, const PassState& pass) {
    bool prepared = false;
    for (const LineItem& line : frame.lines) {
        if (!line.strip || !(camera.cullingMask & (1u << (line.layer & 31u)))) continue;
        const GpuLine* g = LineFor(line.strip);
        if (!g) continue;
        ++_stats.visibleItems;
        if (!prepared) {
            prepared = true;
            _line.Use();
            const RenderEnvironment& env = frame.environment;
            glUniformMatrix4fv(_line[uProjection], 1, GL_FALSE, glm::value_ptr(pass.projection));
            glUniform1i(_line[uFogMode], env.fog ? static_cast<int>(env.fogMode) : 0);
            glUniform3fv(_line[uFogColor], 1, glm::value_ptr(Rgb(env.fogColor)));
            glUniform3f(_line[uFogParams], env.fogDensity, env.fogStartDistance, env.fogEndDistance);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glm::mat4 modelView = pass.view * line.localToWorld;
        glUniformMatrix4fv(_line[uModelView], 1, GL_FALSE, glm::value_ptr(modelView));
        glUniform2f(_line[uWidths], line.startWidth, line.endWidth);
        glUniform4fv(_line[uStartColor], 1, glm::value_ptr(line.startColor));
        glUniform4fv(_line[uEndColor], 1, glm::value_ptr(line.endColor));
        Color tint = line.material ? line.material->GetColor() : Colors::white;
        glUniform4fv(_line[uColor], 1, glm::value_ptr(tint));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
        _stats.triangles += g->indexCount / 3;
    }
    if (prepared) glDisable(GL_BLEND);
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
}

void GlRenderDevice::DrawOverlay(const FrameDescription& frame) {
    _overlayVertices.clear();
    _overlayBatches.clear();
    auto sameState = [](const OverlayQuad& a, const OverlayQuad& b) {
        return a.texture == b.texture && a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
    };
    for (std::uint32_t i = 0; i < frame.overlay.size(); ++i) {
        const OverlayQuad& q = frame.overlay[i];
        if (q.size.x == 0.0f || q.size.y == 0.0f) continue;
        if (_overlayBatches.empty() || !sameState(frame.overlay[_overlayBatches.back().quad], q))
            _overlayBatches.push_back({i, static_cast<std::uint32_t>(_overlayVertices.size()), 0});
        glm::vec2 a = q.position, b = q.position + q.size;
        glm::vec2 ptl = a, ptr{b.x, a.y}, pbr = b, pbl{a.x, b.y};
        if (q.rotated) {
            ptl = q.corners[0];
            ptr = q.corners[1];
            pbr = q.corners[2];
            pbl = q.corners[3];
        }
        OverlayVertex tl{ptl, q.uvMin, q.color}, tr{ptr, {q.uvMax.x, q.uvMin.y}, q.color};
        OverlayVertex bl{pbl, {q.uvMin.x, q.uvMax.y}, q.color}, br{pbr, q.uvMax, q.color};
        _overlayVertices.insert(_overlayVertices.end(), {tl, tr, br, tl, br, bl});
        _overlayBatches.back().count += 6;
    }
    if (_overlayBatches.empty()) return;
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVbo);
    std::size_t bytes = _overlayVertices.size() * sizeof(OverlayVertex);
    bool same = _overlaySent.size() == _overlayVertices.size() &&
                std::memcmp(_overlaySent.data(), _overlayVertices.data(), bytes) == 0;
    if (!same) {
        if (bytes > _overlayCapacity) {
            _overlayCapacity = std::max(bytes, _overlayCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, _overlayCapacity, nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _overlayVertices.data());
        _overlaySent.assign(_overlayVertices.begin(), _overlayVertices.end());
        _stats.uploadedBytes += static_cast<long long>(bytes);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _samples > 0 ? _msFbo : _fbo);
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _overlay.Use();
    glUniform2f(_overlay[uScreenSize], static_cast<float>(_width), static_cast<float>(_height));
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayBatch& b : _overlayBatches) {
        const OverlayQuad& q = frame.overlay[b.quad];
        if (q.clip) {
            int x = static_cast<int>(std::floor(q.clipRect.x)), w = static_cast<int>(std::ceil(q.clipRect.z));
            int top = static_cast<int>(std::floor(q.clipRect.y)), h = static_cast<int>(std::ceil(q.clipRect.w));
            if (w <= 0 || h <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, _height - (top + h), w, h);  // GL counts rows from the bottom
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(q.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++_stats.drawCalls;
        _stats.triangles += b.count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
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
    pass.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camera.cameraToWorld);
    float nearClip = std::max(camera.nearClipPlane, 1e-3f);
    float farClip = std::max(camera.farClipPlane, nearClip + 1e-3f);
    pass.projection = camera.orthographic
                          ? glm::ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                                       -camera.orthographicSize, camera.orthographicSize, nearClip, farClip)
                          : glm::perspective(glm::radians(glm::clamp(camera.fieldOfView, 1e-2f, 179.0f)), aspect,
                                             nearClip, farClip);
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
        if (same) ++batches.back().count;
        else batches.push_back({v.index, static_cast<std::uint32_t>(_instances.size()), 1});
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
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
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

void GlRenderDevice::Render(const FrameDescription& frame) {
    _context->MakeCurrent();
    _stats = {};
    _nextSlot = 0;
    FreeReleased();
    int drawableW = 0, drawableH = 0;
    if (_context->GetDrawableSize(drawableW, drawableH)) Resize(drawableW, drawableH);
    int samples = std::min(QualitySettings::Current().msaaSamples, _maxSamples);
    if (samples != _samples) {
        _samples = samples;
        CreateTargets();
    }
    _cameraOrder.clear();
    for (std::uint32_t i = 0; i < frame.cameras.size(); ++i) _cameraOrder.push_back(i);
    // Insertion sort: stable, and unlike std::stable_sort it needs no temporary buffer.
    for (std::size_t i = 1; i < _cameraOrder.size(); ++i)
        for (std::size_t j = i; j > 0 && frame.cameras[_cameraOrder[j]].depth < frame.cameras[_cameraOrder[j - 1]].depth; --j)
            std::swap(_cameraOrder[j], _cameraOrder[j - 1]);
    _viewer = _cameraOrder.empty() ? glm::vec3(0.0f) : glm::vec3(frame.cameras[_cameraOrder[0]].cameraToWorld[3]);
    ChooseLights(frame);
    // The shadow map follows the first camera that draws a full scene (one that clears colour).
    _shadowReady = false;
    for (std::uint32_t i : _cameraOrder) {
        const CameraView& c = frame.cameras[i];
        if (c.clearFlags != CameraClearFlags::Skybox && c.clearFlags != CameraClearFlags::SolidColor) continue;
        float aspect = (c.rect.width * _width) / std::max(c.rect.height * _height, 1.0f);
        _shadowReady = DrawShadowMap(frame, c, aspect);
        break;
    }
    if (frame.cameras.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, _samples > 0 ? _msFbo : _fbo);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::uint32_t i : _cameraOrder) DrawCamera(frame, frame.cameras[i]);
    if (!frame.overlay.empty()) DrawOverlay(frame);
    if (_samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindVertexArray(0);
    // A GL error here is a fault in this back end; say so once rather than every frame.
    if (GLenum error = glGetError(); error != GL_NO_ERROR && !_reportedError) {
        _reportedError = true;
        Log::ErrorF("Render", "OpenGL error 0x{:x} while drawing a frame", error);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

void GlRenderDevice::Present() {
    if (!_context->GetWindow()) return;
    _context->MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    _context->SwapBuffers();
}

bool GlRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    _context->MakeCurrent();
    width = _width;
    height = _height;
    std::size_t row = static_cast<std::size_t>(_width) * 4;
    rgba.resize(row * _height);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom first; pictures run top first.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < _height / 2; ++y) {
        std::uint8_t* a = &rgba[y * row];
        std::uint8_t* b = &rgba[(_height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<RenderDevice> CreateRenderDevice(const RenderOptions& options) {
    if (options.backend == RenderBackend::Null) return CreateNullRenderDevice(options.width, options.height);
    std::string error;
    std::unique_ptr<GlContext> context = options.backend == RenderBackend::Window
                                             ? CreateSdlWindowContext(options, error)
                                             : CreateEglSurfacelessContext(options.softwareRendering, error);
    if (!context) {
        Log::ErrorF("Render", "Cannot start OpenGL: {}", error);
        return nullptr;
    }
    return std::make_unique<GlRenderDevice>(std::move(context), options.backend, options.width, options.height);
}

}  // namespace engine
