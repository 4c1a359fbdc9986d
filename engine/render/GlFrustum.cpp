// View frustums and the world boxes of meshes, for culling what a pass cannot see.
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

Frustum FrustumOf(const glm::mat4& m) {
    Frustum f;
    glm::vec4 rows[4] = {
        glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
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

}  // namespace gldevice
}  // namespace engine
