// CommonEx: small helpers on the scene graph that screens and the stage use.
#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

struct CommonEx {
    // Makes `target` a child of `parent` (keeping its world placement) when a parent is given,
    // then puts it at the world origin with no rotation.
    static void SetDefault(engine::Transform* target, engine::Transform* parent);
    // Deactivates and destroys every child, last first; none is active once this returns.
    static void ClearAllChild(engine::Transform* target);
    // The component T of the descendant at the "/"-separated path, or null.
    template <typename T>
    static T* FindComponentInChild(engine::Transform* target, const std::string& componentName) {
        if (!target || componentName.empty()) return nullptr;
        engine::Transform* child = target->Find(componentName);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }
};

}  // namespace game
