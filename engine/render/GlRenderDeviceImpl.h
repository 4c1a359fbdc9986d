// The private parts of the OpenGL back end (GlRenderDevice*.cpp, Gl*Pass.cpp, GlProgram, GlFrustum,
// GlReadPixels): the device class, the GPU copies of resources, the per-pass state, the program helpers.
#pragma once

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
namespace gldevice {

enum Uniform {
    uViewProj,
    uMainST,
    uSecondST,
    uMainTex,
    uSecondTex,
    uColor,
    uEmission,
    uGloss,
    uMetallic,
    uCutoff,
    uCameraPos,
    uAmbient,
    uSkyTop,
    uSkyHorizon,
    uSkyGround,
    uDirDirection,
    uDirColor,
    uPointPosition,
    uPointColor,
    uShadowMap,
    uShadowMatrix,
    uShadowParams,
    uFogMode,
    uFogColor,
    uFogParams,
    uInverseViewProj,
    uTop,
    uHorizon,
    uGround,
    uTint,
    uSunDirection,
    uSunColor,
    uSunEdges,
    uExposure,
    uRotation,
    uHasClouds,
    uClouds,
    uCloudColor,
    uModelView,
    uProjection,
    uWidths,
    uStartColor,
    uEndColor,
    uHillColor,
    uScreenSize,
    uPointSpot,
    uHighlight,
    UniformCount
};
const char* const kUniformNames[UniformCount] = {
    "uViewProj",     "uMainST",          "uSecondST",     "uMainTex",      "uSecondTex", "uColor",
    "uEmission",     "uGloss",           "uMetallic",     "uCutoff",       "uCameraPos", "uAmbient",
    "uSkyTop",       "uSkyHorizon",      "uSkyGround",    "uDirDirection", "uDirColor",  "uPointPosition",
    "uPointColor",   "uShadowMap",       "uShadowMatrix", "uShadowParams", "uFogMode",   "uFogColor",
    "uFogParams",    "uInverseViewProj", "uTop",          "uHorizon",      "uGround",    "uTint",
    "uSunDirection", "uSunColor",        "uSunEdges",     "uExposure",     "uRotation",  "uHasClouds",
    "uClouds",       "uCloudColor",      "uModelView",    "uProjection",   "uWidths",    "uStartColor",
    "uEndColor",     "uHillColor",       "uScreenSize",   "uPointSpot",    "uHighlight",
};

struct Program {
    GLuint id = 0;
    std::array<GLint, UniformCount> loc{};
    bool lit = false;                          // a standard (lit) mesh program
    mutable std::uint32_t preparedSerial = 0;  // the pass whose uniforms it holds
    void Use() const { glUseProgram(id); }
    GLint operator[](Uniform u) const { return loc[u]; }
};

// What a mesh program is compiled for: the features of the material and item it draws, and the
// frame's lights, fog and shadow filter (see GlProgramVariants.cpp).
namespace ProgramFeature {
inline constexpr std::uint32_t boxMapping = 1u << 0;
inline constexpr std::uint32_t triplanar = 1u << 1;
inline constexpr std::uint32_t rings = 1u << 2;
inline constexpr std::uint32_t secondTexture = 1u << 3;
inline constexpr std::uint32_t cutout = 1u << 4;
inline constexpr std::uint32_t shadows = 1u << 5;
inline constexpr std::uint32_t specular = 1u << 6;
inline constexpr std::uint32_t reflection = 1u << 7;
inline constexpr std::uint32_t unlit = 1u << 8;
inline constexpr std::uint32_t fourShadowTaps = 1u << 9;
inline constexpr int dirLightsShift = 10;    // 2 bits: 0-2
inline constexpr int pointLightsShift = 12;  // 3 bits: 0-4
inline constexpr int fogModeShift = 15;      // 2 bits: 0-3
inline constexpr std::uint32_t oneShadowTap = 1u << 17;
inline constexpr std::uint32_t vertexLighting = 1u << 18;  // a mesh of flat triangles, not mirrored
}  // namespace ProgramFeature
// The #defines of a feature set, one a line.
std::string ProgramDefines(std::uint32_t features);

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
    bool flatFaces = false;  // every triangle has one normal at its three corners
    bool closed = false;     // the triangles enclose a solid (see IsClosed)
};
// Whether every triangle of `indices` has the same normal at its three corners.
bool HasFlatFaces(const std::vector<glm::vec3>& normals, const std::vector<std::uint32_t>& indices);
// Whether the triangles enclose a solid: corners at one place (to 1e-5) count as one, and every edge
// is shared by exactly two triangles that run along it in opposite directions. Seen from anywhere,
// the nearest surface of such a mesh faces the viewer.
bool IsClosed(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices);
struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    int anisotropy = 0;
    int width = 0, height = 0;  // of its storage
    bool alphaOnly = false;
    bool mipmaps = true;
    bool trilinear = false;
    bool opaque = true;  // every texel's alpha is 1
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

