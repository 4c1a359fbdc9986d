/*
 * Answers an object's existing listener or adds one, so repeated calls share one set of callbacks;
 * a null object gives a null result.
 */
#include "game/ui/UIEventTriggerListener.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(UIEventTriggerListener, engine::Behaviour) {}

UIEventTriggerListener* UIEventTriggerListener::Get(engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* l = object->GetComponent<UIEventTriggerListener>()) return l;
    return object->AddComponent<UIEventTriggerListener>();
}

}  // namespace game
