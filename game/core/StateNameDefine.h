// The names of the four game states.
#pragma once

#include <string>

namespace game {

struct StateNameDefine {
    static inline const std::string Init = "Init";
    static inline const std::string Main = "Main";
    static inline const std::string Stage = "Stage";
    static inline const std::string Empty = "Empty";
};

}  // namespace game
