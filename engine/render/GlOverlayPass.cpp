// The screen overlay (interface quads), drawn over the cameras' pictures in clipped batches.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

// Turns the frame's quads into triangles on the CPU, six vertices a quad in list order, and
// gathers neighbours with the same texture and clipping into batches. The vertices are uploaded
// only when they differ from those last sent, then each batch is one draw call that takes its
// texture and clip from its first quad. List order is paint order, because depth testing is off
// and later quads blend over earlier ones.
void GlRenderDevice::DrawOverlay(const FrameDescription& frame) {
    _overlayVertices.clear();
    _overlayBatches.clear();
    auto sameState = [](const OverlayQuad& a, const OverlayQuad& b) {
        // Clip rectangles count only when clipping is on, so unclipped quads with different
        // leftover rectangles still share a batch.
        return a.texture == b.texture && a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
    };
    for (std::uint32_t i = 0; i < frame.overlay.size(); ++i) {
        const OverlayQuad& q = frame.overlay[i];
        if (q.size.x == 0.0f || q.size.y == 0.0f) continue;
        // Only the latest batch can grow: textures A, A, B, A give three batches, starting at
        // vertices 0, 12 and 18. Joining the last A to the first would paint it under B.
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
    // The sizes are compared first, so memcmp never reads past the shorter array.
    bool same = _overlaySent.size() == _overlayVertices.size() &&
                std::memcmp(_overlaySent.data(), _overlayVertices.data(), bytes) == 0;
    if (!same) {
        if (bytes > _overlayCapacity) {
            // At least doubles, so a slowly growing overlay seldom reallocates: from 1000 bytes, a
            // need of 1200 gives 2000 and a need of 3000 gives 3000.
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
    // Alpha has its own source factor so that coverage builds up: 0.5 over 0.5 gives 0.75, where
    // GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _overlay.Use();
    glUniform2f(_overlay[uScreenSize], static_cast<float>(_width), static_cast<float>(_height));
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayBatch& b : _overlayBatches) {
        const OverlayQuad& q = frame.overlay[b.quad];
        if (q.clip) {
            int x = static_cast<int>(std::floor(q.clipRect.x)), w = static_cast<int>(std::ceil(q.clipRect.z));
            int top = static_cast<int>(std::floor(q.clipRect.y)),
                h = static_cast<int>(std::ceil(q.clipRect.w));
            // An empty clip shows nothing, and glScissor rejects a negative size.
            if (w <= 0 || h <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            // With a height of 720, a clip at top 100 and 50 high starts at row 570.
            glScissor(x, _height - (top + h), w, h);  // GL counts rows from the bottom
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(q.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++_stats.drawCalls;
        _stats.triangles += b.count / 3;
    }
    // Left on, the last clip would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace gldevice
}  // namespace engine
