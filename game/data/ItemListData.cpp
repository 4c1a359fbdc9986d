/*
 * Registers the record's three fields by name, so that templates can carry their values.
 */
#include "game/data/ItemListData.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_RECORD(ItemListData) {
    type.Field("Article", &ItemListData::Article);
    type.Field("ObjectRef", &ItemListData::ObjectRef);
    type.Field("BeUsed", &ItemListData::BeUsed);
}

}  // namespace game
