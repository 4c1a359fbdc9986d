// Names of the game events that EventManager dispatches (kept for tests and tools; the game itself
// raises none of them).
#pragma once

#include <string>

namespace game {

struct EventCommond {
    static inline const std::string TestEventCommond = "TestEventCommond";
    static inline const std::string SceneTestEventCommond = "SceneTestEventCommond";
    static inline const std::string UITestEventCommond = "UITestEventCommond";
};

}  // namespace game
