// ArticleItem: one need of an article check, the article (named by its loot mechanism) and how
// many copies not yet used it takes.
#pragma once

#include "engine/scene/TypeInfo.h"

namespace game {

class LootArticleMachinery;

struct ArticleItem {
    ENGINE_RECORD_TYPE(ArticleItem)
    engine::Ref<LootArticleMachinery> lootArticle;
    int count = 0;
};

}  // namespace game
