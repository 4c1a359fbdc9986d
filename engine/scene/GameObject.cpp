/*
 * Builds, activates, looks up and tears down the nodes of the scene tree. An object is born with
 * its Transform as component 0; Create then hangs it under a parent or among a scene's roots
 * before RefreshActive wakes it, so no hook runs before it has a place. Activity is a cached flag:
 * SetActive, Create and MoveToScene tell RefreshActive whether what lies above is active, and it
 * carries the change down the subtree. Destroy requests are passed on to World.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    // _components owns the Transform; _transform is a plain pointer to it. It has to stay at index
    // 0, because the destructor and Instancer::Clone leave that slot out of their loops.
    _transform = new Transform();
    _transform->_gameObject = this;
    _components.emplace_back(_transform);
}

namespace {
unsigned g_layerChanges = 0;
}  // namespace

void GameObject::SetLayer(int layer) {
    // Clamped before the comparison, so asking for 40 on an object already at 31 is no change and
    // leaves the counter alone; -3 becomes 0.
    layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (layer == _layer) return;
    _layer = layer;
    ++g_layerChanges;
}

unsigned GameObject::layerChanges() {
    return g_layerChanges;
}

GameObject::~GameObject() {
    // Children go first; their destructors take them out of our child list.
    while (!_transform->_children.empty()) {
        GameObject* child = _transform->_children.back()->gameObject();
        // Unlinked on both sides before the delete, so the loop shrinks on each pass and the dying
        // child holds no pointer to this parent.
        _transform->_children.pop_back();
        child->_transform->_parent = nullptr;
        delete child;
    }
    // The transform last, since other components may look at it while they die.
    for (std::size_t i = _components.size(); i-- > 1;) _components[i].reset();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* o = new GameObject(std::move(name));
    if (parent) {
        o->_transform->_parent = parent;
        parent->_children.push_back(o->_transform);
        o->RefreshActive(parent->gameObject()->activeInHierarchy());
    } else {
        Scene& scene = World::Get().activeScene();
        scene.AddRoot(o);
        o->RefreshActive(scene.isLive());
    }
    return o;
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
    auto* o = new GameObject(std::move(name));
    scene.AddRoot(o);
    o->RefreshActive(scene.isLive());
    return o;
}

Scene* GameObject::scene() const {
    const Transform* root = _transform->root();
    return root->gameObject()->_scene;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_destroying) return;
    Transform* parent = _transform->parent();
    // A root takes its scene's live flag where a child takes its parent's state; a root without a
    // scene counts as inactive.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : (_scene && _scene->isLive());
    RefreshActive(parentActive);
}

// The walk stops at an object whose state comes out the same, since its descendants depend only on
// that state and their own flags. Waking a parent thus leaves a switched-off child's subtree
// untouched.
void GameObject::RefreshActive(bool parentActive) {
    bool now = _activeSelf && parentActive && !_destroying;
    if (now == _activeInHierarchy) return;
    // Stored before any hook runs: a hook that calls SetActive re-enters here and must find the
    // new state, and the checks after each hook notice that the nested call has overtaken this
    // one.
    _activeInHierarchy = now;
    World& world = World::Get();
    // By index: a hook may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (now) {
            if (!c->_awake) {
                // Set before the call, so a nested pass cannot run Awake a second time.
                c->_awake = true;
                c->Awake();
                if (!_activeInHierarchy) return;  // Awake deactivated us; the rest waits
            }
            if (c->IsEnabled() && !c->_live && !c->_destroying) {
                world.ComponentBecameLive(c);
                c->OnEnable();
                if (!_activeInHierarchy) return;
            }
        } else if (c->_live) {
            world.ComponentLeftLive(c);
            c->OnDisable();
        }
    }
    if (_activeInHierarchy != now) return;
    // Children may be reordered by hooks: walk a copy.
    std::vector<Transform*> children = _transform->_children;
    for (Transform* child : children) child->gameObject()->RefreshActive(_activeInHierarchy);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.factory) {
        Log::ErrorF("GameObject", "cannot add {} to {}: the type is abstract", type.name, _name);
        return nullptr;
    }
    Component* c = type.factory();
    c->_gameObject = this;
    _components.emplace_back(c);
    if (_activeInHierarchy) {
        c->_awake = true;
        c->Awake();
        // Awake may have deactivated the object, disabled the component or already made it live
        // through a nested RefreshActive, so everything is checked again. On an inactive object
        // both hooks wait for RefreshActive.
        if (_activeInHierarchy && c->IsEnabled() && !c->_live && !c->_destroying) {
            World::Get().ComponentBecameLive(c);
            c->OnEnable();
        }
    }
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : _components)
        if (c->GetType().IsA(type) && !c->IsDestroying()) return c.get();
    return nullptr;
}

void Destroy(Object* target, float delay) {
    if (target) World::Get().QueueDestroy(target, delay);
}

void DestroyImmediate(Object* target) {
    if (target) World::Get().DestroyNow(target);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    Scene* from = root->_scene;
    Scene& to = World::Get().persistentScene();
    if (from == &to) return;
    if (from) from->RemoveRoot(root);
    to.AddRoot(root);
}

void MoveToScene(GameObject* object, Scene& scene) {
    if (!object) return;
    Transform* t = object->_transform;
    if (t->_parent) {
        t->_parent->RemoveChild(t);
        t->_parent = nullptr;
    } else if (object->_scene) {
        // Only a root can already be in place; a child of the same scene goes on, as it still has
        // to become a root.
        if (object->_scene == &scene) return;
        object->_scene->RemoveRoot(object);
    }
    scene.AddRoot(object);
    t->Changed();
    object->RefreshActive(scene.isLive());
}

}  // namespace engine
