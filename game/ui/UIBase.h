// UIBase: the base of every screen component. A screen is created once from its template and then
// only shown (OnOpen, on every opening, with that opening's arguments) and hidden (OnClose).
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "game/ui/UIArgs.h"

namespace game {

class UIBase : public engine::Behaviour {
    ENGINE_COMPONENT(UIBase)
public:
    // Screens that animate their closing call onCloseEnd once it has finished, and clear it.
    std::function<void()> onOpenEnd;
    std::function<void()> onCloseEnd;

    // The base shows the screen's object.
    virtual void OnOpen(const UIArgs& args);
    // The base hides it.
    virtual void OnClose();
};

}  // namespace game
