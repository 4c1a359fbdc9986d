// Marks an int field that holds a text id, for the inspector; it has no effect in play.
#pragma once

#include <string>

namespace game {

struct LanguageIDAttribute {
    std::string label;
};

}  // namespace game
