// GameObject: a named node of the scene with an active flag, a tag, a layer, one Transform and a
// list of components. Scenes own root objects, objects own their children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Scene;
class Transform;
struct TypeInfo;

class GameObject final : public Object {
public:
    // A new active object at the origin, a root of the active scene or a child of `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A new active root of `scene` (the asset store builds templates in the template scene).
    static GameObject* Create(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer);
    // Counts layer changes of all objects: whoever mirrors layers (physics) and finds the count as
    // it left it knows that no object changed its layer meanwhile.
    static unsigned layerChanges();

    bool activeSelf() const { return _activeSelf; }
    // Active itself, every ancestor active, and in a live scene (not a template held by assets).
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform* transform() const { return _transform; }
    Scene* scene() const;

    // Awake runs at once when the object is active in the scene.
    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    // Lookups match base classes. "InChildren" searches this object and its descendants
    // depth-first, an object before its children, children in order.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    bool IsDestroying() const { return _destroying; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Instancer;
    friend void DontDestroyOnLoad(GameObject* object);
    friend void MoveToScene(GameObject* object, Scene& scene);
    explicit GameObject(std::string name);
    // Recomputes activeInHierarchy below this object and runs OnEnable/OnDisable (and the Awake of
    // objects becoming active the first time) where it changed.
    void RefreshActive(bool parentActive);
    template <typename T>
    static void CollectInChildren(const GameObject* o, std::vector<T*>& out, bool includeInactive,
                                  bool firstOnly);
    template <typename T>
    static T* FindInChildren(const GameObject* o, bool includeInactive);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    Scene* _scene = nullptr;  // set on roots; children ask their root
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroy at the end of this frame (or after `delay` seconds of scaled time). A component or an
// object. Refs read null once it is really gone.
void Destroy(Object* target, float delay = 0.0f);
// Destroy now, children and components included.
void DestroyImmediate(Object* target);
// Keep a root object (or the root of this object) across scene changes.
void DontDestroyOnLoad(GameObject* object);
// Makes `object` a root of `scene`, taking it from its parent or its old scene and keeping its
// local placement. It wakes when the scene is live and falls asleep in one that is not (templates).
void MoveToScene(GameObject* object, Scene& scene);
// A copy of a live object or template tree, with every registered field copied and references
// inside the tree re-pointed at the copy. The copy is a root of the active scene, or a child of
// `parent`, keeping the original's local placement.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine

#include "engine/scene/GameObjectLookups.inl"
