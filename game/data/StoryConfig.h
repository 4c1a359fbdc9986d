// One story choice of the story table ("Config/Story"). Only listed names can be recorded.
#pragma once

#include <string>

#include "engine/scene/TypeInfo.h"
#include "game/data/IConfigInterface.h"

namespace game {

struct StoryConfig : IConfigInterface<std::string> {
    ENGINE_RECORD_TYPE(StoryConfig)

    std::string name;
    int value = 0;
    int description = 0;  // text id

    std::string keyValue__() const override { return name; }
};

}  // namespace game
