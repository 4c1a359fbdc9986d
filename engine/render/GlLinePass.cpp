// The line strips of a camera's pass, drawn as camera-facing ribbons.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

// Draws the frame's line strips for one camera, one indexed draw call a strip, with the matrices,
// widths and end colours sent as uniforms. The program, projection, fog and blend state are set
// once, by the first strip that passes the layer test and gets a GpuLine from LineFor; a pass
// without such a strip never links or binds the line program. Blending is undone at the end.
void GlRenderDevice::DrawLines(const FrameDescription& frame, const CameraView& camera,
                               const PassState& pass) {
    bool prepared = false;
    for (const LineItem& line : frame.lines) {
        // The mask keeps the shift within 0 to 31, so a layer of 33 tests bit 1 instead of
        // shifting out of range.
        if (!line.strip || !(camera.cullingMask & (1u << (line.layer & 31u)))) continue;
        const GpuLine* g = LineFor(line.strip);
        if (!g) continue;
        ++_stats.visibleItems;
        if (!prepared) {
            prepared = true;
            // Linked on the first strip drawn: most stages have none, and a program's compiled
            // forms take the driver a megabyte.
            if (!_line.id) _line = Link(GlShaders::lineVertex, GlShaders::lineFragment, "Line");
            _line.Use();
            const RenderEnvironment& env = frame.environment;
            glUniformMatrix4fv(_line[uProjection], 1, GL_FALSE, glm::value_ptr(pass.projection));
            // Mode 0 stands for no fog, so switched-off fog overrides whatever mode the
            // environment still holds.
            glUniform1i(_line[uFogMode], env.fog ? static_cast<int>(env.fogMode) : 0);
            glUniform3fv(_line[uFogColor], 1, glm::value_ptr(Rgb(env.fogColor)));
            glUniform3fv(_line[uFogParams], 1, glm::value_ptr(FogParams(env)));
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
    // Forgotten because the line program may have replaced what these record; a later draw
    // trusting them would skip a bind it needs.
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
}

}  // namespace gldevice
}  // namespace engine
