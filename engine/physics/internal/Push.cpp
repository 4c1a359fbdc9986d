// The first phase of a step: the scene graph pushed into Bullet. Records of components gone are
// forgotten, ownership of colliders follows the hierarchy, shapes follow fields and scale, bodies
// follow teleports, moves, field changes, velocities and forces.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/FiniteCheck.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {

namespace {

// The collider's world placement, its center included (the center is in scaled object space).
btTransform ColliderPose(const Collider& c, const glm::vec3& center) {
    const Transform* t = c.transform();
    return ToBt(t->TransformPoint(center), t->rotation());
}

btTransform BodyPose(const Rigidbody& rb) {
    return ToBt(rb.transform()->position(), rb.transform()->rotation());
}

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

// False while `finite` is not (the object's placement); says so once per run of such steps.
bool PlacementAccepted(bool& refused, bool finite, const GameObject* object, const char* what,
                       bool say = true) {
    if (finite) {
        refused = false;
        return true;
    }
    if (!refused && say) LogRefused(object, what);
    refused = true;
    return false;
}

}  // namespace

BodyRecord* WorldImpl::BodyOf(const GameObject* object) const {
    auto it = std::lower_bound(bodyByObject.begin(), bodyByObject.end(), object,
                               [](const auto& entry, const GameObject* o) { return entry.first < o; });
    return it != bodyByObject.end() && it->first == object ? it->second : nullptr;
}

BodyRecord* WorldImpl::FindOwner(const ColliderRecord& c) const {
    for (const Transform* t = c.collider->transform(); t; t = t->parent())
        if (BodyRecord* b = BodyOf(t->gameObject())) return b;
    return nullptr;
}

void WorldImpl::RebuildStandalone(ColliderRecord& c) {
    RemoveObjectFromWorld(c);
    c.boundsKnown = false;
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
    c.boundsKnown = false;
    c.object->setUserIndex3(steps);
    anyMoved = true;
    AddObjectToWorld(c);
}

void WorldImpl::PlaceStandalone(ColliderRecord& c) {
    if (!c.object || c.excluded) return;
    c.object->setWorldTransform(ColliderPose(*c.collider, c.shape.center));
    c.boundsKnown = false;
    c.object->setUserIndex3(steps);
    anyMoved = true;
    if (c.inWorld) world->updateSingleAabb(c.object.get());
}

