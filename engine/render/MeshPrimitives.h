// Generated primitive meshes with normals and UVs. Sizes follow the usual conventions of component
// engines, so templates can scale them the same way: a unit cube, a sphere of diameter 1, a
// cylinder and a capsule 2 high and 1 across, a 10 × 10 plane facing +Y, a unit quad facing −Z and
// a unit wedge (a ramp rising toward +Z). LowSphere is the sphere with few faces, for scenery seen
// from afar (tree crowns, boulders), where the full sphere's triangles would be wasted.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Wedge, LowSphere };

namespace MeshPrimitives {
MeshPtr CreateBox(glm::vec3 size = glm::vec3(1.0f));
MeshPtr CreateSphere(float radius = 0.5f, int slices = 32, int stacks = 16);
MeshPtr CreateCylinder(float radius = 0.5f, float height = 2.0f, int slices = 32);
MeshPtr CreateCapsule(float radius = 0.5f, float height = 2.0f, int slices = 32, int capStacks = 8);
// A grid on XZ facing +Y; UVs run 0..1 over the whole plane.
MeshPtr CreatePlane(float width = 10.0f, float depth = 10.0f, int divisions = 10);
MeshPtr CreateQuad(float width = 1.0f, float height = 1.0f);
MeshPtr CreateWedge(glm::vec3 size = glm::vec3(1.0f));

MeshPtr Create(PrimitiveType type);
// The same mesh object for every call with one type (shared meshes batch together).
const MeshPtr& GetShared(PrimitiveType type);
// "Cube", "Sphere", ... (also "Box", "Ramp"); false for an unknown name.
bool TypeFromName(std::string_view name, PrimitiveType& out);
}  // namespace MeshPrimitives

}  // namespace engine
