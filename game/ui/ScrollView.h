// ScrollView: the vertical scroll area of the chapter screen, which also tells its owner when a
// drag begins and ends (after its own handling), so the list can snap a title to the arrow.
#pragma once

#include <functional>

#include "engine/ui/ScrollRect.h"

namespace game {

class ScrollView : public engine::ScrollRect {
    ENGINE_COMPONENT(ScrollView)
public:
    std::function<void(engine::PointerEventData&)> BeginDrag;
    std::function<void(engine::PointerEventData&)> EndDrag;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace game
