// glTF reading through tinygltf (its implementation lives in libtinygltf).
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"

namespace engine {

namespace {

// Turns a glTF file into one engine mesh. LoadGltfMesh parses the file, then AddNode walks the
// node tree and multiplies transforms on the way down. For each mesh primitive, AddPrimitive reads
// the attributes and indices into plain arrays and appends them to a shared Merge in world space.
// Positions, normals and UVs grow in step, one entry each per vertex, so an index is valid for all
// three. A false return from any step ends the walk, and no mesh is built from the partial result.
struct Merge {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Starts true and is ANDed per primitive, so it stays true only while every merged primitive
    // has brought usable normals.
    bool anyNormals = true;
};

// Reads `count` elements of an accessor as floats (`components` each); false on a layout we do
// not take (sparse accessors, normalised integers).
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, int components, std::vector<float>& out) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return false;
    const auto& a = model.accessors[accessorIndex];
    // Without a buffer view the accessor has no bytes to point at, so it is refused along with the
    // other layouts.
    if (a.sparse.isSparse || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.bufferView < 0)
        return false;
    if (tinygltf::GetNumComponentsInType(a.type) != components) return false;
    const auto& view = model.bufferViews[a.bufferView];
    const auto& buffer = model.buffers[view.buffer];
    // A byteStride of 0 means tightly packed, so the step is the element size: 12 bytes for three
    // floats. Interleaved data gives its own, larger step.
    std::size_t stride = view.byteStride ? view.byteStride : components * sizeof(float);
    std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
    // stride 32 end at start + 2 * 32 + 12 = start + 76. The count test comes first because count
    // - 1 would wrap around at zero.
    if (a.count > 0 && start + (a.count - 1) * stride + components * sizeof(float) > buffer.data.size())
        return false;
    out.resize(a.count * components);
    // Copied with memcpy because the byte offset need not be aligned for a float.
    for (std::size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * components], &buffer.data[start + i * stride], components * sizeof(float));
    return true;
}

// Widens 1, 2 or 4 byte indices to 32 bits, with the same stride and end-of-buffer rules as
// ReadFloats. Index values are not checked here; AddPrimitive compares them with its vertex count.
bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<std::uint32_t>& out) {
    const auto& a = model.accessors[accessorIndex];
    if (a.sparse.isSparse || a.bufferView < 0) return false;
    const auto& view = model.bufferViews[a.bufferView];
    const auto& buffer = model.buffers[view.buffer];
    int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size != 1 && size != 2 && size != 4) return false;
    std::size_t stride = view.byteStride ? view.byteStride : size;
    std::size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + (a.count - 1) * stride + size > buffer.data.size()) return false;
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        // glTF stores integers little-endian, so they are put together byte by byte whatever the
        // host's order: bytes 0x34 0x12 give 0x1234. The top byte of a 4-byte index is cast to
        // unsigned before its shift, which keeps it out of the sign bit of an int.
        const unsigned char* p = &buffer.data[start + i * stride];
        if (size == 1)
            out[i] = p[0];
        else if (size == 2)
            out[i] = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
        else
            out[i] = static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                                (static_cast<std::uint32_t>(p[3]) << 24));
    }
    return true;
}

