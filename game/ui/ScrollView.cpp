/*
 * Adds optional owner callbacks to the start and end of a drag; either may be left empty.
 */
#include "game/ui/ScrollView.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(ScrollView, engine::ScrollRect) {}

void ScrollView::OnBeginDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnBeginDrag(e);
    if (BeginDrag) BeginDrag(e);
}

void ScrollView::OnEndDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnEndDrag(e);
    if (EndDrag) EndDrag(e);
}

}  // namespace game
