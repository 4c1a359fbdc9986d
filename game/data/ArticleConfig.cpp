// The article record's fields, read from its table by the type registry's readers.
#include "game/data/ArticleConfig.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_RECORD(ArticleConfig) {
    type.Field("id", &ArticleConfig::id);
    type.Field("name", &ArticleConfig::name);
    type.Field("count", &ArticleConfig::count);
    type.Field("style", &ArticleConfig::style);
    type.Field("texture", &ArticleConfig::texture);
    type.Field("text", &ArticleConfig::text);
    type.Field("model", &ArticleConfig::model);
}

}  // namespace game
