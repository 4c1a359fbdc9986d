// GuideScreens: how guides and the light counter reach their screens (the guide arrow, the boss
// health bar), which live on a floor above the mechanisms: the screens install these callbacks. Without them
// a guide watches the player's push itself, with the rule the screen uses, so a guide never freezes the game
// for good.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

namespace engine {
class Object;
}

namespace game {

struct GuideScreens {
    // Opens the arrow (repeat count, -1 without end; direction; end callback or none; hide the finger).
    static inline std::function<void(int count, glm::vec2 direction, std::function<void()> onEnd,
                                     bool hideFinger)>
        openGuideArrow;
    static inline std::function<void()> closeGuideArrow;
    // The boss health bar showing a light counter (its object), and whether it is open.
    static inline std::function<void(engine::Object* counter)> openBossHealthBar;
    static inline std::function<void()> closeBossHealthBar;
    static inline std::function<bool()> bossHealthBarOpen;

    // The push follows the shown direction: within 15 degrees of it and stronger than 0.8.
    static bool PushFollows(glm::vec2 push, glm::vec2 direction);
};

}  // namespace game
