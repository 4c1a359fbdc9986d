// PhysicsWorld: the one Bullet world behind the scene graph. Each Step(dt):
//   1. pushes the scene graph into Bullet: bodies, colliders and joints enabled or disabled since
//      the last step, changed fields, teleports (Transform::hasChanged), scale changes, kinematic
//      moves, velocities and forces (gravity, forces and drag are integrated here, exactly
//      v <- (v + a * dt) / (1 + drag * dt); Bullet's own damping is off);
//   2. steps Bullet once by exactly dt (no sub-steps: the main loop already runs fixed steps);
//   3. reads dynamic bodies (and moved kinematic ones) back into their transforms;
//   4. raises the events of the step, per collider pair: Enter, then Stay every step while the pair
//      lasts (sleeping bodies included), Exit when it ends. A trigger pairs with any collider
//      when at least one of the two belongs to a body (kinematic bodies included); the overlap is
//      an exact shape test, not a bounds test. Solid pairs need a dynamic body on one side. A pair
//      that ends because a collider was disabled, deactivated or destroyed sends no Exit.
// Events go to every active, enabled component of the collider's object and, when different, of
// the object of the collider's Rigidbody (so a body hears about all of its child colliders).
// Trigger events reach both sides, as do collision events (see Collision.h for the direction of
// normals). World changes asked for inside an event (destroying, disabling, kinematic switches,
// teleports, forces) are safe: they take effect at the next step, and the remaining events of
// colliders gone during the pass are skipped.
// The layer collision matrix (LayerSettings) filters every pair by the two colliders' own layers
// (the layers of their objects), children of a body included.
#pragma once

#include <memory>

namespace engine {

class Collider;
class Joint;
class Rigidbody;

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    // One fixed step of dt seconds. Calling it from inside a physics event is refused (logged).
    void Step(float dt);
    // Forgets every body and collider and starts an empty Bullet world (tests, after World::Reset).
    // Gravity and the layer matrix are kept.
    void Reset();

    bool inEventPass() const;
    int stepCount() const;

    // Called by the components themselves.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Joint* joint);
    void Remove(Joint* joint);

    physics_detail::WorldImpl& impl() { return *_impl; }

private:
    PhysicsWorld();
    std::unique_ptr<physics_detail::WorldImpl> _impl;
};

}  // namespace engine