// Consecutive opaque items with one batch key, and the distance of the nearest of them.
struct OpaqueRun {
    std::uint32_t begin, end;
    float nearest;
};

struct Batch {
    std::uint32_t item;  // first item of the batch (its material and mesh stand for all)
    std::uint32_t firstInstance;
    std::uint32_t count;
    bool cullBack = false;  // shadow pass: the mesh is closed and no instance mirrors it
};
// A highlight's power and scale for a gloss in 0..1: sharper and brighter as the surface is glossier.
inline glm::vec2 Highlight(float gloss) {
    float power = std::exp2(gloss * 10.0f + 1.0f);
    return glm::vec2(power, (power + 8.0f) * 0.04f * gloss);
}
// A mirroring transform turns a mesh inside out: its pixels light the faces they see per pixel.
inline bool Mirrors(const glm::mat4& m) {
    return glm::determinant(glm::mat3(m)) < 0.0f;
}

struct Plane {
    glm::vec3 n;
    float d;
};
using Frustum = std::array<Plane, 6>;

Frustum FrustumOf(const glm::mat4& m);
// World-space box of a mesh under a matrix.
void WorldBox(const Mesh& mesh, const glm::mat4& m, glm::vec3& center, glm::vec3& extents);
bool BoxInFrustum(const Frustum& f, const glm::vec3& c, const glm::vec3& e);

inline glm::vec3 Rgb(const Color& c) {
    return glm::vec3(c);
}

// The fog uniform: the density, and linear fog's factor as a line in the distance (end - d) / (end -
// start), so that a pixel pays a multiply-add rather than a division.
inline glm::vec3 FogParams(const RenderEnvironment& env) {
    float span = std::max(env.fogEndDistance - env.fogStartDistance, 1e-4f);
    return glm::vec3(env.fogDensity, -1.0f / span, env.fogEndDistance / span);
}

GLuint Compile(GLenum type, const char* source, const char* name);
// `defines` go right after each source's first line (its #version).
Program Link(const char* vs, const char* fs, const char* name, const char* defines = "");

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
    std::vector<Resolution> GetDisplayResolutions() const override {
        return _context->GetDisplayResolutions();
    }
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
    bool KeepsLastFrame() const override { return _fbo != 0; }
    bool LastFrameDone(double maxSeconds) override;
    void KeepNextFrame() override { _keepNextFrame = true; }

