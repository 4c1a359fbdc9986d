// Instanced drawing: instance buffers, batching of items that share mesh and material, program
// and material state, and the draw call of one batch.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

// Slots are handed out in call order and Render sets _nextSlot back to 0, so a pass that keeps its
// place in the frame meets the buffer it filled last time. _instanceVbo is set even when nothing
// is sent, because SetupInstanceAttributes reads the pass's buffer from it.
bool GlRenderDevice::UploadInstances() {
    if (_nextSlot == _instanceSlots.size()) {
        _instanceSlots.emplace_back();
        glGenBuffers(1, &_instanceSlots.back().vbo);
    }
    // Take the reference only after the slot list has grown: emplace_back may move the slots.
    InstanceSlot& slot = _instanceSlots[_nextSlot++];
    _instanceVbo = slot.vbo;
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    std::size_t bytes = _instances.size() * sizeof(InstanceData);
    // The compare is bytewise, which works because InstanceData is 128 bytes of floats with no
    // padding. An empty list matches an empty slot without reaching memcmp.
    if (slot.sent.size() == _instances.size() &&
        (bytes == 0 || std::memcmp(slot.sent.data(), _instances.data(), bytes) == 0))
        return false;
    // Growth at least doubles: with room for 10 instances (1280 bytes), an 11th needs 1408 and
    // gets 2560. glBufferData drops the old contents, so the whole list is sent afterwards, not
    // just what changed.
    if (bytes > slot.capacity) {
        slot.capacity = std::max(bytes, slot.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, slot.capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _instances.data());
    slot.sent.assign(_instances.begin(), _instances.end());
    _stats.uploadedBytes += static_cast<long long>(bytes);
    return true;
}

// glDrawElementsInstanced counts instances from 0, so a batch that starts later in the buffer is
// reached by moving the attribute pointers. With firstInstance 3 the base is 384: the matrix
// columns lie at 384 to 432, the normals at 448 to 480 and the colour at 496. The pointers are
// recorded in the bound vertex array, so the mesh's must be bound first.
void GlRenderDevice::SetupInstanceAttributes(std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    std::uintptr_t base = static_cast<std::uintptr_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + i * 16));
    // The normals are stored as vec4 but read as three floats, hence the step of 16 bytes.
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + 64 + i * 16));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + 112));
}

void GlRenderDevice::DrawInstances(const GpuMesh& mesh, const Batch& batch, bool cullBack) {
    if (cullBack)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    // The vertex array also holds the index buffer, so the nullptr in the draw call is an offset
    // of 0 into it.
    glBindVertexArray(mesh.vao);
    SetupInstanceAttributes(batch.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++_stats.drawCalls;
}

// Groups consecutive items of `list` that share mesh, material and texture into instanced batches.
void GlRenderDevice::BuildBatches(const FrameDescription& frame, const std::vector<Visible>& list,
                                  bool merge) {
    _instances.clear();
    _batches.clear();
    for (const Visible& v : list) {
        const DrawItem& item = frame.draws[v.index];
        bool same = false;
        // Only neighbours merge, so the order of the list decides the batch count: A A B A gives
        // batches of 2, 1 and 1, starting at instances 0, 2 and 3. Without merge each item gets
        // its own batch. Mirrored and unmirrored items stay apart because one program serves a
        // whole batch and vertex lighting is only for meshes that are not mirrored.
        if (merge && !_batches.empty()) {
            const DrawItem& first = frame.draws[_batches.back().item];
            same = first.mesh == item.mesh && first.material == item.material &&
                   first.mainTextureOverride == item.mainTextureOverride &&
                   first.receiveShadows == item.receiveShadows &&
                   Mirrors(first.localToWorld) == Mirrors(item.localToWorld);
        }
        if (same) {
            ++_batches.back().count;
        } else {
            // The batch is added before its instance, so the current size is the index that
            // instance will get.
            _batches.push_back({v.index, static_cast<std::uint32_t>(_instances.size()), 1});
        }
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) turns into (0.5, 1, 1). The result is not unit length.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.localToWorld)));
        _instances.push_back({item.localToWorld, glm::vec4(normal[0], 0.0f), glm::vec4(normal[1], 0.0f),
                              glm::vec4(normal[2], 0.0f), item.tint});
    }
}

