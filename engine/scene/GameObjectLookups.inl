// Template bodies of GameObject's lookups on children and parents (they need Transform).
#pragma once

#include "engine/scene/Transform.h"

namespace engine {

template <typename T>
void GameObject::CollectInChildren(const GameObject* o, std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) {
    if (!includeInactive && !o->activeInHierarchy()) return;
    for (auto& c : o->_components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : o->_transform->children()) {
        if (firstOnly && !out.empty()) return;
        CollectInChildren(child->gameObject(), out, includeInactive, firstOnly);
    }
}

template <typename T>
T* GameObject::FindInChildren(const GameObject* o, bool includeInactive) {
    if (!includeInactive && !o->activeInHierarchy()) return nullptr;
    for (auto& c : o->_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    for (Transform* child : o->_transform->children())
        if (T* t = FindInChildren<T>(child->gameObject(), includeInactive)) return t;
    return nullptr;
}

// The same depth-first order as the list, without making one: hot paths ask this every shot.
template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(this, includeInactive);
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInChildren(this, out, includeInactive, false);
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
