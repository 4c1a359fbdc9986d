// Compiling and linking the back end's shader programs (or loading their kept binaries), and
// finding their uniforms.
#include "engine/render/GlProgramBinaries.h"
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

// Builds a program from two sources, with the kept binary as a shortcut: Link puts the defines
// into both texts, asks ProgramBinaries for a match, and compiles, links and stores only on a
// miss. Both paths then look up the uniforms and set the sampler units, and the new program is
// left in use. Compile and link failures are logged, not returned. A GL context must be current.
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
Program Link(const char* vs, const char* fs, const char* name, const char* defines) {
    Program p;
    auto withDefines = [&](const char* source) {
        std::string text(source);
        // GLSL wants #version ahead of the defines. A source without a newline gets them at its
        // very start, since npos + 1 wraps to 0.
        text.insert(text.find('\n') + 1, defines);
        return text;
    };
    std::string vsText = withDefines(vs), fsText = withDefines(fs);
    // The texts already hold the defines, so each variant has its own binary.
    p.id = ProgramBinaries::Load(vsText, fsText);
    if (!p.id) {
        p.id = glCreateProgram();
        ProgramBinaries::BeforeLink(p.id);
        GLuint v = Compile(GL_VERTEX_SHADER, vsText.c_str(), name),
               f = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), name);
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        // An attached shader is only marked here and goes when the program does.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (ok) {
            ProgramBinaries::Store(p.id, vsText, fsText);
        } else {
            char log[2048];
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            Log::ErrorF("Render", "Program '{}' does not link: {}", name, log);
        }
    }
    for (int i = 0; i < UniformCount; ++i) p.loc[i] = glGetUniformLocation(p.id, kUniformNames[i]);
    glUseProgram(p.id);
    // Samplers keep their unit in the program, so setting them once is enough; a location of -1
    // means the program does not use that uniform.
    if (p[uMainTex] >= 0) glUniform1i(p[uMainTex], 0);
    if (p[uSecondTex] >= 0) glUniform1i(p[uSecondTex], 1);
    if (p[uShadowMap] >= 0) glUniform1i(p[uShadowMap], 2);
    if (p[uClouds] >= 0) glUniform1i(p[uClouds], 0);
    return p;
}

}  // namespace gldevice
}  // namespace engine