// A full 16-value matrix wins over separate translation, rotation and scale. Parts the node leaves
// out count as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        // tinygltf holds the values as doubles in column-major order, which is also glm's order,
        // so they load directly and are narrowed afterwards.
        glm::dmat4 m = glm::make_mat4(node.matrix.data());
        return glm::mat4(m);
    }
    // Built as T * R * S, so a point is scaled first, then rotated, then moved. Another order
    // would let the scale or rotation act on the translation.
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a quaternion as x, y, z, w while this glm constructor takes w first, hence
    // element 3 in front.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const glm::mat4& world,
                  Merge& merge, std::string& error) {
    // A mode of -1 means the file gave none, and glTF's default is triangles. Strips and fans are
    // skipped too; returning true lets the rest of the file load.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines: skipped
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return true;
    std::vector<float> p, n, t;
    if (!ReadFloats(model, pos->second, 3, p)) {
        error = "positions in a layout that is not read";
        return false;
    }
    std::size_t count = p.size() / 3;
    auto nIt = prim.attributes.find("NORMAL");
    // Normals that are missing, unreadable or of another count are no error: the primitive loads
    // without them. UVs below are treated alike, whereas unreadable positions fail the load.
    bool hasNormals =
        nIt != prim.attributes.end() && ReadFloats(model, nIt->second, 3, n) && n.size() == p.size();
    auto tIt = prim.attributes.find("TEXCOORD_0");
    bool hasUVs =
        tIt != prim.attributes.end() && ReadFloats(model, tIt->second, 2, t) && t.size() == count * 2;
    merge.anyNormals = merge.anyNormals && hasNormals;
    std::vector<std::uint32_t> idx;
    // Without an index list the vertices are taken in order, so 0, 1, 2 form the first triangle.
    if (prim.indices >= 0) {
        if (!ReadIndices(model, prim.indices, idx)) {
            error = "indices in a layout that is not read";
            return false;
        }
    } else {
        idx.resize(count);
        for (std::size_t i = 0; i < count; ++i) idx[i] = static_cast<std::uint32_t>(i);
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // multiplies a normal's x by 0.5, not 2. The cut to 3x3 drops the translation, which must not
    // affect directions.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // Taken before this primitive's vertices are added. If 24 are already merged, its local index
    // 0 becomes 24.
    std::uint32_t base = static_cast<std::uint32_t>(merge.positions.size());
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3 wp = glm::vec3(world * glm::vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1.0f));
        merge.positions.push_back({-wp.x, wp.y, wp.z});  // right-handed to left-handed: mirror X
        glm::vec3 wn = hasNormals
                           ? glm::normalize(normalMatrix * glm::vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]))
                           : glm::vec3(0, 1, 0);
        merge.normals.push_back({-wn.x, wn.y, wn.z});
        merge.uvs.push_back(hasUVs ? glm::vec2(t[i * 2], t[i * 2 + 1]) : glm::vec2(0.0f));
    }
    // Leftover indices that do not fill a triangle are dropped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        // Checked against this primitive's own count before base is added; afterwards a bad index
        // could silently land in another primitive's vertices.
        if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count) {
            error = "an index beyond the vertices";
            return false;
        }
        // The mirror turns the winding; swap two corners to keep faces facing out.
        merge.indices.insert(merge.indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
    }
    return true;
}

// Depth-first walk that passes the accumulated transform by value of position in the tree, so a
// mesh used by two nodes is merged twice, once at each place.
bool AddNode(const tinygltf::Model& model, int nodeIndex, const glm::mat4& parent, Merge& merge,
             std::string& error, int depth) {
    // Roots enter at depth 0, so 65 levels are accepted. The limit is what ends the recursion when
    // nodes refer back to each other.
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()) || depth > 64) {
        error = "a node index out of range (or a cycle)";
        return false;
    }
    const auto& node = model.nodes[nodeIndex];
    // The parent stands on the left, so the node's own transform applies first and its ancestors'
    // after it.
    glm::mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
        for (const auto& prim : model.meshes[node.mesh].primitives)
            if (!AddPrimitive(model, prim, world, merge, error)) return false;
    for (int child : node.children)
        if (!AddNode(model, child, world, merge, error, depth + 1)) return false;
    return true;
}

}  // namespace

MeshPtr LoadGltfMesh(const std::filesystem::path& path, std::string* errorOut) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    bool binary = path.extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path.string())
                     : loader.LoadASCIIFromFile(&model, &error, &warning, path.string());
    Merge merge;
    if (ok) {
        std::vector<int> roots;
        // A negative defaultScene means the file names none; the first scene is then used.
        int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (sceneIndex < static_cast<int>(model.scenes.size()))
            roots = model.scenes[sceneIndex].nodes;
        else
            for (int i = 0; i < static_cast<int>(model.nodes.size()); ++i) roots.push_back(i);
        for (int root : roots)
            if (!(ok = AddNode(model, root, glm::mat4(1.0f), merge, error, 0))) break;
        // A file can parse well and still hold nothing to draw, such as one with only lines or
        // points, and that counts as a failure.
        if (ok && merge.indices.empty()) {
            ok = false;
            error = "no triangles";
        }
    }
    if (!ok) {
        Log::ErrorF("Render", "Cannot read mesh '{}': {}", path.string(),
                    error.empty() ? "unreadable file" : error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(path.stem().string());
    mesh->SetVertices(std::move(merge.positions));
    mesh->SetIndices(std::move(merge.indices));
    mesh->SetUVs(std::move(merge.uvs));
    // One primitive without normals makes the whole mesh recalculate them, including those parts
    // that had their own.
    if (merge.anyNormals)
        mesh->SetNormals(std::move(merge.normals));
    else
        mesh->RecalculateNormals();
    return mesh;
}

}  // namespace engine
