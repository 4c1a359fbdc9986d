// The talk record's fields, read from its table by the type registry's readers.
#include "game/data/TalkConfig.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_RECORD(TalkConfig) {
    type.Field("ID", &TalkConfig::ID);
    type.Field("TalkerType", &TalkConfig::TalkerType);
    type.Field("WaitTime", &TalkConfig::WaitTime);
    type.Field("TalkList", &TalkConfig::TalkList);
}

}  // namespace game
