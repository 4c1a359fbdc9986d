/*
 * Answers a component's questions through its game object, with a fallback while it has none, and
 * turns a change of a behaviour's enabled flag into a World notice followed by the matching hook.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& info = TypeBuilder<Component>::Build<Component>("Component", nullptr);
    return info;
}
// Runs StaticType during static initialisation, so the type is built without waiting for a first
// use.
[[maybe_unused]] static const TypeInfo& componentRegistered = Component::StaticType();

const TypeInfo& Component::GetType() const {
    return StaticType();
}

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string none;
    return _gameObject ? _gameObject->name() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject && _gameObject->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return _gameObject && _gameObject->activeInHierarchy() && IsEnabled();
}

ENGINE_REGISTER(Behaviour, Component) {}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    GameObject* o = gameObject();
    // In these states only the flag changes: no hook runs.
    if (!o || !o->activeInHierarchy() || !IsAwake() || IsDestroying()) return;
    World& world = World::Get();
    if (value) {
        // The World is told first, so a hook that calls SetEnabled again starts from a finished
        // change.
        world.ComponentBecameLive(this);
        OnEnable();
    } else {
        world.ComponentLeftLive(this);
        OnDisable();
    }
}

}  // namespace engine
