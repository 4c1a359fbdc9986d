// The GPU copies of meshes, textures and line strips: made or refreshed when their version changes,
// freed when the resource is released.
#include "engine/render/GlRenderDeviceImpl.h"
#include "engine/render/MipLevels.h"

namespace engine {
namespace gldevice {

// Keeps GPU copies of meshes, textures and line strips in maps keyed by resource id, so that
// drawing code can ask for a handle at any time. MeshFor, TextureFor and LineFor compare the
// version stored in the map with the resource's own and upload again only when they differ, adding
// the bytes to the shared statistics. FreeReleased is the other end of that life: it deletes the
// GL objects of the resources listed in _released. IsClosed and HasFlatFaces examine a mesh once
// per upload, and IsOpaque answers from what TextureFor recorded.
void GlRenderDevice::FreeReleased() {
    for (const auto& r : _released) {
        if (r.kind == RenderResourceKind::Mesh) {
            auto it = _meshes.find(r.id);
            // A resource that was released before it was ever uploaded has no entry and nothing to
            // free.
            if (it == _meshes.end()) continue;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            _meshes.erase(it);
        } else if (r.kind == RenderResourceKind::Texture) {
            auto it = _textures.find(r.id);
            if (it == _textures.end()) continue;
            glDeleteTextures(1, &it->second.id);
            _textures.erase(it);
        } else {
            auto it = _lines.find(r.id);
            if (it == _lines.end()) continue;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            _lines.erase(it);
        }
    }
    _released.clear();
}

// Returns null for a mesh that cannot be drawn. That answer is cached as an index count of zero,
// so an unchanged bad mesh is neither checked nor logged again.
const GpuMesh* GlRenderDevice::MeshFor(const Mesh* mesh) {
    GpuMesh& g = _meshes[mesh->GetResourceId()];
    if (g.version == mesh->GetVersion()) return g.indexCount > 0 ? &g : nullptr;
    // Stored before the validity check, so a bad mesh warns once per version instead of on each
    // call.
    g.version = mesh->GetVersion();
    ++_meshUploads;
    if (!mesh->IsValid()) {
        g.indexCount = 0;
        Log::WarningF("Render", "Mesh '{}' is empty or inconsistent and is not drawn", mesh->name);
        return nullptr;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const auto& v = mesh->GetVertices();
    const auto& n = mesh->GetNormals();
    const auto& uv = mesh->GetUVs();
    std::vector<glm::vec3> computedNormals;
    const std::vector<glm::vec3>* normals = &n;
    // The source mesh is const, so missing normals are worked out on a temporary copy and taken
    // from there.
    if (n.empty()) {
        Mesh copy;
        copy.SetVertices(v);
        copy.SetIndices(mesh->GetIndices());
        copy.RecalculateNormals();
        computedNormals = copy.GetNormals();
        normals = &computedNormals;
    }
    // Eight floats a vertex: position, normal, UV. That is the 32 byte stride below, with the
    // normal at byte 12 and the UV at 24.
    _meshScratch.resize(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float* d = &_meshScratch[i * 8];
        glm::vec3 nn = (*normals)[i];
        glm::vec2 t = uv.empty() ? glm::vec2(0.0f) : uv[i];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z, d[6] = t.x,
        d[7] = t.y;
    }
    // The vertex array must be bound first: it records the index buffer binding and, for each
    // attribute pointer, the array buffer bound at that moment.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, _meshScratch.size() * sizeof(float), _meshScratch.data(), GL_STATIC_DRAW);
    _stats.uploadedBytes +=
        static_cast<long long>(_meshScratch.size() * sizeof(float) + mesh->GetIndices().size() * 4);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->GetIndices().size() * 4, mesh->GetIndices().data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    // Locations 3 to 10 advance once per instance: the model matrix takes 3 to 6, the normal
    // matrix columns 7 to 9 and the tint 10, as meshVertex declares them.
    for (GLuint loc = 3; loc <= 10; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->GetIndices().size());
    g.flatFaces = HasFlatFaces(*normals, mesh->GetIndices());
    g.closed = IsClosed(v, mesh->GetIndices());
    return &g;
}

// True when the triangles enclose a volume without gaps: each edge is shared by exactly two
// triangles that run along it in opposite directions. A cube of 12 triangles has 18 such edges;
// take one triangle away and three edges are left with a single use.
bool IsClosed(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    if (indices.empty()) return false;
    // One id per place: meshes repeat a corner for each face that meets there (flat faces, seams).
    std::unordered_map<std::uint64_t, std::uint32_t> places;
    std::vector<std::uint32_t> placeOf(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Corners are matched on a grid of 0.00001 units, so x = 0.5 and x = 0.500001 both round
        // to 50000.
        glm::dvec3 q = glm::round(glm::dvec3(vertices[i]) * 1e5);
        auto part = [](double x) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) & 0x1FFFFFu;
        };
        std::uint64_t key = part(q.x) | (part(q.y) << 21) | (part(q.z) << 42);
        // emplace keeps an existing entry, so a repeated place returns the id it got the first
        // time.
        placeOf[i] = places.emplace(key, static_cast<std::uint32_t>(places.size())).first->second;
    }
    // Per undirected edge: how many triangles use it, and the balance of its two directions.
    struct Use {
        int count = 0, balance = 0;
    };
    std::unordered_map<std::uint64_t, Use> edges;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::uint32_t p[3] = {placeOf[indices[t]], placeOf[indices[t + 1]], placeOf[indices[t + 2]]};
        if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2]) continue;  // a sliver at a pole: no area
        for (int e = 0; e < 3; ++e) {
            std::uint32_t a = p[e], b = p[(e + 1) % 3];
            // The smaller id goes in the high half, so 3 to 7 and 7 to 3 find the same entry; the
            // balance then gets +1 from one and -1 from the other.
            Use& use = edges[(static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b)];
            ++use.count;
            use.balance += a < b ? 1 : -1;
        }
    }
    for (const auto& [edge, use] : edges)
        if (use.count != 2 || use.balance != 0) return false;
    // If every triangle was skipped as degenerate there are no edges, and the mesh does not count
    // as closed.
    return !edges.empty();
}

