// The story choice record's fields, read from its table by the type registry's readers.
#include "game/data/StoryConfig.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_RECORD(StoryConfig) {
    type.Field("name", &StoryConfig::name);
    type.Field("value", &StoryConfig::value);
    type.Field("description", &StoryConfig::description);
}

}  // namespace game
