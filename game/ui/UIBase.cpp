/*
 * Shows and hides a screen by switching its whole object on and off, keeping it alive.
 */
#include "game/ui/UIBase.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(UIBase, engine::Behaviour) {}

void UIBase::OnOpen(const UIArgs&) {
    gameObject()->SetActive(true);
}
void UIBase::OnClose() {
    gameObject()->SetActive(false);
}

}  // namespace game
