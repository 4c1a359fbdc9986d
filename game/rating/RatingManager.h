// RatingManager: the score of a passed stage out of 100 (half for the time, half for the failures),
// its rating letter from "C" to "SSS" and the pictures the settlement screen shows for it. The
// score lives from one stage entry to the next, so screens can read it after the stage has ended.
#pragma once

#include <memory>
#include <string>

#include "game/core/SingletonTemplate.h"

namespace engine {
struct Sprite;
}

namespace game {

class ArticleManager;

class RatingManager : public SingletonTemplate<RatingManager> {
    friend class SingletonTemplate<RatingManager>;

public:
    // The article whose unused pieces buy time: ten seconds each.
    static constexpr int kDormantCabinArticleId = 32;
    static constexpr int kDormantCabinSeconds = 10;

    float perFailedRemoveScore = 2.5f;
    float timeScoreRatio = 0.5f;
    float failedScoreRatio = 0.5f;

    int Score() const { return _score; }
    int DormantCabinScore() const { return _dormantCabinScore; }

    void Reset() { _score = 0; }
    // Both parts can go below zero and nothing clamps the total: a very slow or clumsy run shows
    // as such rather than as a floor value.
    void CalTimeScore(int standardTime, int completeTime, float perTimeRemoveScore);
    // The same with the dormant cabins of the given article records (null: none).
    void CalTimeScore(int standardTime, int completeTime, float perTimeRemoveScore,
                      const ArticleManager* articles);
    // Seconds the cabins collected and not used buy; 0 unless the stage has the article at all.
    static int DormantCabinSecondsOf(const ArticleManager* articles);
    void CalFailedScore(int failedCount);
    void AddScore(int score) { _score += score; }

    std::string Rating() const { return GetRating(_score); }
    static std::string GetRating(int score);
    // Sprite names in the HUD atlas; the light is empty below 60.
    static std::string RatingSpriteName(int score);
    static std::string LightSpriteName(int score);
    // The pictures of the current score from the atlas "Altas/HUD" (null when it or the sprite is
    // missing, and for the light below 60).
    std::shared_ptr<const engine::Sprite> RatingSprite();
    std::shared_ptr<const engine::Sprite> LightSprite();

private:
    RatingManager() = default;
    std::shared_ptr<const engine::Sprite> FromAtlas(const std::string& name);

    int _score = 0;
    int _dormantCabinScore = 0;
};

}  // namespace game
