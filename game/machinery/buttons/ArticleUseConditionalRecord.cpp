// The template fields of an article condition, so that buttons and other mechanisms can read one.
#include "engine/scene/TypeBuilder.h"
#include "game/stage/ArticleManager.h"

namespace game {

ENGINE_RECORD(ArticleUseConditional) {
    type.Field("articleId", &ArticleUseConditional::articleId);
    type.Field("count", &ArticleUseConditional::count);
    type.Field("debris", &ArticleUseConditional::debris);
}

}  // namespace game
