// The chapter record's fields, read from its table by the type registry's readers.
#include "game/data/ChapterConfig.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_RECORD(ChapterConfig) {
    type.Field("id", &ChapterConfig::id);
    type.Field("dependId", &ChapterConfig::dependId);
    type.Field("dependStory", &ChapterConfig::dependStory);
    type.Field("storyValue", &ChapterConfig::storyValue);
    type.Field("title", &ChapterConfig::title);
    type.Field("name", &ChapterConfig::name);
    type.Field("backgroundImage", &ChapterConfig::backgroundImage);
}

}  // namespace game
