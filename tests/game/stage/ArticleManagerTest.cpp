// Article records: what a part books and what a reset takes back.
#include <gtest/gtest.h>

#include "game/stage/ArticleManager.h"

using game::ArticleChangedAction;
using game::ArticleManager;
using game::ArticleUseConditional;

namespace {

// A stage with two parts, all knowing article 7. Part 2 has one and part 3 has two, so merging
// them gives the stage an existCount of 3.
struct Books {
    ArticleManager stage, part2, part3;
    Books() {
        part2.AddExist(7, "icon7", 1);
        part3.AddExist(7, "icon7", 2);
        stage.MergeExist(part2);
        stage.MergeExist(part3);
    }
    // What PartEntity::LootArticle does: the part's records, then the stage's.
    void Loot(ArticleManager& part, int id, int piece) {
        // Both sets must be booked: RemoveLoot later subtracts the part's records from the
        // stage's, so a booking made in one alone would leave them out of step.
        part.Loot(nullptr, id, piece);
        stage.Loot(nullptr, id, piece);
    }
};

TEST(ArticleManagerTest, AResetTakesBackOnlyTheCurrentPartsBookings) {
    Books b;
    EXPECT_EQ(b.stage.Find(7)->existCount, 3);
    b.Loot(b.part2, 7, 1);
    b.Loot(b.part3, 7, 2);
    std::vector<ArticleChangedAction> stageEvents;
    // Added after the two Loot calls, so the list starts empty and shows just what RemoveLoot
    // raises.
    b.stage.ArticleChanged.AddListener([&](const std::vector<const game::ArticleInfomation*>& changed,
                                           ArticleChangedAction action, engine::Transform*) {
        stageEvents.push_back(action);
        EXPECT_EQ(changed.size(), 1u);
    });
    // Changes both sides. The stage goes from pieces 1 and 2 back to piece 1, and part 3's own
    // loot is emptied, so a second reset could not subtract it again.
    b.stage.RemoveLoot(b.part3);  // failing in part 3
    EXPECT_EQ(stageEvents, std::vector<ArticleChangedAction>{ArticleChangedAction::Reset});
    const game::ArticleInfomation* s = b.stage.Find(7);
    EXPECT_EQ(s->lootCount, 1);
    EXPECT_EQ(s->lootDebris, std::vector<int>{1});
    EXPECT_EQ(s->remanentDebris, std::vector<int>{1});
    EXPECT_EQ(s->existCount, 3);
    EXPECT_EQ(b.part3.Find(7)->lootCount, 0);
    EXPECT_TRUE(b.part3.Find(7)->lootDebris.empty());

    // An empty part record set raises nothing.
    ArticleManager empty;
    b.stage.RemoveLoot(empty);
    EXPECT_EQ(stageEvents.size(), 1u);
}

TEST(ArticleManagerTest, PiecesCollectedTwiceAndUsedOnceStayOnce) {
    Books b;
    b.Loot(b.part2, 7, 4);
    b.Loot(b.part2, 7, 4);
    // The fields are article, count and piece: this asks for piece 4 and no count.
    ArticleUseConditional piece{7, 0, 4};
    EXPECT_TRUE(piece.Check(b.stage));
    b.stage.UseDebris(nullptr, 7, 4);
    // Held pieces may repeat. Two loots of piece 4 and one use leave one copy, so the check still
    // passes until the second use.
    EXPECT_EQ(b.stage.Find(7)->remanentDebris, std::vector<int>{4});
    EXPECT_TRUE(piece.Check(b.stage));
    b.stage.UseDebris(nullptr, 7, 4);
    EXPECT_FALSE(piece.Check(b.stage));

    // Taking back a part that collected and used rebuilds the held pieces from what is left.
    b.part2.UseDebris(nullptr, 7, 4);
    b.stage.RemoveLoot(b.part2);
    EXPECT_EQ(b.stage.Find(7)->lootCount, 0);
    EXPECT_TRUE(b.stage.Find(7)->remanentDebris.empty());
}

// Use and loot differ for an article without a record: UseCount creates one and raises no event,
// while Loot does nothing.
TEST(ArticleManagerTest, UsingAnUnknownArticleMakesASilentRecord) {
    ArticleManager m;
    int events = 0;
    m.ArticleChanged.AddListener([&](const std::vector<const game::ArticleInfomation*>&, ArticleChangedAction,
                                     engine::Transform*) { ++events; });
    m.UseCount(nullptr, 9, 2);
    m.Loot(nullptr, 10, 1);  // no record: nothing
    EXPECT_EQ(events, 0);
    ASSERT_NE(m.Find(9), nullptr);
    EXPECT_EQ(m.Find(9)->usedCount, 2);
    EXPECT_EQ(m.Find(10), nullptr);
    // The new record has two used and none collected, so even one is not held.
    EXPECT_FALSE((ArticleUseConditional{9, 1, 0}.Check(m)));
    EXPECT_FALSE((ArticleUseConditional{0, 1, 0}.isValid()));
    // Clear drops the listeners along with the records; whoever still wants events must subscribe
    // again.
    m.Clear();
    EXPECT_TRUE(m.articles().empty());
    EXPECT_EQ(m.ArticleChanged.listenerCount(), 0);
}

TEST(ArticleManagerTest, CountRequirementsCompareHeldWithWanted) {
    ArticleManager m;
    m.AddExist(3, "", 3);
    m.Loot(nullptr, 3, 0);
    m.Loot(nullptr, 3, 1);
    EXPECT_TRUE((ArticleUseConditional{3, 2, 0}.Check(m)));
    m.UseCount(nullptr, 3, 1);
    // Held is collected minus used: 2 - 1 = 1, which fails a demand for two and meets a demand for
    // one. That three exist does not count.
    EXPECT_FALSE((ArticleUseConditional{3, 2, 0}.Check(m)));
    EXPECT_TRUE((ArticleUseConditional{3, 1, 0}.Check(m)));
}

}  // namespace
