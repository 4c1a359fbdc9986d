// The texts of one language, by text id.
#pragma once

#include <map>
#include <string>

namespace game {

struct Language {
    std::map<int, std::string> language;
};

}  // namespace game
