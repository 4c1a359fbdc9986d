// UISingleTool: one tool button of the tools panel. Selected, it shows the selected background and
// both pictures in full colour; unselected (at creation and whenever it is hidden), grey.
#pragma once

#include <functional>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class UISingleTool : public engine::Behaviour {
    ENGINE_COMPONENT(UISingleTool)
public:
    engine::MaterialPtr grayMat;     // null: the UI's grey material
    engine::MaterialPtr defaultMat;  // null: the default look
    engine::SpritePtr selectedSprite;
    engine::SpritePtr unSelectedSprite;
    engine::Ref<engine::Button> toolButton;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> toolImage;

    bool selected() const { return _selected; }

    void Awake() override;
    void OnDisable() override;
    void SetImage(engine::SpritePtr sprite);
    void Select(bool selected);
    void AddListener(std::function<void()> action);
    // Removes every click handler.
    void Reset();
    void SetActive(bool active);

private:
    bool _selected = false;
};

}  // namespace game
