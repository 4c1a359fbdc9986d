// The first phase of a step: the scene graph pushed into Bullet. Records of components gone are
// forgotten, ownership of colliders follows the hierarchy, shapes follow fields and scale, bodies
// follow teleports, moves, field changes, velocities and forces.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {

namespace {

constexpr float kZeroScale = 1e-6f;

bool HasZeroAxis(const glm::vec3& s) {
    return std::fabs(s.x) < kZeroScale || std::fabs(s.y) < kZeroScale || std::fabs(s.z) < kZeroScale;
}

// The collider's world placement, its center included (the center is in scaled object space).
btTransform ColliderPose(const Collider& c, const glm::vec3& center) {
    const Transform* t = c.transform();
    return ToBt(t->TransformPoint(center), t->rotation());
}

btTransform BodyPose(const Rigidbody& rb) { return ToBt(rb.transform()->position(), rb.transform()->rotation()); }

btVector3 LinearFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
}

}  // namespace

BodyRecord* WorldImpl::FindOwner(const ColliderRecord& c) const {
    for (const Transform* t = c.collider->transform(); t; t = t->parent()) {
        auto it = bodyByObject.find(t->gameObject());
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

// Builds the Bullet shape of a collider at its current world scale. Standalone (static and
// trigger) colliders carry their center in their object's placement; children in the compound.
void WorldImpl::BuildColliderShape(ColliderRecord& c, bool forDynamicBody) {
    c.btShape.reset();
    c.meshArray.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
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
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            c.btShape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
            if (r < kZeroScale) return;
            c.btShape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Capsule: {
            int d = s.direction;
            float across = d == 0 ? std::max(scale.y, scale.z) : d == 1 ? std::max(scale.x, scale.z)
                                                                     : std::max(scale.x, scale.y);
            float r = std::fabs(s.radius) * across;
            float h = std::fabs(s.height) * scale[d];
            if (r < kZeroScale) return;
            float cylinder = std::max(0.0f, h - 2.0f * r);
            if (d == 0) c.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (d == 1) c.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
            else c.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ColliderShape::Mesh: {
            if (!s.mesh || s.mesh->vertices.empty()) return;
            if (s.convex || forDynamicBody) {
                auto hull = std::make_unique<btConvexHullShape>();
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
                part.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
                part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
                part.m_triangleIndexStride = 3 * sizeof(int);
                part.m_numVertices = static_cast<int>(s.mesh->vertices.size());
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
                part.m_vertexStride = 3 * sizeof(btScalar);
                c.meshArray = std::make_unique<btTriangleIndexVertexArray>();
                c.meshArray->addIndexedMesh(part, PHY_INTEGER);
                c.btShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
            }
            break;
        }
    }
    c.btShape->setUserPointer(&c);
    c.excluded = false;
}

// Static and trigger colliders are collision objects of their own.
void WorldImpl::RebuildStandalone(ColliderRecord& c) {
    RemoveObjectFromWorld(c);
    BuildColliderShape(c, false);
    c.dirty = false;
    if (c.excluded) return;
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(KindCollider);
        c.object->setUserPointer(&c);
    }
    c.object->setCollisionShape(c.btShape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.role == ColliderRecord::Role::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(c.material.friction);
    c.object->setRestitution(c.material.bounciness);
    c.object->setUserIndex2(static_cast<int>(1u << c.layer));
    c.object->setWorldTransform(ColliderPose(*c.collider, c.shape.center));
    c.object->setUserIndex3(steps);
    anyMoved = true;
    AddObjectToWorld(c);
}

void WorldImpl::PlaceStandalone(ColliderRecord& c) {
    if (!c.object || c.excluded) return;
    c.object->setWorldTransform(ColliderPose(*c.collider, c.shape.center));
    c.object->setUserIndex3(steps);
    anyMoved = true;
    if (c.inWorld) world->updateSingleAabb(c.object.get());
}

// Compares a live collider with what was built and marks what must be rebuilt.
void WorldImpl::SyncCollider(ColliderRecord& c) {
    Collider* col = c.collider;
    Transform* t = col->transform();
    bool changed = t->hasChanged;
    if (ownersDirty || changed) {
        BodyRecord* owner = FindOwner(c);
        if (owner != c.owner) {
            if (c.owner) {
                c.owner->dirty = true;
                if (c.role == ColliderRecord::Role::Child) RemoveBodyFromWorld(*c.owner);  // it holds our shape
            }
            if (owner) owner->dirty = true;
            c.owner = owner;
            c.dirty = true;
        }
    }
    using Role = ColliderRecord::Role;
    Role role = col->isTrigger ? Role::Trigger : (c.owner ? Role::Child : Role::Static);
    if (role != c.role) {
        if ((role == Role::Child || c.role == Role::Child) && c.owner) c.owner->dirty = true;
        if (c.role == Role::Child && c.owner) RemoveBodyFromWorld(*c.owner);  // it holds our shape
        if (c.role != Role::Child && role == Role::Child) RemoveObjectFromWorld(c);
        c.role = role;
        c.dirty = true;
    }
    ColliderShape shape = col->Shape();
    if (!(shape == c.shape)) {
        c.shape = shape;
        c.dirty = true;
    }
    if (changed || c.dirty) {
        glm::vec3 scale = t->lossyScale();
        if (scale != c.scale) {
            c.scale = scale;
            c.dirty = true;
        }
    }
    int layer = col->gameObject()->layer();
    if (layer != c.layer) {
        c.layer = layer;
        if (c.object) c.object->setUserIndex2(static_cast<int>(1u << layer));
        if (c.role == ColliderRecord::Role::Child && c.owner) c.owner->dirty = true;  // its layers changed
        if (c.inWorld) {
            RemoveObjectFromWorld(c);
            AddObjectToWorld(c);
        }
    }
    if (!(col->material == c.material)) {
        c.material = col->material;
        if (c.object) {
            c.object->setFriction(c.material.friction);
            c.object->setRestitution(c.material.bounciness);
        }
        if (role == Role::Child && c.owner) c.owner->dirty = true;
    }

    if (role == Role::Child) {
        if (c.dirty) {
            c.owner->dirty = true;
        } else if (changed && !c.owner->dirty && c.owner->rb) {
            // Moved relative to its body? (Moving with the body changes nothing.)
            btTransform rel = BodyPose(*c.owner->rb).inverse() * ColliderPose(*col, c.shape.center);
            glm::vec3 p = ToGlm(rel.getOrigin());
            glm::quat q = ToGlm(rel.getRotation());
            if (glm::length(p - c.localPosition) > 1e-5f || std::fabs(glm::dot(q, c.localRotation)) < 1.0f - 1e-6f) {
                if (c.owner->compound && c.childIndex >= 0 && c.owner->body) {
                    // Only its place in the body changed (an animated part): move the child, keep
                    // the body and its contacts.
                    c.localPosition = p;
                    c.localRotation = q;
                    c.owner->compound->updateChildTransform(c.childIndex, rel, true);
                    c.owner->body->activate(true);
                    c.owner->body->setUserIndex3(steps);
                    anyMoved = true;
                } else {
                    c.owner->dirty = true;
                }
            }
        }
    } else if (c.dirty) {
        RebuildStandalone(c);
    } else if (changed) {
        PlaceStandalone(c);
    }
}

// (Re)builds a body's shape from its solid colliders and puts it back into the world with the
// velocities it had.
void WorldImpl::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (b.body) {
        v = b.body->getLinearVelocity();
        w = b.body->getAngularVelocity();
    }
    bool wasKinematic = b.kinematic;
    RemoveBodyFromWorld(b);
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass > 0.0f ? rb.mass : 0.0001f;
    if (wasKinematic && !b.kinematic) v = w = btVector3(0, 0, 0);  // leaving kinematic starts at rest

    btTransform pose = BodyPose(rb);
    btTransform inverse = pose.inverse();
    // Children in child order; shapes built for this body's kind.
    std::vector<ColliderRecord*> all = std::move(b.children);
    b.children.clear();
    b.hasConcaveChild = false;
    for (ColliderRecord* c : all) {
        if (c->dirty || c->builtForDynamic != !b.kinematic) BuildColliderShape(*c, !b.kinematic);
        c->dirty = false;
        c->childIndex = -1;
        if (c->excluded) continue;
        btTransform rel = inverse * ColliderPose(*c->collider, c->shape.center);
        c->localPosition = ToGlm(rel.getOrigin());
        c->localRotation = ToGlm(rel.getRotation());
        c->childIndex = static_cast<int>(b.children.size());
        b.children.push_back(c);
        if (c->btShape->isConcave()) b.hasConcaveChild = true;
    }

    btCollisionShape* shape;
    ColliderRecord* single = b.children.size() == 1 ? b.children.front() : nullptr;
    bool direct = single && single->collider->gameObject() == rb.gameObject() &&
                  single->shape.center == glm::vec3(0.0f);
    if (b.children.empty()) {
        // A body with no solid collider still moves; a tiny shape that collides with nothing
        // keeps Bullet's bounds sane (an empty compound has inverted bounds).
        b.compound.reset();
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = b.placeholder.get();
    } else if (direct) {
        b.compound.reset();
        shape = single->btShape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
        for (ColliderRecord* c : b.children)
            b.compound->addChildShape(ToBt(c->localPosition, c->localRotation), c->btShape.get());
        shape = b.compound.get();
    }

    btVector3 inertia(0, 0, 0);
    float mass = b.kinematic ? 0.0f : b.mass;
    if (!b.kinematic) {
        if (b.children.empty() || shape->isConcave())  // no shape of its own, or a hollow one
            inertia = btVector3(1, 1, 1) * (0.4f * b.mass * 0.25f);  // a ball of radius 0.5
        else
            shape->calculateLocalInertia(b.mass, inertia);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(KindBody);
        b.body->setUserPointer(&b);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.body->setDamping(0, 0);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    const PhysicMaterial& m = single ? single->material : (b.children.empty() ? PhysicMaterial{} : b.children.front()->material);
    b.body->setFriction(m.friction);
    b.body->setRestitution(m.bounciness);
    // The broadphase filters by the layers of all the body's colliders; the compound filter of
    // WorldImpl then keeps each child to the pairs its own layer allows.
    std::uint32_t layers = 0;
    for (ColliderRecord* c : b.children) layers |= 1u << c->layer;
    b.body->setUserIndex2(static_cast<int>(layers ? layers : 1u << rb.gameObject()->layer()));
    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    b.body->updateInertiaTensor();
    if (b.kinematic) {
        b.body->setActivationState(DISABLE_DEACTIVATION);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->activate(true);
        b.body->setLinearVelocity(v);
        b.body->setAngularVelocity(w);
    }
    b.constraints = rb.constraints;
    b.body->setLinearFactor(LinearFactor(b.constraints));
    b.body->setAngularFactor(AngularFactor(b.constraints));
    b.detection = rb.collisionDetectionMode;
    b.body->setCcdMotionThreshold(0);  // set by SyncBody from the detection mode
    b.body->setUserIndex3(steps);
    anyMoved = true;
    b.dirty = false;
    AddBodyToWorld(b);
}

// Field changes, teleports, moves, velocities and forces of one live body.
void WorldImpl::SyncBody(BodyRecord& b, float dt) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    bool rebuilt = false;
    if (b.dirty || !b.body) {
        RebuildBody(b);
        rebuilt = true;
    }
    btRigidBody* body = b.body.get();
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        body->setLinearFactor(LinearFactor(b.constraints));
        body->setAngularFactor(AngularFactor(b.constraints));
    }
    bool continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete && !b.kinematic;
    if (rebuilt || rb.collisionDetectionMode != b.detection) {
        b.detection = rb.collisionDetectionMode;
        if (continuous) {
            btVector3 mn, mx;
            body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = (mx - mn) * 0.5f;
            float smallest = std::max(0.001f, std::min({e.x(), e.y(), e.z()}));
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.8f);
        } else {
            body->setCcdMotionThreshold(0);
        }
    }

    // Teleport: the transform was set by someone since the last step.
    if (t->hasChanged && !rebuilt) {
        btTransform pose = BodyPose(rb);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        if (!b.kinematic) body->activate(true);
        body->setUserIndex3(steps);
        anyMoved = true;
    }
    b.kinematicMove = false;
    if (rb._hasMovePosition || rb._hasMoveRotation) {
        btTransform target = body->getWorldTransform();
        if (rb._hasMovePosition) target.setOrigin(ToBt(rb._movePosition));
        if (rb._hasMoveRotation) target.setRotation(ToBt(rb._moveRotation));
        if (b.kinematic) {
            // Bullet derives the kinematic velocity from the previous placement to this one.
            body->setWorldTransform(target);
            b.kinematicMove = true;
            b.moveTarget = target;
        } else {
            body->setWorldTransform(target);
            body->setInterpolationWorldTransform(target);
            body->activate(true);
        }
        body->setUserIndex3(steps);
        anyMoved = true;
        rb._hasMovePosition = rb._hasMoveRotation = false;
    }

    if (b.kinematic) {
        rb._hasForces = false;
        rb._setVelocity = rb._setAngularVelocity = false;
        rb._force = rb._acceleration = rb._impulse = rb._velocityChange = glm::vec3(0.0f);
        rb._torque = rb._angularAcceleration = rb._angularImpulse = rb._angularVelocityChange = glm::vec3(0.0f);
        rb._sleepRequest = Rigidbody::SleepRequest::None;
        b.preStepVelocity = body->getLinearVelocity();
        return;
    }

    if (rb._sleepRequest == Rigidbody::SleepRequest::Wake) body->activate(true);
    btVector3 v = rb._setVelocity ? ToBt(rb._velocity) : body->getLinearVelocity();
    btVector3 w = rb._setAngularVelocity ? ToBt(rb._angularVelocity) : body->getAngularVelocity();
    if (rb._sleepRequest == Rigidbody::SleepRequest::Sleep) {
        body->setActivationState(ISLAND_SLEEPING);
        v = w = btVector3(0, 0, 0);
    }
    rb._sleepRequest = Rigidbody::SleepRequest::None;
    rb._setVelocity = rb._setAngularVelocity = false;

    if (body->isActive()) {
        // v <- (v + dv) / (1 + drag * dt): forces first, then the drag of the common engines.
        float invMass = 1.0f / b.mass;
        btVector3 dv = ToBt(rb._force * (invMass * dt) + rb._acceleration * dt + rb._impulse * invMass +
                            rb._velocityChange);
        if (rb.useGravity) dv += ToBt(gravity * dt);
        v += dv * body->getLinearFactor();
        v /= 1.0f + rb.drag * dt;
        const btMatrix3x3& invInertia = body->getInvInertiaTensorWorld();
        btVector3 dw = invInertia * ToBt(rb._torque * dt + rb._angularImpulse) +
                       ToBt(rb._angularAcceleration * dt + rb._angularVelocityChange);
        w += dw * body->getAngularFactor();
        w /= 1.0f + rb.angularDrag * dt;
    }
    rb._hasForces = false;
    rb._force = rb._acceleration = rb._impulse = rb._velocityChange = glm::vec3(0.0f);
    rb._torque = rb._angularAcceleration = rb._angularImpulse = rb._angularVelocityChange = glm::vec3(0.0f);
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    b.preStepVelocity = v;
}

