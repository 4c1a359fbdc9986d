// The OpenGL 3.3 back end. Cameras draw into our own off-screen buffers (multisampled when the
// quality level asks for it, and copied to the window then), or straight into a window's own. A frame: free
// the GPU copies of released resources, draw the main light's shadow map (or keep it, when nothing it shows
// changed), then per camera in depth order: clear (a camera with a sky only the depth: the sky paints
// every pixel left), opaque batches front to back, lines, the sky behind everything, transparent items
// back to front.
// Meshes that share a material and a mesh are drawn as one instanced draw call. This file: starting and
// stopping the device, its render targets, the frame and presenting it.
#include "engine/core/UserFolders.h"
#include "engine/render/GlProgramBinaries.h"
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

void GlRenderDevice::Init() {
    RenderResource::AddReleaseList(&_released);
    _programFolder = ProgramBinaries::Folder();
    _sky = Link(GlShaders::skyVertex, GlShaders::skyFragment, "Sky");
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
    // Mesa's CPU rasterisers name themselves; the top quality level means less there.
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    QualitySettings::SetSoftwareRenderer(renderer.find("llvmpipe") != std::string::npos ||
                                         renderer.find("softpipe") != std::string::npos ||
                                         renderer.find("Software Rasterizer") != std::string::npos);
    _samples = std::min(QualitySettings::Current().msaaSamples, _maxSamples);
    _offscreen = !_context->GetWindow() || _samples > 0;
    CreateTargets();
    Log::InfoF("Render", "OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void GlRenderDevice::Shutdown() {
    WaitForFrameBefore();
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
    for (auto& [features, p] : _meshPrograms) glDeleteProgram(p.id);
    _meshPrograms.clear();
    for (Program* p : {&_sky, &_line, &_shadow, &_overlay}) glDeleteProgram(p->id);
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
            Log::ErrorF("Render", "Off-screen buffer {}x{} ({} samples) is incomplete", _width, _height,
                        samples);
    };
    if (_offscreen) make(_fbo, _color, _depth, 0);
    if (_samples > 0) make(_msFbo, _msColor, _msDepth, _samples);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderDevice::Render(const FrameDescription& frame) {
    _context->MakeCurrent();
    ProgramBinaries::SetFolder(_programFolder);  // the programs linked in this frame are this device's
    WaitForFrameBefore();
    _stats = {};
    _nextSlot = 0;
    FreeReleased();
    int drawableW = 0, drawableH = 0;
    if (_context->GetDrawableSize(drawableW, drawableH)) Resize(drawableW, drawableH);
    int samples = std::min(QualitySettings::Current().msaaSamples, _maxSamples);
    bool offscreen = !_context->GetWindow() || samples > 0 || _keepNextFrame;
    _keepNextFrame = false;
    if (samples != _samples || offscreen != _offscreen) {
        _samples = samples;
        _offscreen = offscreen;
        CreateTargets();
    }
    _cameraOrder.clear();
    for (std::uint32_t i = 0; i < frame.cameras.size(); ++i) _cameraOrder.push_back(i);
    // Insertion sort: stable, and unlike std::stable_sort it needs no temporary buffer.
    for (std::size_t i = 1; i < _cameraOrder.size(); ++i)
        for (std::size_t j = i;
             j > 0 && frame.cameras[_cameraOrder[j]].depth < frame.cameras[_cameraOrder[j - 1]].depth; --j)
            std::swap(_cameraOrder[j], _cameraOrder[j - 1]);
    _viewer =
        _cameraOrder.empty() ? glm::vec3(0.0f) : glm::vec3(frame.cameras[_cameraOrder[0]].cameraToWorld[3]);
    ChooseLights(frame);
    _frameFeatures = FrameFeatures(frame);
    _brightestLight = 0.0f;
    for (int i = 0; i < _dirCount; ++i)
        _brightestLight =
            std::max(_brightestLight, glm::max(_dirColor[i].x, glm::max(_dirColor[i].y, _dirColor[i].z)));
    for (int i = 0; i < _pointCount; ++i)
        _brightestLight = std::max(
            _brightestLight, glm::max(_pointColor[i].x, glm::max(_pointColor[i].y, _pointColor[i].z)) * 4.0f);
    // The shadow map follows the first camera that draws a full scene (one that clears colour).
    _shadowReady = false;
    for (std::uint32_t i : _cameraOrder) {
        const CameraView& c = frame.cameras[i];
        if (c.clearFlags != CameraClearFlags::Skybox && c.clearFlags != CameraClearFlags::SolidColor)
            continue;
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
    PrepareUnseen(frame);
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
    if (!_fbo) {
        _context->SwapBuffers();
        MarkFrameSent();
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    _context->SwapBuffers();
    MarkFrameSent();
}

}  // namespace gldevice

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
    std::string programs = options.programCache;
    if (programs.empty() && options.backend == RenderBackend::Window)
        programs = (UserFolders::CacheDir() / "programs").string();
    gldevice::ProgramBinaries::SetFolder(programs);
    gldevice::ProgramBinaries::ForgetUnused(programs);
    return std::make_unique<gldevice::GlRenderDevice>(std::move(context), options.backend, options.width,
                                                      options.height);
}

}  // namespace engine
