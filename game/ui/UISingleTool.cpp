/*
 * Switches a tool button between a selected and an unselected look and passes its clicks on.
 * Sprites and materials for the two looks are set in Select, which Awake and OnDisable call to
 * start from and return to the unselected state.
 */
#include "game/ui/UISingleTool.h"

#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFieldTraits.h"
#include "game/core/CommonEx.h"

namespace game {

ENGINE_REGISTER(UISingleTool, engine::Behaviour) {
    type.Field("grayMat", &UISingleTool::grayMat);
    type.Field("defaultMat", &UISingleTool::defaultMat);
    type.Field("selectedSprite", &UISingleTool::selectedSprite);
    type.Field("unSelectedSprite", &UISingleTool::unSelectedSprite);
}

void UISingleTool::Awake() {
    toolButton = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    background = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
    toolImage =
        engine::Ref<engine::Image>(CommonEx::FindComponentInChild<engine::Image>(transform(), "Icon"));
    // Must come before Select(false), which would otherwise give an unselected tool a null
    // material, the default look.
    if (!grayMat) grayMat = engine::Image::GrayscaleMaterial();
    Select(false);
}

void UISingleTool::OnDisable() {
    Select(false);
}

void UISingleTool::SetImage(engine::SpritePtr sprite) {
    if (toolImage) toolImage->SetSprite(std::move(sprite));
}

// _selected is updated even when a picture is missing, so selected() does not depend on the
// template.
void UISingleTool::Select(bool selected) {
    _selected = selected;
    const engine::MaterialPtr& look = selected ? defaultMat : grayMat;
    if (background) {
        background->SetSprite(selected ? selectedSprite : unSelectedSprite);
        background->material = look;
    }
    if (toolImage) toolImage->material = look;
}

// Handlers add up: without a Reset before the next one is added, the earlier action runs as well.
void UISingleTool::AddListener(std::function<void()> action) {
    if (toolButton) toolButton->onClick.AddListener(std::move(action));
}

void UISingleTool::Reset() {
    if (toolButton) toolButton->onClick.RemoveAllListeners();
}

void UISingleTool::SetActive(bool active) {
    gameObject()->SetActive(active);
}

}  // namespace game
