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
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(this, out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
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
