// Parts of a stage: their order, which mechanisms they collect and how they drive them.
#include <gtest/gtest.h>

#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StartPointEntity.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::PartEntity;
using game::PartManager;

namespace {

// Tests build a node tree under the map first and then call Build. The mechanisms write into one
// shared journal, which makes their order across nodes visible.
class PartsTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        map = Node("MapRoot", nullptr);
    }
    TestMachinery* Mechanism(const std::string& name, engine::Transform* parent, int priority = 0) {
        auto* m = Node(name, parent)->AddComponent<TestMachinery>();
        m->activatePriority = priority;
        m->journal = &journal;
        return m;
    }
    // Comes after the tree is complete, because InitAsync is what finds the parts and mechanisms
    // and reads their priority and active state. The extra frames let the started work finish.
    void Build() {
        manager = std::make_unique<PartManager>(map->transform());
        Start(manager->InitAsync());
        RunFrames(2);
    }
    engine::GameObject* map = nullptr;
    std::unique_ptr<PartManager> manager;
    std::vector<std::string> journal;
};

// Part_2 is placed before Part_1 so that sorting by name would fail. The decoration between them
// is no part and must not break the links.
TEST_F(PartsTest, PartsKeepTheChildOrderAndAreLinked) {
    Part("Part_2", map->transform(), {0, 0, 0});
    Node("Decoration", map->transform());
    Part("Part_1", map->transform(), {0, 0, 10});
    Build();
    ASSERT_EQ(manager->parts().size(), 2u);
    PartEntity* first = manager->parts()[0].get();
    PartEntity* second = manager->parts()[1].get();
    EXPECT_EQ(first->rootGo()->name(), "Part_2");
    // The first part counts as reached right after Build; the second does not until the stage
    // moves there.
    EXPECT_EQ(manager->currentPart(), first);
    EXPECT_TRUE(first->arrived);
    EXPECT_FALSE(second->arrived);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(second->next, nullptr);
    ASSERT_NE(first->startEntity(), nullptr);
    EXPECT_EQ(first->startEntity()->parent, first);
}