// Compares the first corner's normal with the other two in each triangle, component by component.
// An index list without a full triangle gives true.
bool HasFlatFaces(const std::vector<glm::vec3>& normals, const std::vector<std::uint32_t>& indices) {
    auto same = [&](std::uint32_t a, std::uint32_t b) {
        glm::vec3 d = glm::abs(normals[a] - normals[b]);
        return d.x <= 1e-5f && d.y <= 1e-5f && d.z <= 1e-5f;
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (!same(indices[i], indices[i + 1]) || !same(indices[i], indices[i + 2])) return false;
    return true;
}

GLuint GlRenderDevice::TextureFor(const Texture2D* texture) {
    if (!texture) texture = Texture2D::White().get();
    GpuTexture& g = _textures[texture->GetResourceId()];
    int anisotropy = static_cast<int>(std::min<float>(QualitySettings::Current().anisotropy, _maxAnisotropy));
    // The texture's own level can only lower the limit: quality 8 with a texture level of 4 gives
    // 4, and level 0 leaves it at 8.
    if (texture->anisoLevel > 0) anisotropy = std::min(anisotropy, texture->anisoLevel);
    bool trilinear = texture->filterMode == FilterMode::Trilinear && QualitySettings::Current().trilinear;
    if (g.version == texture->GetVersion() && g.anisotropy == anisotropy && g.trilinear == trilinear)
        return g.id;
    bool alphaOnly = texture->GetFormat() == TextureFormat::Alpha8;
    if (g.version != texture->GetVersion() &&
        (g.width != texture->GetWidth() || g.height != texture->GetHeight() || g.alphaOnly != alphaOnly)) {
        // Storage for every mip level at once: making the mipmaps then allocates nothing more (a
        // texture given its first level alone is allocated again, whole, when its mipmaps are made).
        if (g.id) glDeleteTextures(1, &g.id);
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        int levels = 1;
        // Halves the longer side down to 1: 100, 50, 25, 12, 6, 3, 1 makes seven levels. Storage
        // made this way is immutable, so a new size or format needs a new texture object.
        for (int size = std::max(texture->GetWidth(), texture->GetHeight()); size > 1; size /= 2) ++levels;
        glTexStorage2D(GL_TEXTURE_2D, levels, alphaOnly ? GL_R8 : GL_RGBA8, texture->GetWidth(),
                       texture->GetHeight());
        g.width = texture->GetWidth();
        g.height = texture->GetHeight();
        g.alphaOnly = alphaOnly;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != texture->GetVersion()) {
        // Rows are tightly packed. With GL's default alignment of 4, a one byte texture 5 texels
        // wide would be read as 8 bytes a row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->GetWidth(), texture->GetHeight(),
                        alphaOnly ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->GetPixels().data());
        if (alphaOnly) {
            // One byte a texel, read as white with that coverage.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        UploadMipLevels(*texture);
        const auto& px = texture->GetPixels();
        std::size_t stride = alphaOnly ? 1 : 4;
        g.opaque = true;
        // Looks at the alpha byte of each texel (offset 3 of 4, or the only byte) and stops at the
        // first one below 255.
        for (std::size_t i = stride - 1; i < px.size() && g.opaque; i += stride) g.opaque = px[i] == 255;
        _stats.uploadedBytes += static_cast<long long>(texture->GetPixels().size());
        GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        // This must follow the mip levels and the opacity scan, which both read the pixels. A
        // later change of quality setting touches only the filter parameters and needs no pixels.
        texture->ReleasePixels();  // the driver holds its copy now
    }
    GLint minFilter = texture->filterMode == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST
                      : trilinear                              ? GL_LINEAR_MIPMAP_LINEAR
                                                               : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    if (_maxAnisotropy > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, static_cast<float>(anisotropy));
    g.version = texture->GetVersion();
    g.anisotropy = anisotropy;
    g.trilinear = trilinear;
    return g.id;
}

// The smaller levels made here rather than by glGenerateMipmap: a software rasteriser draws them,
// compiling that draw's code for each new format and size class first (a tenth of a second each,
// in the frame that first shows a screen); these come out byte for byte the same.
void GlRenderDevice::UploadMipLevels(const Texture2D& texture) {
    bool alphaOnly = texture.GetFormat() == TextureFormat::Alpha8;
    int channels = texture.BytesPerPixel();
    int width = texture.GetWidth(), height = texture.GetHeight();
    std::vector<std::uint8_t> above, level;
    const std::uint8_t* source = texture.GetPixels().data();
    for (int index = 1; width > 1 || height > 1; ++index) {
        MakeNextMipLevel(source, width, height, channels, level);
        width = NextMipSize(width);
        height = NextMipSize(height);
        glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, width, height, alphaOnly ? GL_RED : GL_RGBA,
                        GL_UNSIGNED_BYTE, level.data());
        // The level just made becomes the source of the next one, and the older buffer is reused
        // for output, so a level is never written over its own source.
        std::swap(above, level);
        source = above.data();
    }
}

