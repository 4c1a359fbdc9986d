// Instancing: copies an object tree (a template held by the asset store, or a live object), copies
// every registered field, and re-points references inside the tree at the copy.
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

// Works in two passes that share _map and _pairs: Clone builds the whole tree and notes which copy
// belongs to which source, then CopyFields fills the fields, with Map translating references. The
// passes cannot be merged, as a field may point at an object later in the tree whose copy does not
// exist yet.
class Instancer final : public RefRemap {
public:
    static GameObject* Instantiate(const GameObject* original, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation);

    Object* Map(Object* source) const override {
        if (!source) return nullptr;
        auto it = _map.find(source);
        // A source outside the copied tree comes back unchanged, so original and copy share it.
        return it == _map.end() ? source : it->second;
    }

    GameObject* Clone(const GameObject* src, Transform* parent) {
        auto* dst = new GameObject(src->name());
        dst->_activeSelf = src->_activeSelf;
        dst->_tag = src->_tag;
        dst->_layer = src->_layer;
        Transform* t = dst->_transform;
        t->_localPosition = src->_transform->_localPosition;
        t->_localRotation = src->_transform->_localRotation;
        t->_localScale = src->_transform->_localScale;
        _map[const_cast<GameObject*>(src)] = dst;
        // Entered by hand because the component loop below starts past the Transform; otherwise
        // references to it would stay on the original.
        _map[src->_transform] = t;
        if (parent) {
            t->_parent = parent;
            parent->_children.push_back(t);
        }
        for (std::size_t i = 1; i < src->_components.size(); ++i) {
            Component* sc = src->_components[i].get();
            const TypeInfo& type = sc->GetType();
            // A component whose type has no factory is left out of the copy.
            if (!type.factory) continue;
            Component* dc = type.factory();
            dc->_gameObject = dst;
            dst->_components.emplace_back(dc);
            auto* sb = dynamic_cast<Behaviour*>(sc);
            auto* db = dynamic_cast<Behaviour*>(dc);
            if (sb && db) db->_enabled = sb->_enabled;
            _map[sc] = dc;
            _pairs.emplace_back(sc, dc);
        }
        for (Transform* child : src->_transform->_children) Clone(child->gameObject(), t);
        return dst;
    }

    void CopyFields() {
        for (auto& [src, dst] : _pairs)
            for (const FieldInfo* f : src->GetType().AllFields())
                f->copy(static_cast<Component*>(dst), static_cast<const Component*>(src), *this);
    }

private:
    std::unordered_map<Object*, Object*> _map;
    std::vector<std::pair<Component*, Component*>> _pairs;
};

GameObject* Instancer::Instantiate(const GameObject* original, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation) {
    if (!original) {
        Log::Error("Instantiate", "the object to instantiate is null");
        return nullptr;
    }
    Instancer instancer;
    // Cloned without a parent at first: if `parent` lies inside the original's tree, linking the
    // copy now would add it to the child lists Clone is still walking.
    GameObject* copy = instancer.Clone(original, nullptr);
    copy->SetName(original->name() + "(Clone)");
    // Has to come before RefreshActive below, which runs the first Awake of the copies: they
    // should find their fields filled.
    instancer.CopyFields();
    Transform* t = copy->transform();
    // Attached and placed before anything wakes, so Awake sees where the copy is.
    bool parentActive;
    if (parent) {
        t->_parent = parent;
        parent->_children.push_back(t);
        parentActive = parent->gameObject()->activeInHierarchy();
    } else {
        Scene& scene = World::Get().activeScene();
        scene.AddRoot(copy);
        parentActive = scene.isLive();
    }
    t->Changed();
    // These are world values, converted through the parent, so the link above must already exist.
    // Without them the copied local placement stands.
    if (position && rotation) t->SetPositionAndRotation(*position, *rotation);
    copy->RefreshActive(parentActive);
    return copy;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return Instancer::Instantiate(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Instancer::Instantiate(original, parent, &position, &rotation);
}

}  // namespace engine
