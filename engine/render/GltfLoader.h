// Meshes from glTF 2.0 files (.gltf with its buffers, or .glb). All triangle primitives of the
// default scene are merged into one mesh in the scene's units, with node transforms applied and the
// file's right-handed axes turned into ours (+X right, +Y up, +Z forward).
#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// Null with an error line (and `error` filled when given) when the file cannot be read or holds
// no triangles.
MeshPtr LoadGltfMesh(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
