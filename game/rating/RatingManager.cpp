/*
 * Adds up a stage's score from a time part and a failure part and turns the total into a rating
 * and its sprites. Both parts add to the same running score, so Reset() has to come before a new
 * stage's parts. Unused pieces of one article lengthen the allowed time before the time part is
 * worked out. Rating and sprites are derived from the score at each request, so they follow later
 * changes.
 */
#include "game/rating/RatingManager.h"

#include <algorithm>

#include "engine/ui/Sprite.h"
#include "game/stage/ArticleManager.h"
#include "game/stage/StageManager.h"

namespace game {

int RatingManager::DormantCabinSecondsOf(const ArticleManager* articles) {
    if (!articles) return 0;
    const ArticleInfomation* cabin = articles->Find(kDormantCabinArticleId);
    if (!cabin || cabin->existCount == 0) return 0;
    // Three collected and one used give 10 * (3 - 1) = 20 seconds.
    return kDormantCabinSeconds * (cabin->lootCount - cabin->usedCount);
}

void RatingManager::CalTimeScore(int standardTime, int completeTime, float perTimeRemoveScore) {
    CalTimeScore(standardTime, completeTime, perTimeRemoveScore, StageManager::inst().articleManager());
}

void RatingManager::CalTimeScore(int standardTime, int completeTime, float perTimeRemoveScore,
                                 const ArticleManager* articles) {
    _dormantCabinScore = DormantCabinSecondsOf(articles);
    // With 60 standard, 100 taken, 20 bought and 1.5 per second, the overrun is 20, the penalty
    // 0.5 * 30 = 15 and the part 50 - 15 = 35. An early finish earns no more than the full 50.
    int overrun = completeTime - standardTime - _dormantCabinScore;
    // Single precision throughout, as the scores were designed with it (42.5 truncates to 42).
    float penalty = std::max(0.0f, timeScoreRatio * (static_cast<float>(overrun) * perTimeRemoveScore));
    _score += static_cast<int>(timeScoreRatio * 100.0f - penalty);
}

void RatingManager::CalFailedScore(int failedCount) {
    // With the default ratios one failure gives 50 - 2.5 = 47.5, which the cast cuts to 47.
    _score +=
        static_cast<int>(failedScoreRatio * 100.0f - perFailedRemoveScore * static_cast<float>(failedCount));
}

std::string RatingManager::GetRating(int score) {
    if (score >= 100) return "SSS";
    if (score >= 90) return "SS";
    if (score >= 80) return "S";
    if (score >= 70) return "A";
    if (score >= 60) return "B";
    return "C";
}

std::string RatingManager::RatingSpriteName(int score) {
    return GetRating(score);
}

std::string RatingManager::LightSpriteName(int score) {
    // These bands are coarser than the rating's: 80 to 99 share one light.
    if (score >= 100) return "S3D";
    if (score >= 80) return "S2D";
    if (score >= 70) return "A_bg";
    if (score >= 60) return "B_bg";
    return {};
}

std::shared_ptr<const engine::Sprite> RatingManager::FromAtlas(const std::string& name) {
    if (name.empty()) return nullptr;
    // The asset store keeps the atlas once loaded, so later lookups cost a map search.
    return engine::Sprites::Find("Altas/HUD/" + name);
}

std::shared_ptr<const engine::Sprite> RatingManager::RatingSprite() {
    return FromAtlas(RatingSpriteName(_score));
}
std::shared_ptr<const engine::Sprite> RatingManager::LightSprite() {
    return FromAtlas(LightSpriteName(_score));
}

}  // namespace game
