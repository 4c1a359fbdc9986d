// The stage record's fields, read from its table by the type registry's readers.
#include "game/data/StageConfig.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

// Ties each column name of the stage table to its member; the quoted names must match the table's
// spelling, not just the member's. parentChapter__ is left out because the linking step fills it.
// A new column needs both a member and a line here.
ENGINE_RECORD(StageConfig) {
    type.Field("id", &StageConfig::id);
    type.Field("chapter", &StageConfig::chapter);
    type.Field("scene", &StageConfig::scene);
    type.Field("title", &StageConfig::title);
    type.Field("description", &StageConfig::description);
    type.Field("backgroundImage", &StageConfig::backgroundImage);
    type.Field("countdown", &StageConfig::countdown);
    type.Field("skipSettle", &StageConfig::skipSettle);
    type.Field("disableMenu", &StageConfig::disableMenu);
    type.Field("comicName", &StageConfig::comicName);
    type.Field("talkID", &StageConfig::talkID);
    type.Field("endTalk", &StageConfig::endTalk);
    type.Field("perfectTime", &StageConfig::perfectTime);
    type.Field("perRemoveScore", &StageConfig::perRemoveScore);
}

}  // namespace game
