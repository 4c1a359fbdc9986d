/*
 * Keeps a record for each article id of how many pieces exist, were collected and were used, and
 * tells listeners when pieces are collected, used or reset. Existing pieces are registered first
 * through AddExist() or MergeExist(), because Loot() ignores an id without a record. RemoveLoot()
 * takes another manager's tallies back out of this one, which undoes the share that manager holds.
 */
#include "game/stage/ArticleManager.h"

#include <algorithm>

namespace game {

namespace {
// Erases only the first match, so of two equal indexes one remains.
bool RemoveOne(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

bool ArticleUseConditional::Check(const ArticleManager& mgr) const {
    const ArticleInfomation* record = mgr.Find(articleId);
    if (!record) return false;
    // A count below 1 switches the condition from an amount to one particular piece. Otherwise, 3
    // collected and 1 used satisfy a count of 2 but not 3.
    if (count < 1)
        return std::find(record->remanentDebris.begin(), record->remanentDebris.end(), debris) !=
               record->remanentDebris.end();
    return record->lootCount - record->usedCount >= count;
}

// The pointer leads to the live record, not a copy, so it must not be kept past Clear().
const ArticleInfomation* ArticleManager::Find(int articleId) const {
    auto it = _articles.find(articleId);
    return it == _articles.end() ? nullptr : &it->second;
}

void ArticleManager::Raise(ArticleInfomation& record, ArticleChangedAction action,
                           engine::Transform* target) {
    std::vector<const ArticleInfomation*> changed{&record};
    ArticleChanged.Invoke(changed, action, target);
}

void ArticleManager::AddExist(int articleId, const std::string& icon, int count) {
    auto it = _articles.find(articleId);
    if (it != _articles.end()) {
        // Only the count grows; the icon from the first registration stays.
        it->second.existCount += count;
        return;
    }
    ArticleInfomation& r = _articles[articleId];
    r.articleId = articleId;
    r.icon = icon;
    r.existCount = count;
}

void ArticleManager::MergeExist(const ArticleManager& other) {
    for (const auto& [id, r] : other._articles) AddExist(id, r.icon, r.existCount);
}

void ArticleManager::Loot(engine::Transform* target, int articleId, int indexDebris) {
    auto it = _articles.find(articleId);
    if (it == _articles.end()) return;
    ArticleInfomation& r = it->second;
    r.lootCount += 1;
    r.lootDebris.push_back(indexDebris);
    // lootDebris keeps the index after use, while UseDebris() takes it out of remanentDebris
    // again.
    r.remanentDebris.push_back(indexDebris);
    Raise(r, ArticleChangedAction::Loot, target);
}

void ArticleManager::UseCount(engine::Transform* target, int articleId, int count) {
    auto it = _articles.find(articleId);
    if (it != _articles.end()) {
        // Using by count leaves the piece lists alone; only UseDebris() names pieces.
        it->second.usedCount += count;
        Raise(it->second, ArticleChangedAction::Use, target);
        return;
    }
    ArticleInfomation& r = _articles[articleId];
    r.articleId = articleId;
    r.usedCount = count;
}

void ArticleManager::UseDebris(engine::Transform* target, int articleId, int indexDebris) {
    auto it = _articles.find(articleId);
    if (it != _articles.end()) {
        ArticleInfomation& r = it->second;
        r.usedCount += 1;
        r.usedDebris.push_back(indexDebris);
        RemoveOne(r.remanentDebris, indexDebris);
        Raise(r, ArticleChangedAction::Use, target);
        return;
    }
    ArticleInfomation& r = _articles[articleId];
    r.articleId = articleId;
    r.usedCount = 1;
    r.usedDebris.push_back(indexDebris);
}

void ArticleManager::RemoveLoot(ArticleManager& other) {
    if (other._articles.empty()) return;
    for (auto& [id, p] : other._articles) {
        auto it = _articles.find(id);
        if (it == _articles.end()) continue;
        ArticleInfomation& s = it->second;
        // With 5 collected here and 2 in `other`, 3 remain here and 0 there. existCount is not
        // touched on either side.
        s.lootCount -= p.lootCount;
        p.lootCount = 0;
        s.usedCount -= p.usedCount;
        p.usedCount = 0;
        // The lists in `other` say what to remove here, so each is cleared only after its walk.
        for (int index : p.lootDebris) RemoveOne(s.lootDebris, index);
        p.lootDebris.clear();
        for (int index : p.usedDebris) RemoveOne(s.usedDebris, index);
        p.usedDebris.clear();
        // Rebuilt from the two corrected lists: collected 1, 2, 3 and used 2 leave 1 and 3.
        s.remanentDebris = s.lootDebris;
        for (int index : s.usedDebris) RemoveOne(s.remanentDebris, index);
        p.remanentDebris.clear();
    }
    std::vector<const ArticleInfomation*> changed;
    // Sent once all records are settled. Both events carry the records of `other`, so listeners of
    // this manager have to look up its own totals by id.
    for (const auto& [id, p] : other._articles) changed.push_back(&p);
    other.ArticleChanged.Invoke(changed, ArticleChangedAction::Reset, nullptr);
    ArticleChanged.Invoke(changed, ArticleChangedAction::Reset, nullptr);
}

void ArticleManager::Clear() {
    _articles.clear();
    // Listeners go too, without being told, so whoever wants later events must subscribe again.
    ArticleChanged.RemoveAllListeners();
}

}  // namespace game
