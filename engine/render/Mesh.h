// A triangle mesh on the CPU side: positions, normals, texture coordinates and indices, with its
// bounds. The GPU back end uploads it the first time it is drawn and again only after a change.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderResource.h"

namespace engine {

// Axis-aligned box given by its centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
};

class Mesh : public RenderResource {
public:
    explicit Mesh(std::string name = {});
    ~Mesh();

    std::string name;

    const std::vector<glm::vec3>& GetVertices() const { return _vertices; }
    const std::vector<glm::vec3>& GetNormals() const { return _normals; }
    const std::vector<glm::vec2>& GetUVs() const { return _uvs; }
    const std::vector<std::uint32_t>& GetIndices() const { return _indices; }
    std::size_t GetTriangleCount() const { return _indices.size() / 3; }

    // Setting vertices recomputes the bounds. Normals and UVs must match the vertex count when
    // given; missing ones are filled (normals computed from the triangles, UVs zero) at upload.
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUVs(std::vector<glm::vec2> uvs);
    void SetIndices(std::vector<std::uint32_t> indices);
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }

    // True when the arrays are consistent enough to draw (indices in range, whole triangles).
    bool IsValid() const;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