// Compares a live collider with what was built and marks what must be rebuilt.
void WorldImpl::SyncCollider(ColliderRecord& c) {
    Collider* col = c.collider;
    Transform* t = c.transform;
    bool changed = checkTransforms && t->hasChanged;
    // A collider whose placement is not finite keeps what Bullet has until it is finite again. A bad
    // pose of a body's own object is the body's to report, so that the object gets one line.
    if ((changed || c.dirty || c.refused) && !IsFinitePlacement(*t)) {
        bool bodyReports =
            c.owner && c.owner->rb && c.owner->rb->gameObject() == col->gameObject() && !IsFinitePose(*t);
        PlacementAccepted(c.refused, false, col->gameObject(), "collider position, rotation or scale",
                          !bodyReports);
        return;
    }
    c.refused = false;
    if (ownersDirty || changed) {
        BodyRecord* owner = FindOwner(c);
        if (owner != c.owner) {
            if (c.owner) {
                c.owner->dirty = true;
                if (c.role == ColliderRecord::Role::Child)
                    RemoveBodyFromWorld(*c.owner);  // it holds our shape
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
    int layer = checkLayers || c.dirty ? col->gameObject()->layer() : c.layer;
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
            if (glm::length(p - c.localPosition) > 1e-5f ||
                std::fabs(glm::dot(q, c.localRotation)) < 1.0f - 1e-6f) {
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
    // A copy in a list kept for the purpose: both keep their storage, so a rebuild allocates nothing.
    std::vector<ColliderRecord*>& all = rebuildChildren;
    all.assign(b.children.begin(), b.children.end());
    b.children.clear();
    b.hasConcaveChild = false;
    for (ColliderRecord* c : all) {
        if (c->dirty || c->builtForDynamic != !b.kinematic) BuildColliderShape(*c, !b.kinematic);
        c->dirty = false;
        c->childIndex = -1;
        if (c->excluded) continue;
        btTransform rel = inverse * ColliderPose(*c->collider, c->shape.center);
        if (!c->refused) {  // a child whose placement was refused keeps its last place in the body
            c->localPosition = ToGlm(rel.getOrigin());
            c->localRotation = ToGlm(rel.getRotation());
        }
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
        if (b.children.empty() || shape->isConcave())                // no shape of its own, or a hollow one
            inertia = btVector3(1, 1, 1) * (0.4f * b.mass * 0.25f);  // a ball of radius 0.5
        else
            shape->calculateLocalInertia(b.mass, inertia);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        NewBody(b, info);
        b.body->setUserIndex(KindBody);
        b.body->setUserPointer(&b);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.body->setDamping(0, 0);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    const PhysicMaterial& m =
        single ? single->material : (b.children.empty() ? PhysicMaterial{} : b.children.front()->material);
    b.body->setFriction(m.friction);
    b.body->setRestitution(m.bounciness);
    // The broadphase filters by the layers of all the body's colliders; the compound filter of
    // WorldImpl then keeps each child to the pairs its own layer allows.
    std::uint32_t layers = 0;
    for (ColliderRecord* c : b.children) layers |= 1u << c->layer;
    b.body->setUserIndex2(static_cast<int>(layers ? layers : 1u << rb.gameObject()->layer()));
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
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
    Transform* t = b.transform;
    // A body whose pose is not finite is left as Bullet has it (the step's read-back may put the
    // transform right) until it is finite again.
    if ((t->hasChanged || b.dirty || !b.body || b.refused) &&
        !PlacementAccepted(b.refused, IsFinitePose(*t), rb.gameObject(), "body position or rotation"))
        return;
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
        rb._torque = rb._angularAcceleration = rb._angularImpulse = rb._angularVelocityChange =
            glm::vec3(0.0f);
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
        // Bullet only bounds what is awake: a body that was moved (by the last step, or placed
        // just above) and is put to sleep gets its bounds here, or the broadphase would look for
        // it where it was. Putting to sleep is the only way a moved body ends a push asleep.
        if (b.inWorld) world->updateSingleAabb(body);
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
    // Finite inputs can still overflow (a huge force on a tiny mass): the body keeps its velocities.
    if (!IsFinite(ToGlm(v)) || !IsFinite(ToGlm(w))) {
        LogRefused(rb.gameObject(), "velocity (from its forces)");
        return;
    }
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    b.preStepVelocity = v;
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
            if (b->rb) bodyByObject.emplace_back(b->rb->gameObject(), b.get());
        // By object, then by enable order (the order of `bodies`): what a stable sort gives, without
        // the buffer a stable sort allocates.
        std::sort(bodyByObject.begin(), bodyByObject.end(), [](const auto& x, const auto& y) {
            return x.first != y.first ? x.first < y.first : x.second->order < y.second->order;
        });
    }
    checkTransforms = ownersDirty || !transformsClean || Transform::mirroredChanges() != mirroredChangesSeen;
    checkLayers = ownersDirty || GameObject::layerChanges() != objectLayerChanges;
    objectLayerChanges = GameObject::layerChanges();
    triggers.clear();
    for (auto& c : colliders) {
        SyncCollider(*c);
        if (c->role == ColliderRecord::Role::Trigger) triggers.push_back(c.get());
    }
    ownersDirty = false;
    for (auto& b : bodies) {
        const Rigidbody& rb = *b->rb;
        float mass = rb.mass > 0.0f ? rb.mass : 0.0001f;
        if (rb.isKinematic != b->kinematic || mass != b->mass) b->dirty = true;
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
    // (Written only where set: most transforms are unchanged, and a store would dirty their line.)
    if (checkTransforms)
        for (auto& c : colliders)
            if (c->transform->hasChanged) c->transform->hasChanged = false;
    for (auto& b : bodies)
        if (b->transform->hasChanged) b->transform->hasChanged = false;
    transformsClean = true;
    mirroredChangesSeen = Transform::mirroredChanges();
}

void WorldImpl::Simulate(float dt) {
    // No sub-steps: one Bullet step of exactly dt.
    world->stepSimulation(dt, 0);
}

}  // namespace engine::physics_detail
