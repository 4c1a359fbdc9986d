#include "engine/scene/Messages.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

namespace {
bool Deliver(GameObject* o, const std::string& method, const Value& value) {
    if (!o->activeInHierarchy()) return false;
    bool handled = false;
    // By index and through a Ref: a handler may add, destroy or deactivate things.
    Ref<GameObject> keep(o);
    for (std::size_t i = 0; keep && i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (c->IsDestroying()) continue;
        for (const HandlerInfo* h : c->GetType().FindHandlers(method)) {
            if (h->invoke(*c, value)) {
                handled = true;
                break;
            }
        }
    }
    return handled;
}

bool DeliverDown(GameObject* o, const std::string& method, const Value& value) {
    if (!o->activeInHierarchy()) return false;
    Ref<GameObject> keep(o);
    bool handled = Deliver(o, method, value);
    if (!keep) return handled;
    // By index, re-reading the list: handlers may add or remove children (no copy: this is hot).
    const auto& children = o->transform()->children();
    for (std::size_t i = 0; keep && i < children.size(); ++i)
        handled = DeliverDown(children[i]->gameObject(), method, value) || handled;
    return handled;
}

void ReportNoReceiver(const GameObject* target, const std::string& method, const Value& value) {
    Log::ErrorF("Messages", "SendMessage {} has no receiver on {} (value {})", method,
                target ? target->name() : std::string("null"), value.ToString());
}
}  // namespace

bool SendMessage(GameObject* target, const std::string& method, const Value& value,
                 SendMessageOptions options) {
    bool handled = target && Deliver(target, method, value);
    if (!handled && options == SendMessageOptions::RequireReceiver) ReportNoReceiver(target, method, value);
    return handled;
}

bool BroadcastMessage(GameObject* target, const std::string& method, const Value& value,
                      SendMessageOptions options) {
    bool handled = target && DeliverDown(target, method, value);
    if (!handled && options == SendMessageOptions::RequireReceiver) ReportNoReceiver(target, method, value);
    return handled;
}

}  // namespace engine
