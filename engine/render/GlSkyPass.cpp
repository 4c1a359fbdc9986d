// The sky, drawn behind everything opaque in a camera's pass.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

// Paints a camera's background from the skybox material, with the sun taken from the same main
// light that the shadow pass uses. Without a skybox it returns before touching any GL state.
// Otherwise it loads the uniforms, draws three vertices with no depth writes, then puts the depth
// state back; culling and blending stay off.
void GlRenderDevice::DrawSky(const FrameDescription& frame, const CameraView& camera, const PassState& pass) {
    const Material* sky = frame.environment.skybox;
    if (!sky) return;
    const auto& id = Material::Id();
    // Dropping the translation keeps the sky from shifting as the camera moves: only turning it
    // changes the inverse.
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
    // The same for every pixel: worked out once here rather than in each.
    float sunSize = sky->GetFloat(id.sunSize);
    // Cosine falls as the angle grows, so the wider edge comes first: a size of 0.05 gives cos
    // 0.06 = 0.9982, then cos 0.04 = 0.9992.
    glUniform2f(_sky[uSunEdges], std::cos(sunSize * 1.2f), std::cos(sunSize * 0.8f));
    float rotation = glm::radians(sky->GetFloat(id.rotation));
    glUniform3f(_sky[uRotation], rotation, std::cos(rotation), std::sin(rotation));
    glm::vec3 sunDir(0.0f, -1.0f, 0.0f), sunColor(0.0f);
    if (_mainLight) {
        sunDir = -glm::normalize(_mainLight->direction);
        // An intensity of 3 counts as 1.5 here; with no main light the sun colour stays black.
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
    // Lets through fragments at exactly the stored depth, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glDepthFunc(GL_LESS);
    // The mask also governs depth clears, so leaving it off would stop a later glClear from
    // resetting depth.
    glDepthMask(GL_TRUE);
    // The program and texture unit 0 were changed above, so what was remembered as bound no longer
    // holds.
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
}

}  // namespace gldevice
}  // namespace engine
