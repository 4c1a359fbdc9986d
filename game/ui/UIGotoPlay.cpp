#include "game/ui/UIGotoPlay.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(UIGotoPlay, UIBase) {
    type.Handler("OnCountdownEnd", &UIGotoPlay::OnCountdownEnd);
}

void UIGotoPlay::Awake() {
    animator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
}

void UIGotoPlay::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    AudioManager::inst().PlayEffectMusic("Ready", false, 0.5f, 3);
    if (animator)
        animator->Play("countdown", 0, 0.0f);
    else
        OnCountdownEnd();  // nothing to show: play at once rather than never
}

void UIGotoPlay::OnCountdownEnd() {
    if (!gameObject()->activeSelf()) return;
    // Only a stage that is loaded and waiting starts; a stage left meanwhile stays left.
    if (StageManager::inst().state() == StageState::Loaded) StageManager::inst().Play(true);
    UIManager::inst().CloseUI<UIGotoPlay>();
}

}  // namespace game
