// The last phases of a step: bodies read back into transforms, trigger overlaps decided by exact
// shape tests, contact pairs gathered from Bullet's manifolds, and the enter/stay/exit events.
#include <algorithm>

#include "engine/physics/LayerSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {

namespace {

std::uint64_t PairKey(const ColliderRecord* a, const ColliderRecord* b) {
    return (static_cast<std::uint64_t>(a->order) << 32) | b->order;
}

bool SameOwner(const ColliderRecord* a, const ColliderRecord* b) {
    return a->owner && a->owner == b->owner;
}

}  // namespace

void WorldImpl::ReadBack() {
    unsigned changesBefore = Transform::mirroredChanges();
    unsigned cleared = 0;  // transforms this read-back moved and then marked as read again
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.rb || !b.body) continue;
        Rigidbody& rb = *b.rb;
        Transform* t = b.transform;
        btRigidBody* body = b.body.get();
        bool write = false;
        if (b.kinematic) {
            write = b.kinematicMove;
        } else {
            write = body->isActive();
        }
        b.written = write;
        if (write) {
            const btTransform& pose = body->getWorldTransform();
            t->SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        }
        rb._velocity = ToGlm(body->getLinearVelocity());
        rb._angularVelocity = ToGlm(body->getAngularVelocity());
        rb._sleeping = !b.kinematic && body->getActivationState() == ISLAND_SLEEPING;
        if ((!b.kinematic && body->isActive()) || b.kinematicMove) b.boundsStale = anyBoundsStale = true;
    }
    // Triggers carried by a body follow it.
    for (ColliderRecord* c : triggers) {
        if (!c->collider || !c->owner) continue;
        Transform* t = c->transform;
        if (!t->hasChanged) continue;
        PlaceStandalone(*c);
        t->hasChanged = false;
        ++cleared;
    }
    // Written by us, so not teleports: the body and the colliders that moved with it.
    auto markRead = [&cleared](Transform* t) {
        if (!t->hasChanged) return;
        t->hasChanged = false;
        ++cleared;
    };
    for (auto& bp : bodies) {
        if (!bp->written) continue;
        markRead(bp->transform);
        for (ColliderRecord* c : bp->children) markRead(c->transform);
    }
    // The push left every record's transform unchanged. When each change this read-back made was
    // to one it has just marked read again, that still holds and the next push can trust the count.
    // Anything else moved with the bodies (a child collider left out of its body, a child body)
    // makes the next push look at every transform.
    if (transformsClean && Transform::mirroredChanges() - changesBefore == cleared)
        mirroredChangesSeen = Transform::mirroredChanges();
    else
        transformsClean = false;
}

void WorldImpl::RefreshBounds() {
    if (!anyBoundsStale) return;
    anyBoundsStale = false;
    for (auto& b : bodies) {
        if (b->boundsStale && b->inWorld) world->updateSingleAabb(b->body.get());
        b->boundsStale = false;
    }
}

