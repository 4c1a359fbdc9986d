// Mesh data, bounds and normal generation.
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

namespace engine {

// Keeps a mesh's vertex arrays and the data derived from them. Each setter replaces one whole
// array without checking it against the others and marks the resource changed, so arrays can be
// set in any order and IsValid tells whether they fit together. RecalculateNormals reads positions
// and indices, so it belongs after both.
Mesh::Mesh(std::string meshName) : RenderResource(RenderResourceKind::Mesh), name(std::move(meshName)) {}
Mesh::~Mesh() = default;

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    MarkChanged();
}

void Mesh::SetUVs(std::vector<glm::vec2> uvs) {
    _uvs = std::move(uvs);
    MarkChanged();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    _indices = std::move(indices);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    glm::vec3 lo = _vertices[0], hi = _vertices[0];
    for (const auto& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(_vertices.size(), glm::vec3(0.0f));
    // One or two leftover indices at the end are skipped.
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        std::uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
        // Left unnormalised: the cross product's length is twice the triangle's area, so larger
        // triangles weigh more in the shared normals.
        glm::vec3 n = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices that no triangle uses, or whose face normals cancel out, get +Y instead of a
        // division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    _normals = std::move(normals);
    MarkChanged();
}

bool Mesh::IsValid() const {
    if (_vertices.empty() || _indices.empty() || _indices.size() % 3 != 0) return false;
    if (!_normals.empty() && _normals.size() != _vertices.size()) return false;
    if (!_uvs.empty() && _uvs.size() != _vertices.size()) return false;
    for (auto i : _indices)
        if (i >= _vertices.size()) return false;
    return true;
}

}  // namespace engine
