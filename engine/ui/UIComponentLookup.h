// Internal to the UI module: component lookups through the type registry instead of
// dynamic_cast, which across shared libraries compares type names and dominated the layout pass.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeInfo.h"

namespace engine::uilookup {

template <typename T>
T* Get(const GameObject* o) {
    const TypeInfo& want = T::StaticType();
    for (auto& c : o->components())
        if (!c->IsDestroying() && c->GetType().IsA(want)) return static_cast<T*>(c.get());
    return nullptr;
}

template <typename T>
T* GetEnabled(const GameObject* o) {
    const TypeInfo& want = T::StaticType();
    for (auto& c : o->components())
        if (!c->IsDestroying() && c->GetType().IsA(want) && c->isActiveAndEnabled())
            return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine::uilookup
