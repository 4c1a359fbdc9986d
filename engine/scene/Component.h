// Component and Behaviour: what game objects carry. The engine calls the lifecycle hooks:
//   Awake      at once when the component is added to (or instanced with) an object that is active
//              in the scene; for an inactive object, when it first becomes active.
//   OnEnable   after Awake, and whenever the component becomes enabled on an active object.
//   Start      once, before its first FixedUpdate or Update.
//   FixedUpdate / Update / LateUpdate   each fixed step / frame / late frame while enabled and active.
//   OnDisable  when it stops being enabled and active (also just before it is destroyed).
//   OnDestroy  when it is destroyed, if it was ever awake.
#pragma once

#include <cstdint>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

// Put in the body of every registered component class; ENGINE_REGISTER in its .cpp fills the entry.
#define ENGINE_COMPONENT(Class)                          \
public:                                                  \
    static const ::engine::TypeInfo& StaticType();       \
    const ::engine::TypeInfo& GetType() const override { \
        return Class::StaticType();                      \
    }                                                    \
                                                         \
private:

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const;
    // GetType, remembered from the first ask: message delivery asks it of every component it
    // passes, and a component's class does not change once it is built.
    const TypeInfo& KnownType() const {
        if (!_knownType) _knownType = &GetType();
        return *_knownType;
    }

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    // Enabled for behaviours; always true for plain components.
    virtual bool IsEnabled() const { return true; }
    // Enabled, and its object active in the scene: the state in which it gets updates.
    bool isActiveAndEnabled() const;
    bool IsAwake() const { return _awake; }
    bool IsDestroying() const { return _destroying; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics events, called during the fixed step (see engine/physics). The default of each
    // notes that this component's class does not answer it, and the physics skips that event for
    // it from then on (nor prepares a Collision that nobody reads): an override never calls them.
    enum PhysicsEvent : std::uint8_t {
        TriggerEnter = 1,
        TriggerStay = 2,
        TriggerExit = 4,
        CollisionEnter = 8,
        CollisionStay = 16,
        CollisionExit = 32
    };
    virtual void OnTriggerEnter(Collider* other) { _unansweredEvents |= TriggerEnter; }
    virtual void OnTriggerStay(Collider* other) { _unansweredEvents |= TriggerStay; }
    virtual void OnTriggerExit(Collider* other) { _unansweredEvents |= TriggerExit; }
    virtual void OnCollisionEnter(const Collision& collision) { _unansweredEvents |= CollisionEnter; }
    virtual void OnCollisionStay(const Collision& collision) { _unansweredEvents |= CollisionStay; }
    virtual void OnCollisionExit(const Collision& collision) { _unansweredEvents |= CollisionExit; }
    // False once the default of that event has been called on this component.
    bool MayAnswer(PhysicsEvent event) const { return (_unansweredEvents & event) == 0; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Instancer;
    GameObject* _gameObject = nullptr;
    // Index in the World's fixed/update/late lists; -1 when absent, -2 while waiting to join.
    int _updateSlot[3] = {-1, -1, -1};
    bool _awake = false;
    bool _started = false;
    bool _live = false;  // OnEnable has run and OnDisable has not: it is in the update lists
    bool _destroying = false;
    std::uint8_t _unansweredEvents = 0;  // PhysicsEvent bits
    mutable const TypeInfo* _knownType = nullptr;
};

class Behaviour : public Component {
    ENGINE_COMPONENT(Behaviour)
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsEnabled() const override { return _enabled; }

private:
    friend class Instancer;
    bool _enabled = true;
};

}  // namespace engine
