/*
 * Holds a triangle mesh and hands it to the physics world through Shape(). Triangles come from
 * SetMesh() or, if there are none when the collider is enabled, from the installed mesh source.
 * Each replacement builds a new MeshData and raises the mesh version.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(MeshCollider, Collider) {
    type.Field("convex", &MeshCollider::convex);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    auto data = std::make_shared<MeshData>();
    data->vertices = std::move(vertices);
    std::size_t dropped = 0;
    // Takes whole triangles only: 7 indices give those starting at 0 and 3, and the one left over
    // is counted as one more dropped triangle in the warning.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        std::size_t n = data->vertices.size();
        if (a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        data->indices.insert(data->indices.end(), {a, b, c});
    }
    if (dropped || indices.size() % 3)
        Log::WarningF("MeshCollider", "{}: {} triangles with bad indices dropped", name(),
                      dropped + (indices.size() % 3 ? 1 : 0));
    _mesh = std::move(data);
    // Marks the change even if the new data happens to lie at the old address, where comparing
    // pointers would show none.
    ++_meshVersion;
}

void MeshCollider::SetMesh(const glm::vec3* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                           std::size_t indexCount) {
    SetMesh(std::vector<glm::vec3>(vertices, vertices + vertexCount),
            std::vector<std::uint32_t>(indices, indices + indexCount));
}

namespace {
MeshCollider::MeshSource& Source() {
    static MeshCollider::MeshSource source;
    return source;
}
}  // namespace

void MeshCollider::SetMeshSource(MeshSource source) {
    Source() = std::move(source);
}

void MeshCollider::OnEnable() {
    // Runs before the base class adds the collider to the world, so the fetched triangles are
    // there by then.
    if (!_mesh && Source()) {
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        if (Source()(*gameObject(), vertices, indices)) SetMesh(std::move(vertices), std::move(indices));
    }
    Collider::OnEnable();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Mesh;
    // A plain pointer, owned by this collider: the next SetMesh() may free what it points to.
    s.mesh = _mesh.get();
    s.convex = convex;
    s.meshVersion = _meshVersion;
    return s;
}

}  // namespace engine