// Uniform values stay with their program, so they are set once per pass and _passSerial tells
// whether that was done. Use comes before the early return because the caller's later glUniform
// calls go to the current program.
void GlRenderDevice::PrepareProgram(const Program& p, const FrameDescription& frame, const PassState& pass) {
    p.Use();
    if (p.preparedSerial == _passSerial) return;
    p.preparedSerial = _passSerial;
    const RenderEnvironment& env = frame.environment;
    glUniformMatrix4fv(p[uViewProj], 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glUniform3fv(p[uCameraPos], 1, glm::value_ptr(pass.cameraPosition));
    glUniform3fv(p[uFogColor], 1, glm::value_ptr(Rgb(env.fogColor)));
    glUniform3fv(p[uFogParams], 1, glm::value_ptr(FogParams(env)));
    if (!p.lit) return;
    glUniform3fv(p[uAmbient], 1, glm::value_ptr(Rgb(env.ambientLight) * env.ambientIntensity));
    glm::vec3 top, horizon, ground;
    SkyColors(frame, top, horizon, ground);
    glUniform3fv(p[uSkyTop], 1, glm::value_ptr(top));
    glUniform3fv(p[uSkyHorizon], 1, glm::value_ptr(horizon));
    glUniform3fv(p[uSkyGround], 1, glm::value_ptr(ground));
    if (_dirCount) {
        glUniform3fv(p[uDirDirection], _dirCount, glm::value_ptr(_dirDirection[0]));
        glUniform3fv(p[uDirColor], _dirCount, glm::value_ptr(_dirColor[0]));
    }
    if (_pointCount) {
        glUniform4fv(p[uPointPosition], _pointCount, glm::value_ptr(_pointPosition[0]));
        glUniform3fv(p[uPointColor], _pointCount, glm::value_ptr(_pointColor[0]));
        glUniform4fv(p[uPointSpot], _pointCount, glm::value_ptr(_pointSpot[0]));
    }
    glUniformMatrix4fv(p[uShadowMatrix], 1, GL_FALSE, glm::value_ptr(_shadowMatrix));
    glUniform4fv(p[uShadowParams], 1, glm::value_ptr(_shadowParams));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glActiveTexture(GL_TEXTURE0);
}

// Expects p to be current already. An override replaces only the main texture; its scale and
// offset still come from the material.
void GlRenderDevice::BindMaterial(const Program& p, const Material& m, const Texture2D* overrideTexture) {
    const auto& id = Material::Id();
    bool standard = p.lit;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D,
                  TextureFor(overrideTexture ? overrideTexture : m.GetTexture(id.mainTex).get()));
    glm::vec2 scale = m.GetTextureScale(id.mainTex), offset = m.GetTextureOffset(id.mainTex);
    glUniform4f(p[uMainST], scale.x, scale.y, offset.x, offset.y);
    Color color = m.GetColor(id.color);
    if (!standard) color *= m.GetColor(id.tintColor);
    glUniform4fv(p[uColor], 1, glm::value_ptr(color));
    float cutoff = m.GetFloat(id.cutoff);
    if (m.GetShader() == ShaderKind::Sprite) cutoff = std::max(cutoff, 0.002f);
    glUniform1f(p[uCutoff], cutoff);
    if (!standard) return;
    if (const TexturePtr& second = m.GetTexture(id.secondTex)) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(second.get()));
        glActiveTexture(GL_TEXTURE0);
        glm::vec2 s2 = m.GetTextureScale(id.secondTex), o2 = m.GetTextureOffset(id.secondTex);
        glUniform4f(p[uSecondST], s2.x, s2.y, o2.x, o2.y);
    }
    glUniform3fv(p[uEmission], 1, glm::value_ptr(Rgb(m.GetColor(id.emissionColor))));
    float gloss = glm::clamp(m.GetFloat(id.glossiness), 0.0f, 1.0f);
    glUniform1f(p[uGloss], gloss);
    // A gloss of 0.5 gives a power of 64 and a scale of 1.44. The clamp above limits the power to
    // 2048.
    glUniform2fv(p[uHighlight], 1, glm::value_ptr(Highlight(gloss)));
    glUniform1f(p[uMetallic], glm::clamp(m.GetFloat(id.metallic), 0.0f, 1.0f));
}

// Needs _pass set and the pass's instances uploaded. State is rebound only where it differs from
// the previous batch, so batches sorted by program and material cost the least.
void GlRenderDevice::DrawBatch(const FrameDescription& frame, const Batch& batch) {
    const DrawItem& item = frame.draws[batch.item];
    const GpuMesh* mesh = MeshFor(item.mesh);
    if (!mesh) return;
    ShaderKind kind = item.material->GetShader();
    // Items of one material that differ in receiving shadows use two programs.
    const Program& p = MeshProgramFor(item);
    if (_boundProgram != &p) {
        PrepareProgram(p, frame, *_pass);
        _boundProgram = &p;
        // The new program has its own uniforms, so the material must be bound again even if it is
        // the same one.
        _boundMaterial = nullptr;
    }
    // The version catches a material that was edited since it was bound, which the pointer alone
    // would miss.
    if (_boundMaterial != item.material || _boundMaterialVersion != item.material->GetVersion() ||
        _boundOverride != item.mainTextureOverride) {
        BindMaterial(p, *item.material, item.mainTextureOverride);
        _boundMaterial = item.material;
        _boundMaterialVersion = item.material->GetVersion();
        _boundOverride = item.mainTextureOverride;
    }
    const bool twoSided = kind == ShaderKind::Sprite;
    DrawInstances(*mesh, batch, !twoSided);
    // Counts every instance: 36 indices drawn 10 times add 120 triangles.
    _stats.triangles += static_cast<long long>(mesh->indexCount / 3) * batch.count;
}

}  // namespace gldevice
}  // namespace engine