// Only looks the texture up and never uploads it, so the answer is false until TextureFor has been
// called for it.
bool GlRenderDevice::IsOpaque(const Texture2D* texture) {
    if (!texture) texture = Texture2D::White().get();
    auto it = _textures.find(texture->GetResourceId());
    return it != _textures.end() && it->second.opaque;
}

// Turns the strip into a ribbon with two vertices per point, both at the point itself; lineVertex
// moves them apart toward the two sides.
const GpuLine* GlRenderDevice::LineFor(const LineStrip* strip) {
    GpuLine& g = _lines[strip->GetResourceId()];
    if (g.version == strip->GetVersion()) return g.indexCount > 0 ? &g : nullptr;
    g.version = strip->GetVersion();
    const auto& points = strip->GetPositions();
    int count = static_cast<int>(points.size());
    if (count < 2) {
        g.indexCount = 0;
        return nullptr;
    }
    // A loop repeats its first point at the end to close the ribbon: 3 points give 4 pairs, 8
    // vertices and 18 indices. Its neighbours wrap around, so both ends of the seam get the same
    // direction.
    int total = strip->GetLoop() ? count + 1 : count;
    auto at = [&](int i) { return points[((i % count) + count) % count]; };
    _lineScratch.clear();
    _indexScratch.clear();
    for (int i = 0; i < total; ++i) {
        glm::vec3 p = at(i);
        glm::vec3 prev = i > 0 || strip->GetLoop() ? at(i - 1) : p;
        glm::vec3 next = i + 1 < total || strip->GetLoop() ? at(i + 1) : p;
        float t = static_cast<float>(i) / (total - 1);
        _lineScratch.push_back({p, prev, next, {1.0f, t}});
        _lineScratch.push_back({p, prev, next, {-1.0f, t}});
        if (i + 1 < total) {
            // Point i owns vertices 2i and 2i + 1, so segment 1 joins 2, 3, 4 and 5 with the
            // triangles 2 3 4 and 3 5 4.
            std::uint32_t a = 2 * i;
            _indexScratch.insert(_indexScratch.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, _lineScratch.size() * sizeof(LineVertex), _lineScratch.data(),
                 GL_STATIC_DRAW);
    _stats.uploadedBytes +=
        static_cast<long long>(_lineScratch.size() * sizeof(LineVertex) + _indexScratch.size() * 4);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, _indexScratch.size() * 4, _indexScratch.data(), GL_STATIC_DRAW);
    for (GLuint loc = 0; loc < 3; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(loc * 12)));
    }
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(36));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(_indexScratch.size());
    return &g;
}

}  // namespace gldevice
}  // namespace engine