void WorldImpl::BuildJoints() {
    if (!jointsDirty) return;
    jointsDirty = false;
    RemoveJointConstraints();
    for (auto& jr : joints) {
        Joint* joint = jr->joint;
        if (!joint) continue;
        jr->builtConnected = joint->connectedBody.Id();
        auto own = bodyByObject.find(joint->gameObject());
        if (own == bodyByObject.end() || !own->second->body) {
            Log::WarningF("Physics", "joint on {} has no rigid body on its object: it does nothing", joint->name());
            continue;
        }
        BodyRecord* a = own->second;
        BodyRecord* bRec = nullptr;
        if (Rigidbody* other = joint->connectedBody.Get()) {
            bRec = other->_record;
            if (!bRec || !bRec->body) continue;  // its body is not in the simulation now
            if (bRec == a) continue;
        }
        btRigidBody& bodyA = *a->body;
        btRigidBody& bodyB = bRec ? *bRec->body : btTypedConstraint::getFixedBody();
        btTransform poseA = bodyA.getWorldTransform();
        btTransform poseB = bRec ? bodyB.getWorldTransform() : btTransform::getIdentity();
        std::uint64_t key = bRec ? bRec->order : 0;
        auto* hinge = dynamic_cast<HingeJoint*>(joint);
        if (!jr->framesSet || jr->connectedKey != key) {
            const Transform* t = joint->transform();
            btVector3 anchorWorld = ToBt(t->TransformPoint(joint->anchor));
            btMatrix3x3 basis = btMatrix3x3::getIdentity();
            if (hinge) {
                glm::vec3 axisWorld = t->TransformDirection(hinge->axis);
                if (glm::length(axisWorld) < 1e-6f) axisWorld = glm::vec3(1, 0, 0);
                btVector3 axis = poseA.getBasis().transpose() * ToBt(glm::normalize(axisWorld));
                btVector3 p, q;
                btPlaneSpace1(axis, p, q);
                // Bullet's hinge turns about the Z column of its frames.
                basis = btMatrix3x3(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(), axis.z());
            }
            jr->frameA = btTransform(basis, poseA.inverse() * anchorWorld);
            jr->frameB = poseB.inverse() * poseA * jr->frameA;
            jr->framesSet = true;
            jr->connectedKey = key;
        }
        if (hinge) {
            auto c = std::make_unique<btHingeConstraint>(bodyA, bodyB, jr->frameA, jr->frameB);
            if (hinge->useLimits)
                c->setLimit(glm::radians(hinge->limits.min), glm::radians(hinge->limits.max));
            jr->constraint = std::move(c);
        } else {
            jr->constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, jr->frameA, jr->frameB);
        }
        world->addConstraint(jr->constraint.get(), true);
        bodyA.activate(true);
        if (bRec) bodyB.activate(true);
    }
}

