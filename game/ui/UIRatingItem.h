// UIRatingItem: one row of the leaderboard: its number, the player's name, the time and the rating.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class UIRatingItem : public engine::Behaviour {
    ENGINE_COMPONENT(UIRatingItem)
public:
    engine::Ref<engine::Text> numberText, nameText, timeText, ratingText;

    // Finds the texts "NumberText", "NameText", "TimeText" and "RatingText" below the row.
    void Init();
    void SetText(const std::string& number, const std::string& name, const std::string& time,
                 const std::string& rating);
    void SetActive(bool active);
};

}  // namespace game
