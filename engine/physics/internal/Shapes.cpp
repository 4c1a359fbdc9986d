// Bullet shapes built from colliders at their world scale.
#include <algorithm>
#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_detail {

namespace {
// Below this a scale axis counts as zero: such a shape never reaches Bullet.
constexpr float kZeroScale = 1e-6f;

// One vanishing axis is enough: a scale of (1, 0, 1) counts as zero. It is asked of the scale and
// again of a box's half extents, since a zero size at a sound scale leaves the box just as flat.
bool HasZeroAxis(const glm::vec3& s) {
    return std::fabs(s.x) < kZeroScale || std::fabs(s.y) < kZeroScale || std::fabs(s.z) < kZeroScale;
}
}  // namespace

// Builds the Bullet shape of a collider at its current world scale. Standalone (static and
// trigger) colliders carry their center in their object's placement; children in the compound.
void WorldImpl::BuildColliderShape(ColliderRecord& c, bool forDynamicBody) {
    // A sphere is resized rather than made again (a pooled bullet switched on costs nothing).
    std::unique_ptr<btCollisionShape> old = std::move(c.btShape);
    // A recycled record has no built shape, only the sphere KeepSpare left it. Whatever ends up in
    // `old` and is not reused below is freed on return.
    if (!old) old = std::move(c.spareShape);
    c.meshArray.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    // Holds until a shape is complete: each early return below leaves the collider excluded, with
    // a null btShape.
    c.excluded = true;
    c.builtForDynamic = forDynamicBody;
    const ColliderShape& s = c.shape;
    glm::vec3 scale = glm::abs(c.scale);
    if (HasZeroAxis(scale)) return;
    switch (s.kind) {
        case ColliderShape::Box: {
            glm::vec3 half = glm::abs(s.size) * scale * 0.5f;
            if (HasZeroAxis(half)) return;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            float smallest = std::min({half.x, half.y, half.z});
            // A quarter of the smallest half extent, at most 0.04, so that the margin stays well
            // inside a thin box: a half extent of 0.08 gives 0.02, and from 0.16 up the cap
            // applies.
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            c.btShape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 3, 2) gives 1.5.
            float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
            if (r < kZeroScale) return;
            // The collider may have been a box or a mesh before, so the type is checked ahead of
            // the cast.
            if (old && old->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                static_cast<btSphereShape*>(old.get())->setUnscaledRadius(r);  // as built with r
                c.btShape = std::move(old);
            } else {
                c.btShape = std::make_unique<btSphereShape>(r);
            }
            break;
        }
        case ColliderShape::Capsule: {
            int d = s.direction;
            float across = d == 0   ? std::max(scale.y, scale.z)
                           : d == 1 ? std::max(scale.x, scale.z)
                                    : std::max(scale.x, scale.y);
            float r = std::fabs(s.radius) * across;
            float h = std::fabs(s.height) * scale[d];
            if (r < kZeroScale) return;
            // Bullet's capsule height leaves out the two caps, while h includes them: h 6 with r 1
            // gives a cylinder of 4. A height below the diameter gives 0, which leaves a ball of
            // radius r.
            float cylinder = std::max(0.0f, h - 2.0f * r);
            if (d == 0)
                c.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (d == 1)
                c.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                c.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ColliderShape::Mesh: {
            if (!s.mesh || s.mesh->vertices.empty()) return;
            // Bullet's triangle mesh shape is for objects that don't move dynamically, so a
            // dynamic body gets the convex hull even of a concave mesh.
            if (s.convex || forDynamicBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The signed scale is used here, not its absolute value, so a mirrored object gets
                // a mirrored shape. Passing false puts off the bounds, which are then computed
                // once after the last point.
                for (const glm::vec3& v : s.mesh->vertices) hull->addPoint(ToBt(v * c.scale), false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                c.btShape = std::move(hull);
            } else {
                if (s.mesh->indices.size() < 3) return;
                c.meshVertices.reserve(s.mesh->vertices.size() * 3);
                for (const glm::vec3& v : s.mesh->vertices) {
                    glm::vec3 p = v * c.scale;
                    c.meshVertices.insert(c.meshVertices.end(), {p.x, p.y, p.z});
                }
                c.meshIndices.assign(s.mesh->indices.begin(), s.mesh->indices.end());
                btIndexedMesh part;
                // Whole triangles only: 7 indices make 2, and the last index is ignored.
                part.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
                part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
                part.m_triangleIndexStride = 3 * sizeof(int);
                part.m_numVertices = static_cast<int>(s.mesh->vertices.size());
                // Taken once the vectors are filled, as growing them would move their storage from
                // under Bullet.
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
                part.m_vertexStride = 3 * sizeof(btScalar);
                c.meshArray = std::make_unique<btTriangleIndexVertexArray>();
                c.meshArray->addIndexedMesh(part, PHY_INTEGER);
                c.btShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
            }
            break;
        }
    }
    // ResolveWrapper and ChildPairCollides cast this pointer back to a ColliderRecord, so it must
    // be the record itself.
    c.btShape->setUserPointer(&c);
    c.excluded = false;
}

// Static and trigger colliders are collision objects of their own.

}  // namespace engine::physics_detail