private:
    void Init();
    void Shutdown();
    void CreateTargets();
    void DestroyTargets();
    void EnsureShadowMap(int size);
    void FreeReleased();

    const GpuMesh* MeshFor(const Mesh* mesh);
    GLuint TextureFor(const Texture2D* texture);
    void UploadMipLevels(const Texture2D& texture);  // the bound texture's levels below the first
    bool IsOpaque(const Texture2D* texture);         // after TextureFor
    const GpuLine* LineFor(const LineStrip* strip);

    void ChooseLights(const FrameDescription& frame);
    bool DrawShadowMap(const FrameDescription& frame, const CameraView& camera, float aspect);
    void DrawShadowCasters(const FrameDescription& frame, const glm::mat4& lightViewProj);
    float FocusDistance(const FrameDescription& frame, const CameraView& camera, const glm::vec3& origin,
                        const glm::vec3& direction, float limit) const;
    void DrawCamera(const FrameDescription& frame, const CameraView& camera);
    void Collect(const FrameDescription& frame, const CameraView& camera, const PassState& pass);
    void OrderRunsFrontToBack();
    void BuildBatches(const FrameDescription& frame, const std::vector<Visible>& list, bool merge);
    // Sends the pass's instances unless its buffer holds them already; true when it sent them.
    bool UploadInstances();
    void DrawBatch(const FrameDescription& frame, const Batch& batch);
    void SetupInstanceAttributes(std::uint32_t firstInstance);
    // Draws the batch's instances of `mesh`, culling back faces or not; counts the draw call.
    void DrawInstances(const GpuMesh& mesh, const Batch& batch, bool cullBack);
    void PrepareProgram(const Program& p, const FrameDescription& frame, const PassState& pass);
    // The mesh program for an item's material under the frame's lights and fog; compiled on first use.
    const Program& MeshProgramFor(const DrawItem& item);
    std::uint32_t FrameFeatures(const FrameDescription& frame) const;
    // In a frame that showed none of its items: their GPU copies and programs, within a budget.
    void PrepareUnseen(const FrameDescription& frame);
    // At most one window frame queued in the rasteriser: the wait before drawing, the mark after.
    void WaitForFrameBefore();
    void MarkFrameSent();
    void BindMaterial(const Program& p, const Material& m, const Texture2D* overrideTexture);
    void DrawSky(const FrameDescription& frame, const CameraView& camera, const PassState& pass);
    void DrawLines(const FrameDescription& frame, const CameraView& camera, const PassState& pass);
    void DrawOverlay(const FrameDescription& frame);
    void SkyColors(const FrameDescription& frame, glm::vec3& top, glm::vec3& horizon,
                   glm::vec3& ground) const;

    std::unique_ptr<GlContext> _context;
    RenderBackend _backend;
    std::string _programFolder;  // where its programs' binaries are kept (empty: nowhere)
    int _width = 1, _height = 1;
    RenderStats _stats;

    // A window without multisampling is drawn straight into its own buffers: no copy each frame,
    // and no second colour and depth buffer. A frame to read back (a screenshot) is drawn into
    // our own buffers once more (see KeepNextFrame).
    bool _offscreen = true;
    bool _keepNextFrame = false;
    GLuint _fbo = 0, _color = 0, _depth = 0;  // 0 when drawing straight into the window
    GLuint _msFbo = 0, _msColor = 0, _msDepth = 0;
    int _samples = 0;
    int _maxSamples = 0;
    GLuint _shadowFbo = 0, _shadowTexture = 0;
    int _shadowSize = 0;
    float _maxAnisotropy = 1.0f;

    // Mesh programs by feature set, made as materials ask for them.
    std::unordered_map<std::uint32_t, Program> _meshPrograms;
    std::uint32_t _frameFeatures = 0;
    float _brightestLight = 0.0f;  // the largest colour channel of the frame's lights
    Program _sky, _line, _shadow, _overlay;
    struct OverlayVertex {
        glm::vec2 position, uv;
        glm::vec4 color;
    };
    struct OverlayBatch {
        std::uint32_t quad;          // first quad (its texture and clip stand for the batch)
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
    std::vector<Visible> _opaque, _transparent, _orderScratch;
    std::vector<OpaqueRun> _runs;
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
    // What the shadow map holds: drawn with this light view, size and these batches of casters,
    // after this many mesh uploads (a mesh that changed shape was uploaded again).
    struct ShadowBatch {
        const Mesh* mesh;
        std::uint32_t count;
        bool cullBack;
    };
    std::vector<ShadowBatch> _shadowDrawnBatches;
    glm::mat4 _shadowDrawnViewProj{0.0f};
    int _shadowDrawnSize = 0;
    std::uint64_t _meshUploads = 0, _shadowDrawnMeshUploads = ~0ull;
    // Programs whose per-pass uniforms are already set for the current pass.
    std::uint32_t _passSerial = 0;
    const Material* _boundMaterial = nullptr;
    std::uint32_t _boundMaterialVersion = 0;
    const Texture2D* _boundOverride = nullptr;
    const Program* _boundProgram = nullptr;
    const PassState* _pass = nullptr;
    bool _reportedError = false;
    std::uint64_t _framesRendered = 0;
    GLsync _frameInFlight = nullptr;  // the last window frame sent, until it is waited for
};

}  // namespace gldevice
}  // namespace engine