void WorldImpl::Push(float dt) {
    PurgeDead();
    if (layerVersion != LayerSettings::Get().version()) {
        layerVersion = LayerSettings::Get().version();
        RefilterAll();
    }
    if (ownersDirty) {
        bodyByObject.clear();
        for (auto& b : bodies)
            if (b->rb) bodyByObject.emplace(b->rb->gameObject(), b.get());
    }
    for (auto& c : colliders) SyncCollider(*c);
    ownersDirty = false;
    for (auto& b : bodies) {
        const Rigidbody& rb = *b->rb;
        float mass = rb.mass > 0.0f ? rb.mass : 0.0001f;
        if (rb.isKinematic != b->kinematic || mass != b->mass)
            b->dirty = true;
    }
    // Children of bodies to rebuild, in enable order.
    for (auto& b : bodies)
        if (b->dirty || !b->body) b->children.clear();
    for (auto& c : colliders)
        if (c->role == ColliderRecord::Role::Child && c->owner && (c->owner->dirty || !c->owner->body))
            c->owner->children.push_back(c.get());
    for (auto& b : bodies) SyncBody(*b, dt);
    for (auto& j : joints)
        if (j->joint && !(j->joint->connectedBody.Id() == j->builtConnected)) jointsDirty = true;
    BuildJoints();
    WakeAroundMoved();
    // The scene graph is consumed.
    for (auto& c : colliders) c->collider->transform()->hasChanged = false;
    for (auto& b : bodies) b->rb->transform()->hasChanged = false;
}

void WorldImpl::Simulate(float dt) {
    // No sub-steps: one Bullet step of exactly dt.
    world->stepSimulation(dt, 0);
}

}  // namespace engine::physics_detail
