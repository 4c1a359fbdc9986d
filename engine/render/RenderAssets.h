// Named meshes, materials and textures that templates refer to by name. Built in: the primitive
// meshes ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Wedge"), the procedural
// textures ("Procedural/Paper", "Procedural/WoodGrain", "Procedural/Stone", "Procedural/TiledFloor",
// "Procedural/Checker", "Procedural/Clouds") and the default materials ("Default-Material",
// "Default-Skybox", "Sprites-Default", "Default-Line"). The asset store adds loaded ones. A name
// always gives the same object, so everything that names one material shares it (and batches).
#pragma once

#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::RenderAssets {

// Null when there is no such name (and no built-in of that name).
MeshPtr FindMesh(std::string_view name);
MaterialPtr FindMaterial(std::string_view name);
TexturePtr FindTexture(std::string_view name);

// Registering a name again replaces the entry.
void AddMesh(const std::string& name, MeshPtr mesh);
void AddMaterial(const std::string& name, MaterialPtr material);
void AddTexture(const std::string& name, TexturePtr texture);

// The name an object was registered or built under ("" when it has none).
std::string NameOf(const Mesh* mesh);
std::string NameOf(const Material* material);
std::string NameOf(const Texture2D* texture);

// Drops every entry that was added (built-ins come back on the next lookup). Tests.
void Clear();

}  // namespace engine::RenderAssets
