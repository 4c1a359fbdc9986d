/*
 * Fills the four texts of a row: Init finds the controls, and SetText then writes into those it
 * found.
 */
#include "game/ui/UIRatingItem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/core/CommonEx.h"

namespace game {

ENGINE_REGISTER(UIRatingItem, engine::Behaviour) {}

void UIRatingItem::Init() {
    // Not tied to Awake: the caller has to run this before the first SetText, which otherwise
    // writes nothing.
    engine::Transform* t = transform();
    numberText = engine::Ref<engine::Text>(CommonEx::FindComponentInChild<engine::Text>(t, "NumberText"));
    nameText = engine::Ref<engine::Text>(CommonEx::FindComponentInChild<engine::Text>(t, "NameText"));
    timeText = engine::Ref<engine::Text>(CommonEx::FindComponentInChild<engine::Text>(t, "TimeText"));
    ratingText = engine::Ref<engine::Text>(CommonEx::FindComponentInChild<engine::Text>(t, "RatingText"));
}

void UIRatingItem::SetText(const std::string& number, const std::string& name, const std::string& time,
                           const std::string& rating) {
    // A text the row lacks is skipped, and the others are still filled.
    if (numberText) numberText->SetText(number);
    if (nameText) nameText->SetText(name);
    if (timeText) timeText->SetText(time);
    if (ratingText) ratingText->SetText(rating);
}

void UIRatingItem::SetActive(bool active) {
    gameObject()->SetActive(active);
}

}  // namespace game