TEST_F(PartsTest, CollectsFromComponentKeepAndPatternNodesOnly) {
    auto* part = Part("Part_1", map->transform(), {0, 0, 0});
    auto* component = Node("Component", part->transform());
    auto* keep = Node("Keep", part->transform());
    auto* pattern = Node("pattern_a", part->transform());
    // A pattern node inside another, with its own Component node, checks that the search goes down
    // through nested patterns.
    auto* nested = Node("pattern_b", pattern->transform());
    auto* other = Node("Other", part->transform());
    TestMachinery* reset = Mechanism("Reset", component->transform(), 2);
    TestMachinery* kept = Mechanism("Kept", keep->transform(), 1);
    TestMachinery* deep = Mechanism("Deep", Node("Component", nested->transform())->transform(), 0);
    TestMachinery* ignored = Mechanism("Ignored", other->transform());
    // Sits in a node that is searched, so its inactive state is the one reason to leave it out.
    TestMachinery* inactive = Mechanism("Inactive", component->transform());
    inactive->gameObject()->SetActive(false);
    Build();

    PartEntity* p = manager->currentPart();
    // Reset, Kept and Deep are collected. Their priorities 2, 1 and 0 run against the order of
    // creation, so the sorted order cannot come about by chance.
    ASSERT_EQ(p->machineryAll().size(), 3u);
    // Sorted by priority.
    EXPECT_EQ(p->machineryAll()[0].Get(), deep);
    EXPECT_EQ(p->machineryAll()[1].Get(), kept);
    EXPECT_EQ(p->machineryAll()[2].Get(), reset);
    // Kept is missing here: a mechanism under Keep is driven with the others but survives a reset
    // of the part.
    ASSERT_EQ(p->machineryReset().size(), 2u);
    EXPECT_EQ(p->machineryReset()[0].Get(), deep);
    EXPECT_EQ(p->machineryReset()[1].Get(), reset);
    // Init follows the sorted list, so a mechanism with a lower priority can be relied on to be
    // initialised earlier.
    EXPECT_EQ(journal, (std::vector<std::string>{"init Deep", "init Kept", "init Reset"}));
    // A mechanism that was not collected has no part; code in it must expect entity() to be null.
    EXPECT_EQ(ignored->entity(), nullptr);
    EXPECT_EQ(inactive->entity(), nullptr);
    EXPECT_EQ(inactive->inits, 0);

    // Signals reach the collected mechanisms only.
    manager->BoardcastMessageToMachinery("TestSignal", engine::Value(),
                                         engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(reset->signals + kept->signals + deep->signals, 3);
    EXPECT_EQ(ignored->signals, 0);
}

TEST_F(PartsTest, ActivationOncePerResetAndKeepIsNotReset) {
    auto* part = Part("Part_1", map->transform(), {0, 0, 0});
    TestMachinery* reset = Mechanism("Reset", Node("Component", part->transform())->transform());
    auto* keepNode = Node("Keep", part->transform());
    TestMachinery* kept = Mechanism("Kept", keepNode->transform());
    TestMachinery* forced = Mechanism("Forced", keepNode->transform());
    // Set before Build, so that this mechanism enters the reset list although it lives under Keep.
    forced->forceReset = true;
    Build();
    PartEntity* p = manager->currentPart();

    manager->Activate(true);  // every part, then the current one again: still once
    p->Activate();
    EXPECT_EQ(reset->activates, 1);
    EXPECT_EQ(kept->activates, 1);

    // Does two things: it resets the mechanisms on the reset list, and it lets the part be
    // activated once more. Without the second, the next Activate would change nothing.
    manager->ResetCurrentPartAsync();
    EXPECT_EQ(reset->resets, 1);
    EXPECT_EQ(kept->resets, 0);
    EXPECT_EQ(forced->resets, 1);
    manager->Activate(false);
    EXPECT_EQ(reset->activates, 2);
    EXPECT_EQ(kept->activates, 2);  // Keep is activated again, just not reset

    // A destroyed mechanism leaves its part's lists.
    engine::DestroyImmediate(reset->gameObject());
    // Three collected mechanisms become two, and the reset list shrinks from Reset and Forced to
    // Forced alone. A stale entry would be driven again on the next reset.
    EXPECT_EQ(p->machineryAll().size(), 2u);
    EXPECT_EQ(p->machineryReset().size(), 1u);

    // The remaining mechanisms are cleared once and cut loose from their part, while their nodes
    // can still be looked at.
    manager->Clear();
    EXPECT_EQ(kept->clears, 1);
    EXPECT_EQ(kept->entity(), nullptr);
}

TEST_F(PartsTest, MovingPartsAndSnapshotsOfReachedParts) {
    auto* p1 = Part("Part_1", map->transform(), {0, 0, 0});
    auto* p2 = Part("Part_2", map->transform(), {0, 0, 10});
    Part("Part_3", map->transform(), {0, 0, 20});
    // One exchanger lies under Component and the other under Keep, so snapshots are tested for
    // both kinds of node.
    auto* ex1 = Node("E1", Node("Component", p1->transform())->transform())->AddComponent<FakeExchanger>();
    auto* ex2 = Node("E2", Node("Keep", p2->transform())->transform())->AddComponent<FakeExchanger>();
    Build();
    PartEntity* first = manager->parts()[0].get();
    PartEntity* second = manager->parts()[1].get();
    EXPECT_EQ(first->ballBarrel().size(), 1u);

    // False means that no move took place, not that something failed.
    EXPECT_FALSE(manager->MoveToPart(first));  // already current
    // Snapshots cover the parts that have been reached, which at this point is part 1.
    manager->SaveSnapshot();
    EXPECT_EQ(ex1->saves, 1);
    EXPECT_EQ(ex2->saves, 0);  // part 2 not reached yet
    EXPECT_TRUE(manager->MoveToNextPart());
    EXPECT_EQ(manager->currentPart(), second);
    EXPECT_TRUE(second->arrived);
    // Now part 2 has been reached, so its exchanger is loaded too, even though nothing was saved
    // for it before.
    manager->LoadSnapshot();
    EXPECT_EQ(ex1->loads, 1);
    EXPECT_EQ(ex2->loads, 1);
    EXPECT_TRUE(manager->MoveToNextPart());
    EXPECT_FALSE(manager->MoveToNextPart());  // no part after the last
    // Moving back to an earlier part is allowed; the links only limit MoveToNextPart.
    EXPECT_TRUE(manager->MoveToPart(first));
}

TEST_F(PartsTest, ArticlesAreBookedInThePartAndTheStage) {
    Part("Part_1", map->transform(), {0, 0, 0});
    Build();
    PartEntity* p = manager->currentPart();
    // The article is added by hand after Build, so it must also be merged into the stage. Loot
    // books nothing where there is no record, and the stage's count would stay 0.
    p->articleManager().AddExist(5, "", 2);
    manager->articleManager().MergeExist(p->articleManager());
    p->LootArticle(nullptr, 5, 1);
    EXPECT_EQ(p->articleManager().Find(5)->lootCount, 1);
    EXPECT_EQ(manager->articleManager().Find(5)->lootCount, 1);
    // A condition that asks for nothing is met and uses nothing.
    EXPECT_TRUE(p->UseArticle(nullptr, game::ArticleUseConditional{0, 3, 0}));
    EXPECT_EQ(manager->articleManager().Find(5)->usedCount, 0);
    // One is held and two are wanted. A refused use must book nothing, or the piece used next
    // would already be gone.
    EXPECT_FALSE(p->UseArticle(nullptr, game::ArticleUseConditional{5, 2, 0}));  // only one held
    EXPECT_TRUE(p->UseArticle(nullptr, game::ArticleUseConditional{5, 0, 1}));   // piece 1
    // The use reaches both sets: the stage no longer holds piece 1, and the part remembers having
    // used it, which the reset below needs to take it back.
    EXPECT_TRUE(manager->articleManager().Find(5)->remanentDebris.empty());
    EXPECT_EQ(p->articleManager().Find(5)->usedDebris, std::vector<int>{1});
    // Takes the part's loot and its use back out of the stage together, so the article can be
    // collected again on the next try.
    manager->ResetCurrentPartAsync();
    EXPECT_EQ(manager->articleManager().Find(5)->lootCount, 0);
    EXPECT_EQ(manager->articleManager().Find(5)->usedCount, 0);
}

}  // namespace
