// World: the running state of the scene graph — its scenes, the update lists of live components,
// pending Starts and pending destruction. The main loop (engine/app) drives it phase by phase.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class Component;
class GameObject;
class Object;

class World {
public:
    static World& Get();

    Scene& activeScene() { return *_active; }
    Scene& persistentScene() { return *_persistent; }
    Scene& templateScene() { return *_templates; }

    // Phases of a frame, called by the main loop.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Pending destruction whose delay has run out (delays count scaled time).
    void ProcessDestroyQueue();

    // Replaces the active scene by a fresh one (its objects destroyed now); the builder fills it.
    Scene& ReplaceActiveScene(const std::string& name);
    // Destroys every object of every scene, templates too, and empties the lists (tests).
    void Reset();

    // Called by the scene graph itself.
    void ComponentBecameLive(Component* c);
    void ComponentLeftLive(Component* c);
    void QueueDestroy(Object* target, float delay);
    void DestroyNow(Object* target);

private:
    World();
    // One update kind's live components. Each component knows its slot (Component::_updateSlot),
    // so leaving costs no search: the slot becomes a hole, swept after the pass.
    struct UpdateList {
        int kind = 0;  // index into Component::_updateSlot
        std::vector<Component*> items;
        std::vector<Component*> pending;  // became live during a pass: join before the next
        bool holes = false;
        void Add(Component* c);
        void Remove(Component* c);
        void MergePending();
        void Compact();
    };
    template <typename Call>
    void RunList(UpdateList& list, Call call);
    void RunPendingStarts();
    void DestroyObject(GameObject* o);
    void DestroyComponent(Component* c);

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _templates;
    UpdateList _fixed, _update, _late;
    // Components waiting for Start, by id: one that leaves or dies meanwhile just fails to resolve.
    std::vector<ObjectId> _pendingStart;
    struct PendingDestroy {
        ObjectId id;
        double when;
    };
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingDestroy> _destroyScratch;
};

}  // namespace engine