void WorldImpl::FindTriggerPairs() {
    triggerPairs.clear();
    // A trigger that no body carries can only touch what a body carries: the bodies and the
    // triggers they carry. There are few of those in a stage, so testing their bounds one by one
    // costs less than a walk of the broadphase, which holds all the scenery too.
    movers.clear();
    bool anyTrigger = false;
    for (auto& b : bodies)
        if (b->rb && b->inWorld) movers.push_back(b->body.get());
    for (ColliderRecord* c : triggers)
        if (c->inWorld && c->collider) {
            anyTrigger = true;
            if (c->owner) movers.push_back(c->object.get());
        }
    if (!anyTrigger) return;
    RefreshBounds();
    constexpr std::size_t kFewMovers = 64;
    for (ColliderRecord* trigger : triggers) {
        if (!trigger->inWorld || !trigger->collider) continue;
        btCollisionObject* object = trigger->object.get();
        candidates.clear();
        if (!trigger->owner && movers.size() <= kFewMovers) {
            btVector3 mn, mx;
            BoundsOf(*trigger, mn, mx);
            CollectCandidatesAmong(mn, mx, movers, candidates);
        } else
            CollectCandidates(*object, candidates);
        int layer = trigger->layer;
        for (const btCollisionObject* o : candidates) {
            if (o == object) continue;
            touched.clear();
            if (o->getUserIndex() == KindBody) {
                auto* body = static_cast<BodyRecord*>(o->getUserPointer());
                if (!body->rb || body == trigger->owner) continue;
                CollectTouched(*object, *o, touched);
            } else if (o->getUserIndex() == KindCollider) {
                auto* other = static_cast<ColliderRecord*>(o->getUserPointer());
                if (!other->collider || SameOwner(trigger, other)) continue;
                // Something must have a body; a pair of triggers is tested from its lower order side.
                if (!trigger->owner && !other->owner) continue;
                if (other->role == ColliderRecord::Role::Trigger && other->order < trigger->order) continue;
                if (!LayerSettings::Get().Collides(layer, other->layer)) continue;
                CollectTouched(*object, *o, touched);
            }
            for (ColliderRecord* c : touched) {
                if (!c->collider || !LayerSettings::Get().Collides(layer, c->layer)) continue;
                PairRecord p;
                if (trigger->order < c->order) {
                    p.a = trigger;
                    p.b = c;
                } else {
                    p.a = c;
                    p.b = trigger;
                }
                p.key = PairKey(p.a, p.b);
                triggerPairs.push_back(p);
            }
        }
    }
    std::sort(triggerPairs.begin(), triggerPairs.end(),
              [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
    triggerPairs.erase(std::unique(triggerPairs.begin(), triggerPairs.end(),
                                   [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
                       triggerPairs.end());
}

void WorldImpl::FindCollisionPairs() {
    contacts.clear();
    collisionPairs.clear();
    std::uint32_t sequence = 0;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Neighbouring points of one pair (all of a manifold, unless compound children split it)
        // make one run: fewer entries to sort, in the same order as point by point.
        bool extending = false;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRecord* c0 = ResolveCollider(o0, pt.m_index0);
            ColliderRecord* c1 = ResolveCollider(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) {
                extending = false;
                continue;
            }
            bool flipped = c1->order < c0->order;
            ColliderRecord* a = flipped ? c1 : c0;
            ColliderRecord* b = flipped ? c0 : c1;
            if (extending && contacts.back().a == a && contacts.back().b == b) {
                ++contacts.back().pointCount;
                continue;
            }
            PairContact pc;
            pc.sequence = sequence++;
            pc.point = static_cast<std::uint32_t>(k);
            pc.pointCount = 1;
            pc.manifold = m;
            pc.flipped = flipped;
            pc.a = a;
            pc.b = b;
            pc.key = PairKey(a, b);
            contacts.push_back(pc);
            extending = true;
        }
    }
    std::sort(contacts.begin(), contacts.end(), [](const PairContact& x, const PairContact& y) {
        return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
    });
    for (std::uint32_t i = 0; i < contacts.size();) {
        std::uint32_t j = i;
        while (j < contacts.size() && contacts[j].key == contacts[i].key) ++j;
        PairRecord p;
        p.key = contacts[i].key;
        p.a = contacts[i].a;
        p.b = contacts[i].b;
        p.contactBegin = i;
        p.contactCount = j - i;
        collisionPairs.push_back(p);
        i = j;
    }
}

bool WorldImpl::AliveInPass(ColliderRecord* c) {
    if (c->knownAtStamp != eventStamp) {
        c->knownAtStamp = eventStamp;
        c->knownAlive = c->Alive();
        c->knownSilent = 0;
    }
    return c->knownAlive;
}

template <typename Fn>
void WorldImpl::Deliver(ColliderRecord* self, Component::PhysicsEvent event, Fn&& fn) {
    // The caller has just found both sides of the pair alive (so the record's knowledge is of
    // this stamp). A collider in many pairs (a crate in a pile) is looked over once for each kind
    // of event until some handler runs.
    if (self->knownAtStamp == eventStamp && (self->knownSilent & event)) return;
    std::uint64_t stamp = eventStamp;
    GameObject* own = self->collider->gameObject();
    GameObject* bodyObject = self->owner && self->owner->rb ? self->owner->rb->gameObject() : nullptr;
    // By index, and the object looked up again only after a handler ran: a handler may add,
    // disable or destroy components and objects. Components whose class does not answer the
    // event (most colliders and bodies) cost a flag test.
    auto deliverTo = [&](GameObject* object) {
        Ref<GameObject> target(object);
        GameObject* o = object;
        for (std::size_t i = 1;; ++i) {  // 0 is the Transform
            if (!o || i >= o->components().size()) return;
            Component* c = o->components()[i].get();
            if (!c->MayAnswer(event) || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            ++eventStamp;
            fn(c);
            ++eventStamp;  // and what the handler changed
            o = target.Get();
        }
    };
    Ref<GameObject> bodyRef(bodyObject != own ? bodyObject : nullptr);
    deliverTo(own);
    if (GameObject* body = bodyRef.Get()) deliverTo(body);
    if (eventStamp == stamp && self->knownAtStamp == stamp) self->knownSilent |= event;
}

// The Collision seen from one side of a pair; contacts from this step, or none (an exit: its
// contacts belonged to the last step, whose list and manifolds are gone).
void WorldImpl::FillCollision(const PairRecord& pair, bool sideA, bool withContacts) {
    ColliderRecord* self = sideA ? pair.a : pair.b;
    ColliderRecord* other = sideA ? pair.b : pair.a;
    Collision& c = collision;
    c.collider = other->collider;
    c.rigidbody = other->owner ? other->owner->rb : nullptr;
    c.gameObject = other->collider->gameObject();
    c.transform = other->collider->transform();
    btVector3 vSelf = self->owner && self->owner->body ? self->owner->preStepVelocity : btVector3(0, 0, 0);
    btVector3 vOther =
        other->owner && other->owner->body ? other->owner->preStepVelocity : btVector3(0, 0, 0);
    c.relativeVelocity = ToGlm(vOther - vSelf);
    c.contacts.clear();
    btVector3 impulse(0, 0, 0);
    for (std::uint32_t i = 0; withContacts && i < pair.contactCount; ++i) {
        const PairContact& pc = contacts[pair.contactBegin + i];
        for (std::uint32_t k = pc.point; k < pc.point + pc.pointCount; ++k) {
            const btManifoldPoint& pt = pc.manifold->getContactPoint(static_cast<int>(k));
            // Bullet's normal points from body 1 toward body 0: toward a unless the pair is flipped.
            btVector3 normal = pc.flipped != sideA ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            ContactPoint p;
            p.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            p.normal = ToGlm(normal);
            p.separation = pt.getDistance();
            p.thisCollider = self->collider;
            p.otherCollider = other->collider;
            c.contacts.push_back(p);
            impulse += normal * pt.getAppliedImpulse();
        }
    }
    c.impulse = ToGlm(impulse);
}

void WorldImpl::RaiseEvents() {
    inEvents = true;
    ++eventStamp;
    enum class Phase { Enter, Stay, Exit };
    auto bothAlive = [this](const PairRecord& p) { return AliveInPass(p.a) && AliveInPass(p.b); };

    auto trigger = [&](const PairRecord& p, Phase phase) {
        bool ran = true;  // only a handler can end a side's life: ask again after one ran
        for (int side = 0; side < 2; ++side) {
            if (ran && !bothAlive(p)) return;
            ran = false;
            ColliderRecord* self = side == 0 ? p.a : p.b;
            Collider* other = side == 0 ? p.b->collider : p.a->collider;
            Ref<Collider> otherRef(other);
            auto event = phase == Phase::Enter  ? Component::TriggerEnter
                         : phase == Phase::Stay ? Component::TriggerStay
                                                : Component::TriggerExit;
            Deliver(self, event, [&](Component* c) {
                ran = true;
                if (!otherRef) return;
                if (phase == Phase::Enter)
                    c->OnTriggerEnter(other);
                else if (phase == Phase::Stay)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            });
        }
    };
    auto collide = [&](const PairRecord& p, Phase phase) {
        bool ran = true;  // as for triggers
        for (int side = 0; side < 2; ++side) {
            if (ran && !bothAlive(p)) return;
            ran = false;
            ColliderRecord* self = side == 0 ? p.a : p.b;
            ColliderRecord* other = side == 0 ? p.b : p.a;
            bool filled = false;
            auto event = phase == Phase::Enter  ? Component::CollisionEnter
                         : phase == Phase::Stay ? Component::CollisionStay
                                                : Component::CollisionExit;
            Deliver(self, event, [&](Component* c) {
                ran = true;
                if (!other->Alive()) return;
                if (!filled) {  // once per side, and only when someone receives it
                    FillCollision(p, side == 0, phase != Phase::Exit);
                    filled = true;
                }
                if (phase == Phase::Enter)
                    c->OnCollisionEnter(collision);
                else if (phase == Phase::Stay)
                    c->OnCollisionStay(collision);
                else
                    c->OnCollisionExit(collision);
            });
        }
    };
    // Walks the sorted lists of the last step and this one together.
    auto merge = [&](std::vector<PairRecord>& before, std::vector<PairRecord>& now, auto&& raise) {
        std::size_t i = 0, j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
                // Ended. Pairs whose collider left the simulation were dropped before the step.
                if (bothAlive(before[i])) raise(before[i], Phase::Exit);
                ++i;
            } else if (i == before.size() || now[j].key < before[i].key) {
                raise(now[j], Phase::Enter);
                ++j;
            } else {
                raise(now[j], Phase::Stay);
                ++i;
                ++j;
            }
        }
    };
    merge(previousTriggerPairs, triggerPairs, trigger);
    merge(previousCollisionPairs, collisionPairs, collide);
    std::swap(previousTriggerPairs, triggerPairs);
    std::swap(previousCollisionPairs, collisionPairs);
    inEvents = false;
}

}  // namespace engine::physics_detail
