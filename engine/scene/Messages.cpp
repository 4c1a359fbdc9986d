#include "engine/scene/Messages.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

namespace {

// The handlers of one message name by component type, for the length of one delivery: a broadcast
// meets the same few types over and over, and this spares it a hash of the name for each
// component. Types beyond the first few are asked of their TypeInfo as before.
class HandlerLookup {
public:
    explicit HandlerLookup(const std::string& method) : _method(method) {}
    const std::string& method() const { return _method; }
    const std::vector<const HandlerInfo*>& For(const TypeInfo& type) {
        for (std::size_t i = 0; i < _used; ++i)
            if (_types[i] == &type) return *_handlers[i];
        const std::vector<const HandlerInfo*>& found = type.FindHandlers(_method);
        if (_used < _types.size()) {
            _types[_used] = &type;
            _handlers[_used++] = &found;
        }
        return found;
    }

private:
    const std::string& _method;
    std::array<const TypeInfo*, 8> _types{};
    std::array<const std::vector<const HandlerInfo*>*, 8> _handlers{};
    std::size_t _used = 0;
};

// One delivery: the message, its value and the count of destroyed objects last seen, kept up to
// date after each handler (handlers are the only thing that can destroy objects meanwhile, so
// references need looking up again only when it has moved). Passed down as one pointer: this is
// hot.
struct Delivery {
    HandlerLookup lookup;
    const Value& value;
    std::uint64_t destroyed = Object::DestroyedCount();
    // Set when the Transform class has no handler of this name: a broadcast then passes over each
    // object's Transform (always its first component) without asking its type.
    bool transformSilent = false;
};

// Calls the first fitting handler of each component of `o`; `gone` is set when a handler
// destroyed `o`. By index, as handlers may add, destroy or deactivate things.
[[gnu::always_inline]] inline bool Deliver(GameObject* o, Delivery& d, bool& gone) {
    bool handled = false;
    Ref<GameObject> keep(o);
    const auto& components = o->components();
    std::size_t first = d.transformSilent && !components.empty() && components[0].get() == o->transform();
    for (std::size_t i = first; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroying()) continue;
        const std::vector<const HandlerInfo*>& handlers = d.lookup.For(c->KnownType());
        if (handlers.empty()) continue;
        for (const HandlerInfo* h : handlers) {
            if (h->invoke(*c, d.value)) {
                handled = true;
                break;
            }
        }
        std::uint64_t now = Object::DestroyedCount();
        if (now != d.destroyed) {
            d.destroyed = now;
            if (!keep) {
                gone = true;
                break;
            }
        }
    }
    return handled;
}

// Deliver over `o`, active, and its active descendants, depth first; `gone` as for Deliver.
bool DeliverDown(GameObject* o, Delivery& d, bool& gone) {
    bool handled = Deliver(o, d, gone);
    if (gone) return handled;
    // By index, re-reading the list: handlers may add or remove children (no copy: this is hot).
    // A child destroyed or taken away by a handler makes the walk go on at its next sibling,
    // which has taken its place. Inactive children are skipped with their subtrees.
    const auto& children = o->transform()->children();
    if (children.empty()) return handled;
    Ref<GameObject> keep(o);
    for (std::size_t i = 0; i < children.size();) {
        Transform* childTransform = children[i];
        GameObject* child = childTransform->gameObject();
        if (!child->activeInHierarchy()) {
            ++i;
            continue;
        }
        Ref<GameObject> childRef(child);
        std::uint64_t before = d.destroyed;
        bool childGone = false;
        // Most objects of a tree are leaves: those are served here, without a call a level down.
        if (childTransform->children().empty())
            handled = Deliver(child, d, childGone) || handled;
        else
            handled = DeliverDown(child, d, childGone) || handled;
        if (d.destroyed != before) {
            if (!keep) {
                gone = true;
                break;
            }
            if (childGone || !childRef) continue;
        }
        bool stillHere = i < children.size() && children[i] == childTransform;
        if (!stillHere && childTransform->parent() != o->transform()) continue;
        ++i;
    }
    return handled;
}

void ReportNoReceiver(const GameObject* target, const std::string& method, const Value& value) {
    Log::ErrorF("Messages", "SendMessage {} has no receiver on {} (value {})", method,
                target ? target->name() : std::string("null"), value.ToString());
}
}  // namespace

bool SendMessage(GameObject* target, const std::string& method, const Value& value,
                 SendMessageOptions options) {
    Delivery d{HandlerLookup(method), value};
    bool gone = false;
    bool handled = target && target->activeInHierarchy() && Deliver(target, d, gone);
    if (!handled && options == SendMessageOptions::RequireReceiver) ReportNoReceiver(target, method, value);
    return handled;
}

bool BroadcastMessage(GameObject* target, const std::string& method, const Value& value,
                      SendMessageOptions options) {
    Delivery d{HandlerLookup(method), value};
    d.transformSilent = Transform::StaticType().FindHandlers(method).empty();
    bool gone = false;
    bool handled = target && target->activeInHierarchy() && DeliverDown(target, d, gone);
    if (!handled && options == SendMessageOptions::RequireReceiver) ReportNoReceiver(target, method, value);
    return handled;
}

}  // namespace engine
