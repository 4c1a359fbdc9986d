// Mesh filter and renderer registration and the renderer list.
#include "engine/render/MeshRenderer.h"

#include "engine/render/ActiveList.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Tracks the enabled mesh renderers and works out their world-space bounds. Enabling adds a
// renderer to the list that All returns and disabling removes it; GetMesh finds the mesh whose
// local box bounds transforms.
ENGINE_REGISTER(MeshFilter, engine::Component) {
    type.Field("mesh", &MeshFilter::mesh);
}

ENGINE_REGISTER(MeshRenderer, engine::Renderer) {}

namespace {
ActiveList<MeshRenderer>& Renderers() {
    static ActiveList<MeshRenderer> list;
    return list;
}
}  // namespace

void MeshRenderer::OnEnable() {
    Renderers().Add(this);
}
void MeshRenderer::OnDisable() {
    Renderers().Remove(this);
}
const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Renderers().Items();
}

Mesh* MeshRenderer::GetMesh() {
    // Looked up until a filter is found, then kept; the mesh itself is read from it on each call.
    if (!_filter) _filter = gameObject()->GetComponent<MeshFilter>();
    return _filter ? _filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() {
    Bounds b;
    const glm::mat4& m = transform()->localToWorldMatrix();
    Mesh* mesh = GetMesh();
    if (!mesh) {
        b.center = glm::vec3(m[3]);
        return b;
    }
    b.center = glm::vec3(m * glm::vec4(mesh->GetBounds().center, 1.0f));
    glm::mat3 a(m);
    glm::vec3 e = mesh->GetBounds().extents;
    // Absolute values keep the half sizes from cancelling or turning negative: a quarter turn
    // about Y takes (1, 2, 3) to (3, 2, 1).
    b.extents = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    return b;
}

}  // namespace engine
