/*
 * Registers the comic's fields under the names its template data uses, with ImageData as the
 * record type of each entry in Datas.
 */
#include "game/data/ComicData.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_RECORD(ImageData) {
    type.Field("TextureRect", &ImageData::TextureRect);
    type.Field("TargetPoint", &ImageData::TargetPoint);
    type.Field("WaitTime", &ImageData::WaitTime);
    type.Field("AnimationDuration", &ImageData::AnimationDuration);
}

ENGINE_REGISTER(ComicData, engine::Behaviour) {
    type.Field("Datas", &ComicData::Datas);
}

}  // namespace game
