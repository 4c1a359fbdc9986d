// A collider made of a mesh's triangles, fed as plain arrays (so that any mesh source can feed it).
// A triangle mesh suits static and kinematic objects; on a dynamic body, or with `convex` set, the
// physics world uses the convex hull of the vertices instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct MeshData {
    std::vector<glm::vec3> vertices;     // in the object's own space
    std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    bool convex = false;

    // Where a mesh collider with no triangles of its own takes them when it is enabled (templates
    // and copies carry no triangles): whoever owns meshes (the renderer) installs a function that
    // fills the triangles of an object's mesh and answers whether it has one.
    using MeshSource = std::function<bool(const GameObject& object, std::vector<glm::vec3>& vertices,
                                          std::vector<std::uint32_t>& indices)>;
    static void SetMeshSource(MeshSource source);

    // Replaces the triangles. Indices out of range and incomplete triangles are dropped.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    void SetMesh(const glm::vec3* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                 std::size_t indexCount);
    const MeshData* mesh() const { return _mesh.get(); }

    ColliderShape Shape() const override;
    void OnEnable() override;

private:
    std::shared_ptr<const MeshData> _mesh;
    unsigned _meshVersion = 0;
};

}  // namespace engine
