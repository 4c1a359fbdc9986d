/*
 * Hooks the bar to the health source passed on opening and turns each reported value into a fill.
 */
#include "game/ui/UIBossHealthSlider.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/core/CommonEx.h"

namespace game {

ENGINE_REGISTER(UIBossHealthSlider, UIBase) {}

void UIBossHealthSlider::Awake() {
    healthSlider = engine::Ref<engine::Image>(
        CommonEx::FindComponentInChild<engine::Image>(transform(), "HealthSlider"));
}

void UIBossHealthSlider::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    // Anything but one argument, or a null source, leaves the bar shown with its earlier source
    // and fill.
    if (args.size() != 1) return;
    auto* const* source = uiargs::Get<IHealthSource*>(args, 0);
    if (!source || !*source) return;
    machinery = *source;
    engine::Ref<UIBossHealthSlider> self(this);
    // The fill stays as it is until the source first reports: 30 of 120 then gives 0.25.
    machinery->OnValueChanged = [self](float cur, float max) {
        if (self) self->UpdateValue(cur, max);
    };
}

void UIBossHealthSlider::UpdateValue(float cur, float max) {
    // A maximum of zero would fill with infinity or NaN: show an empty bar instead.
    if (healthSlider) healthSlider->SetFillAmount(max > 0.0f ? cur / max : 0.0f);
}

}  // namespace game
