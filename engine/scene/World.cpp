/*
 * Drives components from becoming live to being destroyed. A live component joins the update lists
 * its type's hooks ask for, and waits by id for Start if it has not had one. Each pass runs the
 * waiting Starts, merges newcomers, closes holes and then calls the hook by index, so hooks may
 * add or remove components while it runs. Queued destruction is kept by id with a due time and
 * ends in DestroyNow, which tells an object from a component. Both paths take a live component off
 * the lists before its OnDisable.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

namespace {
// Distinct from -1 (in no list) and from 0 upwards (an index into items), so Remove knows which
// vector to search.
constexpr int kPendingSlot = -2;
}  // namespace

World& World::Get() {
    // Never destroyed: at exit the objects would die after the services their components use.
    static World* world = new World();
    return *world;
}

World::World()
    : _active(std::make_unique<Scene>("Untitled")),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      _templates(std::make_unique<Scene>("Templates", false)) {
    // Each list needs its own index into _updateSlot, or two lists would overwrite each other's
    // slots.
    _fixed.kind = 0;
    _update.kind = 1;
    _late.kind = 2;
}

// Update lists: components join at the end of their execution-order group; removal leaves a hole
// that is swept after the pass, so removing during a pass is safe and costs no shifting.

void World::UpdateList::Add(Component* c) {
    // Newcomers stay out of items until the next merge: an insertion during RunList's loop could
    // shift entries and call a component twice.
    c->_updateSlot[kind] = kPendingSlot;
    pending.push_back(c);
}

// Keeps items in rising executionOrder, ties in joining order: with orders 0, 0, 5, a new 0 goes
// in before the 5. Compact must follow before any hook runs, as Remove relies on slots that are
// stale until then.
void World::UpdateList::MergePending() {
    if (pending.empty()) return;
    for (Component* c : pending) {
        if (!c) continue;
        int order = c->GetType().executionOrder;
        if (items.empty() || (items.back() && items.back()->GetType().executionOrder <= order)) {
            items.push_back(c);  // the common case: no shifting
        } else {
            // Also reached when the last entry is a hole. Holes are skipped, and with no higher
            // order found the component goes at the end.
            auto at = std::find_if(items.begin(), items.end(),
                                   [&](Component* o) { return o && o->GetType().executionOrder > order; });
            items.insert(at, c);
        }
    }
    pending.clear();
    holes = true;  // slots moved or are new: renumber in Compact
}

void World::UpdateList::Remove(Component* c) {
    int& slot = c->_updateSlot[kind];
    if (slot == kPendingSlot) {
        for (Component*& p : pending)
            if (p == c) p = nullptr;
    } else if (slot >= 0 && slot < static_cast<int>(items.size()) && items[slot] == c) {
        // Nulled, not erased, so the indexes of a running pass stay valid.
        items[slot] = nullptr;
        holes = true;
    }
    slot = -1;
}

void World::UpdateList::Compact() {
    if (!holes) return;
    // Order is kept: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1.
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->_updateSlot[kind] = static_cast<int>(i);
    holes = false;
}

void World::ComponentBecameLive(Component* c) {
    c->_live = true;
    unsigned hooks = c->GetType().updateHooks;
    if (hooks & HookFixedUpdate) _fixed.Add(c);
    if (hooks & HookUpdate) _update.Add(c);
    if (hooks & HookLateUpdate) _late.Add(c);
    // Going live twice before Start lists the id twice; the second entry is skipped because
    // _started is set by then.
    if (!c->_started) _pendingStart.push_back(c->GetObjectId());
}

void World::ComponentLeftLive(Component* c) {
    c->_live = false;
    unsigned hooks = c->GetType().updateHooks;
    if (hooks & HookFixedUpdate) _fixed.Remove(c);
    if (hooks & HookUpdate) _update.Remove(c);
    if (hooks & HookLateUpdate) _late.Remove(c);
    // Its pending Start stays listed: it is skipped unless the component is live again by then.
}

void World::RunPendingStarts() {
    // By index: a Start may make more components live, and they start in this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        auto* c = static_cast<Component*>(Object::Find(_pendingStart[i]));
        // A component that is not live loses its entry here, but ComponentBecameLive lists it
        // again next time.
        if (!c || !c->_live || c->_started) continue;
        // Set before the call, so a Start that turns its own component off and on does not queue a
        // second Start.
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
}

template <typename Call>
void World::RunList(UpdateList& list, Call call) {
    // Starts come first, so a component has Start before its first update, and those made live by
    // a Start still join this pass.
    RunPendingStarts();
    list.MergePending();
    list.Compact();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        // An earlier call in this pass may have emptied the slot.
        if (c) call(c);
    }
    list.Compact();
}

void World::RunFixedUpdate() {
    RunList(_fixed, [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
    RunList(_update, [](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
    RunList(_late, [](Component* c) { c->LateUpdate(); });
}

void World::QueueDestroy(Object* target, float delay) {
    // An id, not a pointer, because the target may die before its time. A negative delay counts as
    // zero.
    _destroyQueue.push_back({target->GetObjectId(), Time::time + std::max(0.0f, delay)});
}

void World::ProcessDestroyQueue() {
    // Destruction may queue more: keep going until nothing due is left (bounded by what exists).
    while (!_destroyQueue.empty()) {
        _destroyScratch.clear();
        bool any = false;
        // Requests made by hooks during the loop land in the other vector, not in the one being
        // walked.
        std::swap(_destroyScratch, _destroyQueue);
        for (const PendingDestroy& p : _destroyScratch) {
            if (p.when <= Time::time) {
                if (Object* o = Object::Find(p.id)) {
                    DestroyNow(o);
                    any = true;
                }
            } else {
                _destroyQueue.push_back(p);
            }
        }
        // Delayed entries are put back each round, so without this stop they would loop forever.
        // At time 10 with entries due at 10 and 12, round one destroys the first, round two
        // destroys nothing and ends.
        if (!any) break;
    }
}

void World::DestroyNow(Object* target) {
    if (auto* o = dynamic_cast<GameObject*>(target)) {
        DestroyObject(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        // Subtree collection and unlinking go through the Transform, so it can leave only with its
        // object.
        if (dynamic_cast<Transform*>(c)) {
            Log::ErrorF("World", "cannot destroy the Transform of {}: destroy the object instead", c->name());
            return;
        }
        DestroyComponent(c);
    }
}

void World::DestroyComponent(Component* c) {
    // A hook that destroys its own component again returns here.
    if (c->_destroying) return;
    c->_destroying = true;
    if (c->_live) {
        ComponentLeftLive(c);
        c->OnDisable();
    }
    if (c->_awake) c->OnDestroy();
    GameObject* o = c->_gameObject;
    auto& list = o->_components;
    // Searched after the hooks, which may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

namespace {
void CollectSubtree(GameObject* o, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(o);
    for (Transform* t : o->transform()->children()) CollectSubtree(t->gameObject(), out);
}
}  // namespace

void World::DestroyObject(GameObject* o) {
    if (o->_destroying) return;
    std::vector<Ref<GameObject>> subtree;
    CollectSubtree(o, subtree);
    // The whole subtree is marked before any hook runs, so a hook that destroys one of these
    // objects has no effect.
    for (auto& r : subtree) r->_destroying = true;
    // Leaving the scene: OnDisable for everything live, then OnDestroy for everything awake.
    o->RefreshActive(false);
    for (auto& r : subtree) {
        if (!r) continue;
        auto& comps = r->_components;
        // Size and object are checked again each round, since a hook may add components or end the
        // object.
        for (std::size_t i = 0; r && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->_destroying) continue;
            c->_destroying = true;
            if (c->_live) {  // made live again by a hook during the pass
                ComponentLeftLive(c);
                c->OnDisable();
            }
            if (c->_awake) c->OnDestroy();
        }
    }
    if (!Object::Find(o->GetObjectId())) return;
    if (Transform* parent = o->_transform->_parent) {
        parent->RemoveChild(o->_transform);
        o->_transform->_parent = nullptr;
    } else if (o->_scene) {
        o->_scene->RemoveRoot(o);
    }
    delete o;
}

Scene& World::ReplaceActiveScene(const std::string& name) {
    std::unique_ptr<Scene> old = std::move(_active);
    // The new scene is in place before the old one dies, so hooks that ask for activeScene() get a
    // valid one.
    _active = std::make_unique<Scene>(name);
    old.reset();
    return *_active;
}

void World::Reset() {
    _active.reset();
    _persistent.reset();
    _templates.reset();
    _active = std::make_unique<Scene>("Untitled");
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    _templates = std::make_unique<Scene>("Templates", false);
    _fixed = {};
    _update = {};
    _late = {};
    // The fresh lists all have kind 0, so their indexes must be set again.
    _fixed.kind = 0;
    _update.kind = 1;
    _late.kind = 2;
    // Cleared after the scenes, which also drops whatever their teardown queued.
    _pendingStart.clear();
    _destroyQueue.clear();
}

}  // namespace engine
