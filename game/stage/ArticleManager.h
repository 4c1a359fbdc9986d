// Article records: per article id, how many collectable objects exist, how many were collected and
// used, and which pieces are held. Each part keeps one set and the stage one: every collection and
// use is booked in both, so a reset can take back exactly what its part booked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/TypeInfo.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Transform;
}

namespace game {

struct ArticleInfomation {
    int articleId = 0;
    std::string icon;
    int existCount = 0;
    int lootCount = 0;
    int usedCount = 0;
    std::vector<int> lootDebris;
    std::vector<int> usedDebris;
    std::vector<int> remanentDebris;
};

enum class ArticleChangedAction { Loot = 0, Use = 1, Reset = 2 };

class ArticleManager;

// A requirement set in a mechanism's template: `count` objects of an article, or (count < 1) the
// piece `debris` of it.
struct ArticleUseConditional {
    ENGINE_RECORD_TYPE(ArticleUseConditional)
    int articleId = 0;
    int count = 0;
    int debris = 0;

    bool isValid() const { return articleId > 0; }
    bool Check(const ArticleManager& mgr) const;
};

class ArticleManager {
public:
    const std::map<int, ArticleInfomation>& articles() const { return _articles; }
    const ArticleInfomation* Find(int articleId) const;

    // (changed records, kind of change, the object involved or null for a reset).
    engine::UIEvent<const std::vector<const ArticleInfomation*>&, ArticleChangedAction, engine::Transform*>
        ArticleChanged;

    void AddExist(int articleId, const std::string& icon, int count);
    void MergeExist(const ArticleManager& other);
    void Loot(engine::Transform* target, int articleId, int indexDebris);
    void UseCount(engine::Transform* target, int articleId, int count);
    void UseDebris(engine::Transform* target, int articleId, int indexDebris);
    // Takes back what `other` (the current part's set) booked since its last reset.
    void RemoveLoot(ArticleManager& other);
    void Clear();

private:
    void Raise(ArticleInfomation& record, ArticleChangedAction action, engine::Transform* target);
    std::map<int, ArticleInfomation> _articles;
};

}  // namespace game
