// The score of a passed stage: the time part with its dormant-cabin seconds, the failure part, the
// letters and pictures by score, and what the settle step of the stage state hands them.
#include <gtest/gtest.h>

#include "game/core/SingletonRegistry.h"
#include "game/rating/RatingManager.h"
#include "game/stage/ArticleManager.h"
#include "tests/support/GameFixture.h"

using game::ArticleManager;
using game::RatingManager;

namespace {

class RatingManagerTest : public testsupport::GameFixture {
protected:
    RatingManager& rating() { return RatingManager::inst(); }
};

TEST_F(RatingManagerTest, TimeAndFailurePartsTruncateInSinglePrecisionAndNothingClamps) {
    struct Case {
        int standard, complete;
        float perSecond;
        int failures, score;
        const char* letter;
    };
    const Case cases[] = {
        {120, 100, 0.5f, 0, 100, "SSS"},    // within time, no failure
        {120, 150, 0.5f, 1, 89, "S"},       // 42.5 -> 42, 47.5 -> 47
        {120, 120, 0.5f, 25, 38, "C"},      // 50 + (50 - 62.5 = -12.5 -> -12 toward zero, not -13)
        {60, 460, 0.5f, 0, -50 + 50, "C"},  // 400 s over: 50 - 100 = -50, the total is not clamped
        {60, 1000, 1.0f, 40, -420 + -50, "C"},
    };
    for (const Case& c : cases) {
        rating().Reset();
        rating().CalTimeScore(c.standard, c.complete, c.perSecond, nullptr);
        rating().CalFailedScore(c.failures);
        EXPECT_EQ(rating().Score(), c.score) << c.standard << " " << c.complete << " " << c.failures;
        EXPECT_EQ(rating().Rating(), c.letter) << c.score;
    }
}

TEST_F(RatingManagerTest, DormantCabinsCollectedAndNotUsedBuyTenSecondsEachOnlyWhenTheStageHasThem) {
    ArticleManager articles;
    articles.AddExist(RatingManager::kDormantCabinArticleId, "", 3);
    articles.Loot(nullptr, RatingManager::kDormantCabinArticleId, -1);
    articles.Loot(nullptr, RatingManager::kDormantCabinArticleId, -1);
    rating().CalTimeScore(120, 135, 0.5f, &articles);
    EXPECT_EQ(rating().DormantCabinScore(), 20);
    EXPECT_EQ(rating().Score(), 50);  // the overrun is -5: no penalty

    // One used: 10 s left, overrun 5, penalty 1.25.
    articles.UseCount(nullptr, RatingManager::kDormantCabinArticleId, 1);
    rating().Reset();
    rating().CalTimeScore(120, 135, 0.5f, &articles);
    EXPECT_EQ(rating().DormantCabinScore(), 10);
    EXPECT_EQ(rating().Score(), 48);

    // A use booked for a cabin the stage never had makes no record that counts.
    ArticleManager none;
    none.UseCount(nullptr, RatingManager::kDormantCabinArticleId, -3);
    EXPECT_EQ(RatingManager::DormantCabinSecondsOf(&none), 0);
    EXPECT_EQ(RatingManager::DormantCabinSecondsOf(nullptr), 0);
}

TEST_F(RatingManagerTest, LettersAndPicturesByScore) {
    struct Case {
        int score;
        const char* letter;
        const char* light;
    };
    const Case cases[] = {{150, "SSS", "S3D"}, {100, "SSS", "S3D"}, {99, "SS", "S2D"}, {90, "SS", "S2D"},
                          {89, "S", "S2D"},    {80, "S", "S2D"},    {79, "A", "A_bg"}, {70, "A", "A_bg"},
                          {69, "B", "B_bg"},   {60, "B", "B_bg"},   {59, "C", ""},     {-40, "C", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(RatingManager::GetRating(c.score), c.letter) << c.score;
        EXPECT_EQ(RatingManager::RatingSpriteName(c.score), c.letter) << c.score;
        EXPECT_EQ(RatingManager::LightSpriteName(c.score), c.light) << c.score;
    }
    rating().AddScore(40);
    EXPECT_EQ(RatingManager::GetRating(95), "SS");  // whatever the current score is
}

TEST_F(RatingManagerTest, EveryPictureTheTableNamesIsInTheHudAtlas) {
    for (int score : {100, 95, 85, 75, 65, 30}) {
        rating().Reset();
        rating().AddScore(score);
        EXPECT_TRUE(rating().RatingSprite()) << score;
        EXPECT_EQ(static_cast<bool>(rating().LightSprite()), score >= 60) << score;
    }
}

}  // namespace
