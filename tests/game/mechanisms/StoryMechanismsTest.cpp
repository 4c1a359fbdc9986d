// The story and tool mechanisms on a map entered like a stage: talk boxes (ball kinds, once per
// stage, the lastTalk talk and its interruption), tips, the story branch and the chapter it opens,
// loot and the article check, and the tool choice with its panel, one tool and several.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/ball/BallManager.h"
#include "game/data/AssetManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/StageHooks.h"
#include "game/machinery/story/ArticleCheckMachinery.h"
#include "game/machinery/story/ComicBoxMachinery.h"
#include "game/machinery/story/LootArticleMachinery.h"
#include "game/machinery/story/StoryBranchMachinery.h"
#include "game/machinery/story/TalkBoxMachinery.h"
#include "game/machinery/story/TipsMachinery.h"
#include "game/machinery/story/ToolsChooseMachinery.h"
#include "game/stage/ArticleManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISingleTool.h"
#include "game/ui/UITools.h"
#include "tests/game/mechanisms/StageMapFixture.h"

using namespace game;

namespace {

// Records the open and close messages it receives.
class StoryTarget : public BaseMachinery {
    // Collects messages in arrival order, so a test can compare the whole sequence. An extra or
    // missing message then fails the comparison just as a wrong one does.
    ENGINE_COMPONENT(StoryTarget)
public:
    std::vector<std::string> got;
    void Open() { got.push_back("Open"); }
    void Close() { got.push_back("Close"); }
};
// Binds the two button message names to the methods above. The mechanisms reach this target
// through its BaseMachinery interface and these names, so without the handlers `got` would stay
// empty.
ENGINE_REGISTER(StoryTarget, BaseMachinery) {
    type.Handler("ButtonMachineryOpen", &StoryTarget::Open);
    type.Handler("ButtonMachineryClose", &StoryTarget::Close);
}

// Stands in for the talk display: a box starts a talk through the hook, the test decides when it
// ends with EndTalk, and `talks` keeps the ids in the order they were accepted. Volumes are built
// inside BuildAndEnter's callback, so that their fields are set before the stage is entered.
class StoryMechanismsTest : public mechtest::StageMapFixture {
protected:
    void SetUp() override {
        StageMapFixture::SetUp();
        // Only one talk runs at a time. A request made meanwhile gets false, leaves no id in
        // `talks` and does not replace the waiting end callback.
        StageHooks::startMachineryTalk = [this](int id, float, bool, std::function<void(bool)> end) {
            if (talkRunning) return false;
            talkRunning = true;
            talks.push_back(id);
            talkEnd = std::move(end);
            return true;
        };
        // An interruption ends the talk through the same path as a normal end, but hands true to
        // the box's callback.
        StageHooks::interruptTalk = [this] { EndTalk(true); };
    }
    // Ends the running talk and tells the box whether it was cut short. Calling it again with no
    // talk running calls nothing, because the callback is given up on the first call.
    void EndTalk(bool interrupt) {
        talkRunning = false;
        // Moved into a local before the call, so the callback stays alive while it runs, whatever
        // happens to the member.
        if (auto end = std::move(talkEnd)) end(interrupt);
        talkEnd = nullptr;
    }
    void LoadConfig() {
        // Loading is a routine, so frames must run until it finishes. A timeout here leaves only
        // this helper, as an ASSERT returns from the function it stands in; the calling test goes
        // on.
        engine::RoutineHandle load = Start(GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !load.IsRunning(); }, 10.0f));
    }
    // Rolls the ball into a volume at `at` and back out to the start.
    void Visit(glm::vec3 at) {
        // The ball jumps instead of rolling, so it touches no volume between the start and `at`.
        // The two waits give the volume time to notice the entry and then the exit: one Visit is
        // one of each.
        Teleport(at);
        RunSeconds(0.1f);
        Teleport({0.0f, 0.6f, 0.0f});
        RunSeconds(0.1f);
    }
    // Adds a mechanism of type T to a new trigger box and returns it with its default fields, for
    // the caller to fill in. The tests keep these boxes at z = 3 or beyond, clear of the start at
    // z = 0 where Visit leaves the ball.
    template <class T>
    T* InVolume(engine::Transform* parent, const std::string& name, glm::vec3 at) {
        return stagetest::TriggerBox(name, parent, at, {2, 2, 1})->AddComponent<T>();
    }

    // Ids of accepted talks only, the oldest first.
    std::vector<int> talks;
    std::function<void(bool)> talkEnd;
    bool talkRunning = false;
};

// Two boxes with different ball filters share one stage. The wooden ball must start only the
// unfiltered one, and the stone ball, switched in later, the other.
TEST_F(StoryMechanismsTest, TalkBoxesHearOnlyTheirBallKindsAndTalkOncePerStage) {
    TalkBoxMachinery *stoneOnly = nullptr, *anyBall = nullptr;
    StoryTarget* target = nullptr;
    BuildAndEnter([&](engine::Transform* p1, engine::Transform*) {
        target = stagetest::Node("Target", p1)->AddComponent<StoryTarget>();
        stoneOnly = InVolume<TalkBoxMachinery>(p1, "StoneTalk", {0, 1, 3});
        stoneOnly->talkID = 2;
        // ballTypes is a bit mask with one bit per ball kind, at the position of the enum's value.
        // Only the stone bit is set here, so a wooden ball is ignored.
        stoneOnly->ballTypes = 1 << static_cast<int>(EBallType::Stone);
        anyBall = InVolume<TalkBoxMachinery>(p1, "AnyTalk", {0, 1, 6});
        anyBall->talkID = 4;
        anyBall->notifyMachinery = {engine::Ref<BaseMachinery>(target)};
    });
    Visit({0, 0.6f, 3});
    EXPECT_TRUE(talks.empty()) << "a wooden ball started a stone ball's talk";
    Visit({0, 0.6f, 6});
    ASSERT_EQ(talks, std::vector<int>{4});
    EXPECT_TRUE(anyBall->isTalking());
    // A normal end, not an interruption: the target gets its Open.
    EndTalk(false);
    EXPECT_EQ(target->got, std::vector<std::string>{"Open"});
    // The box is checked for being idle only after this wait, not directly after the end callback.
    RunSeconds(0.6f);
    EXPECT_FALSE(anyBall->isTalking());

    // Once per stage visit: a failure's reset does not bring it back.
    RestartAndWait();
    // The count of one below still comes from the first visit: the restart neither clears it nor
    // lets the box talk again.
    Visit({0, 0.6f, 6});
    EXPECT_EQ(talks.size(), 1u);
    EXPECT_EQ(anyBall->excuteCount(), 1);

    ASSERT_TRUE(StageManager::inst().ballManager->SwitchBall(EBallType::Stone));
    // Lets the switched ball settle in before it is moved.
    RunFrames(2);
    Visit({0, 0.6f, 3});
    // The stone box was not used up by the wooden ball's visit: a refused entry does not count as
    // its one talk.
    EXPECT_EQ(talks, (std::vector<int>{4, 2}));
}

TEST_F(StoryMechanismsTest, AFinalTalkHoldsFailuresOffAndACutShortOneGivesThemBack) {
    TalkBoxMachinery* lastTalk = nullptr;
    BuildAndEnter([&](engine::Transform* p1, engine::Transform*) {
        lastTalk = InVolume<TalkBoxMachinery>(p1, "FinalTalk", {0, 1, 3});
        lastTalk->talkID = 7;
        // The test needs two talks from the same box, one cut short and one finished, so the limit
        // of one is lifted.
        lastTalk->once = false;
        lastTalk->endStage = true;
    });
    StageManager& stage = StageManager::inst();
    Visit({0, 0.6f, 3});
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_TRUE(stage.prepareFailure) << "a dead area could fail the stage during its last talk";
    // A reset cuts it short: the part is in play again and must fail again.
    lastTalk->ResetAsync();
    EXPECT_FALSE(lastTalk->isTalking());
    EXPECT_FALSE(stage.prepareFailure) << "dead areas and the restart would ignore the player from now on";

    Visit({0, 0.6f, 3});
    // A second talk also shows that the reset reached the interruptTalk hook: talkRunning is
    // cleared only in EndTalk, and while it is set the start hook refuses.
    ASSERT_EQ(talks.size(), 2u);
    EndTalk(false);
    // The pass does not happen inside the end callback. It follows within the next 0.2 seconds, so
    // code after a talk's end must not count on the stage being passed already.
    EXPECT_NE(stage.state(), StageState::Passed);
    RunSeconds(0.2f);
    EXPECT_EQ(stage.state(), StageState::Passed);
}

TEST_F(StoryMechanismsTest, ATipShowsOnceButCountsEveryEntry) {
    TipsMachinery* tip = nullptr;
    StoryTarget* target = nullptr;
    std::vector<std::string> shown;
    std::function<void()> finished;
    int closes = 0;
    // Keeps the completion callback instead of calling it, so the test chooses the moment at which
    // the tip has finished.
    StageHooks::showTip = [&](float, const std::string& text, std::function<void()> done) {
        shown.push_back(text);
        finished = std::move(done);
    };
    StageHooks::closeTip = [&] { ++closes; };
    BuildAndEnter([&](engine::Transform* p1, engine::Transform*) {
        target = stagetest::Node("Target", p1)->AddComponent<StoryTarget>();
        tip = InVolume<TipsMachinery>(p1, "Tip", {0, 1, 3});
        tip->languageID = 14020;
        tip->notifyMachinery = {engine::Ref<BaseMachinery>(target)};
    });
    Visit({0, 0.6f, 3});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(closes, 1) << "leaving asks the tip to close";
    ASSERT_TRUE(finished);
    // The notified machinery hears Open once, although the ball has already left the volume by the
    // time the tip finishes.
    finished();
    EXPECT_EQ(target->got, std::vector<std::string>{"Open"});
    RestartAndWait();
    Visit({0, 0.6f, 3});
    EXPECT_EQ(shown.size(), 1u) << "shown again after a failure";
    // Two visits, one before and one after the restart, give a count of 2 while the tip was shown
    // once. The counter therefore can't serve as the test for "already shown".
    EXPECT_EQ(tip->excuteCount(), 2);
}

// Chapter 3 needs both passed stages and a story value. The stages are filled in first, so that
// the branch's value is the only thing that changes the chapter's state.
TEST_F(StoryMechanismsTest, AStoryBranchRecordsItsChoiceWithoutSavingAndOpensTheChapter) {
    LoadConfig();
    GameArchive& archive = GameArchive::inst();
    // Written straight into the archive in memory; nothing is saved here, which the file check at
    // the end relies on.
    for (int stage = 1; stage <= 10; ++stage) archive.stageArchive[stage] = true;
    const ChapterConfig* chapter3 = GameConfig::inst().FindChapter(3);
    ASSERT_TRUE(chapter3);
    EXPECT_EQ(archive.ChapterState(*chapter3), ArchiveState::Gray) << "open without the key";

    BuildAndEnter([&](engine::Transform* p1, engine::Transform*) {
        auto* branch = InVolume<StoryBranchMachinery>(p1, "Key", {0, 1, 3});
        branch->storyName = "ForemansKey";
        branch->storyValue = 1;
    });
    Visit({0, 0.6f, 3});
    EXPECT_EQ(archive.storyArchive["ForemansKey"], 1);
    // Both closed states are ruled out, since leaving Gray for Hide would not open the chapter
    // either.
    EXPECT_NE(archive.ChapterState(*chapter3), ArchiveState::Gray);
    EXPECT_NE(archive.ChapterState(*chapter3), ArchiveState::Hide);
    // Gives a delayed save time to appear before the file is looked for.
    RunSeconds(0.5f);
    EXPECT_FALSE(std::filesystem::exists(GameArchive::FilePath()))
        << "the choice is saved with the stage's pass";
}

TEST_F(StoryMechanismsTest, AComicBoxShowsItsComicOnEveryEntryOfThePlayersBall) {
    std::vector<std::string> comics;
    // The hook has to return something the caller can wait on, so each call gets its own wait
    // value.
    StageHooks::startComic = [&](const std::string& name) {
        comics.push_back(name);
        return std::make_shared<WaitValue<bool>>(false);
    };
    BuildAndEnter([&](engine::Transform* p1, engine::Transform*) {
        InVolume<ComicBoxMachinery>(p1, "Comic", {0, 1, 3})->comicName = "ForemansKey";
    });
    Visit({0, 0.6f, 3});
    Visit({0, 0.6f, 3});
    // Unlike talk boxes and tips, a comic is not limited to one showing: two entries give two
    // names.
    EXPECT_EQ(comics, (std::vector<std::string>{"ForemansKey", "ForemansKey"}));
}

// Walks through refusal, pickup, acceptance and loss by restart on one check, with the article
// record read after the steps that should or should not change it.
TEST_F(StoryMechanismsTest, TheArticleCheckSendsOpenOrCloseAndUsesNothingUp) {
    LootArticleMachinery* loot = nullptr;
    ArticleCheckMachinery* check = nullptr;
    StoryTarget* target = nullptr;
    int tips = 0;
    StageHooks::showTip = [&](float, const std::string&, std::function<void()>) { ++tips; };
    BuildAndEnter([&](engine::Transform* p1, engine::Transform*) {
        target = stagetest::Node("Target", p1)->AddComponent<StoryTarget>();
        loot = InVolume<LootArticleMachinery>(p1, "Loot", {0, 1, 6});
        loot->id = 3;
        check = InVolume<ArticleCheckMachinery>(p1, "Check", {0, 1, 3});
        // The check asks for one copy of the article that this loot gives; the link is to the loot
        // object and not to its id.
        check->articleList = {ArticleItem{engine::Ref<LootArticleMachinery>(loot), 1}};
        check->machineries = {engine::Ref<BaseMachinery>(target)};
    });
    Visit({0, 0.6f, 3});
    // The first Close comes from the refused entry, the second from rolling out again.
    EXPECT_EQ(target->got, (std::vector<std::string>{"Close", "Close"})) << "refused, then left";
    EXPECT_EQ(tips, 1);
    // Emptied so that the next comparison covers the successful visit alone.
    target->got.clear();
    Visit({0, 0.6f, 6});
    EXPECT_TRUE(loot->looted());
    Visit({0, 0.6f, 3});
    // A single Open for a whole visit: once the check is met, leaving sends no Close.
    EXPECT_EQ(target->got, std::vector<std::string>{"Open"});
    const ArticleInfomation* record = StageManager::inst().articleManager()->Find(3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->lootCount, 1);
    // The check only looks at the count. Compare the tool choice, where building raises usedCount
    // to 1.
    EXPECT_EQ(record->usedCount, 0);
    // A loot lost through a failure can be picked up again.
    RestartAndWait();
    EXPECT_FALSE(loot->looted());
    // The restart takes the count back from 1 to 0 along with the looted flag; if only one were
    // reset, the player could collect twice or not at all.
    EXPECT_EQ(StageManager::inst().articleManager()->Find(3)->lootCount, 0);
    Visit({0, 0.6f, 6});
    EXPECT_EQ(StageManager::inst().articleManager()->Find(3)->lootCount, 1);
}

// Adds the real tool panel to the story fixture. Rolling into the choice opens the panel through a
// hook, and the panel's buttons act on the choice it was given, so these tests cover both sides
// together.
class ToolsPanelTest : public StoryMechanismsTest {
protected:
    void SetUp() override {
        StoryMechanismsTest::SetUp();
        AssetManager::inst().Init();
        UIManager::inst().Init();
        StageHooks::openToolsPanel = [](BaseMachinery* m, bool single, bool staticBall) {
            // The panel takes its two flags as the strings "True" and "False", after the choice
            // itself. The order of the three arguments matters.
            UIManager::inst().OpenUI<UITools>(EUILayer::Layer3, {dynamic_cast<ToolsChooseMachinery*>(m),
                                                                 std::string(single ? "True" : "False"),
                                                                 std::string(staticBall ? "True" : "False")});
        };
        StageHooks::closeToolsPanel = [] { UIManager::inst().CloseUI<UITools>(); };
    }
    // A tool choice at z = 3 offering one tool per loot (at z = 6, 8, ...), each a kinematic-free box.
    ToolsChooseMachinery* Build(int toolCount) {
        ToolsChooseMachinery* choice = nullptr;
        BuildAndEnter([&](engine::Transform* p1, engine::Transform*) {
            choice = InVolume<ToolsChooseMachinery>(p1, "Tools", {0, 1, 3});
            // The marker is a child of the choice and stands for the place where a tool can be
            // built. It is hidden after building and shown again by a reset.
            choice->machineryInstance =
                engine::Ref<engine::GameObject>(stagetest::Node("Marker", choice->transform()));
            for (int i = 0; i < toolCount; ++i) {
                auto* loot =
                    InVolume<LootArticleMachinery>(p1, "Loot" + std::to_string(i), {0, 1, 6.0f + 2.0f * i});
                // Each tool has its own article, so the tests can unlock them one by one: the
                // second loot, i = 1, has id 11 and lies at z = 8.
                loot->id = 10 + i;
                engine::GameObject* tool = stagetest::Node("Tool" + std::to_string(i), p1, {3, 1, 3});
                // Starts out movable, so that a preview holding it still, and building letting it
                // go again, both show up as a change.
                tool->AddComponent<engine::Rigidbody>()->isKinematic = false;
                choice->toolsList.push_back(ItemListData{engine::Ref<engine::Component>(loot),
                                                         engine::Ref<engine::GameObject>(tool), false});
            }
        });
        return choice;
    }
    UITools* Panel() { return UIManager::inst().GetUI<UITools>(); }
    bool PanelOpen() { return UIManager::inst().IsOpen<UITools>(); }
};

TEST_F(ToolsPanelTest, OneToolIsChosenPreviewedAndBuiltAfterOneSecond) {
    ToolsChooseMachinery* choice = Build(1);
    engine::GameObject* tool = choice->toolsList[0].ObjectRef.Get();
    EXPECT_FALSE(tool->activeSelf());
    Visit({0, 0.6f, 3});
    EXPECT_FALSE(PanelOpen()) << "no copy of the article yet";
    Visit({0, 0.6f, 6});
    // Teleport and not Visit: the ball has to stay inside the volume while the panel is open.
    Teleport({0, 0.6f, 3});
    RunFrames(3);
    ASSERT_TRUE(PanelOpen());
    EXPECT_FALSE(Panel()->closeButton->gameObject()->activeSelf()) << "no Close with a single tool";
    EXPECT_TRUE(tool->activeSelf()) << "previewed at once";
    EXPECT_TRUE(tool->GetComponent<engine::Rigidbody>()->isKinematic) << "held still while previewed";
    EXPECT_TRUE(Panel()->curTool && Panel()->curTool->selected());
    // With the three frames above, about 0.86 seconds have passed, just short of the second; the
    // next 0.3 seconds take it past.
    RunSeconds(0.8f);
    EXPECT_FALSE(choice->toolsList[0].BeUsed);
    RunSeconds(0.3f);
    EXPECT_TRUE(choice->toolsList[0].BeUsed) << "built one second after opening";
    EXPECT_FALSE(PanelOpen());
    // Building gives the body back to physics, as it was before the preview.
    EXPECT_FALSE(tool->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(choice->machineryInstance->activeSelf());
    // One use is booked against article 10, the loot of tool 0.
    EXPECT_EQ(StageManager::inst().articleManager()->Find(10)->usedCount, 1);

    // A reset takes the tool down and brings the marker back.
    RestartAndWait();
    // The reset has to undo all three effects of building: the used flag, the visible tool and the
    // hidden marker.
    EXPECT_FALSE(choice->toolsList[0].BeUsed);
    EXPECT_FALSE(tool->activeSelf());
    EXPECT_TRUE(choice->machineryInstance->activeSelf());
}

TEST_F(ToolsPanelTest, SeveralToolsWaitForAChoiceAndUse) {
    ToolsChooseMachinery* choice = Build(3);
    Visit({0, 0.6f, 8});  // the second tool's article only
    Teleport({0, 0.6f, 3});
    RunFrames(3);
    ASSERT_TRUE(PanelOpen());
    UITools* panel = Panel();
    EXPECT_TRUE(panel->closeButton->gameObject()->activeSelf());
    // The panel has at least four buttons for three tools, so index 3 is a button without a tool.
    ASSERT_GE(panel->tools.size(), 4u);
    EXPECT_FALSE(panel->tools[0]->gameObject()->activeSelf()) << "no unused copy of its article";
    EXPECT_TRUE(panel->tools[1]->gameObject()->activeSelf());
    EXPECT_FALSE(panel->tools[3]->gameObject()->activeSelf()) << "more buttons than tools";
    // Longer than the second after which a single tool builds itself.
    RunSeconds(1.5f);
    EXPECT_FALSE(choice->toolsList[1].BeUsed) << "several tools never build by themselves";
    panel->useButton->Press();
    EXPECT_TRUE(PanelOpen()) << "Use without a choice does nothing";

    panel->tools[1]->toolButton->Press();
    EXPECT_EQ(panel->selectIndex, 1);
    // Choosing only previews the tool; the Use press below is what builds it.
    EXPECT_TRUE(choice->toolsList[1].ObjectRef->activeSelf());
    panel->useButton->Press();
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(choice->toolsList[1].BeUsed);
    // Article 11 belongs to tool 1, the second loot.
    EXPECT_EQ(StageManager::inst().articleManager()->Find(11)->usedCount, 1);
    // Built already: rolling in again opens nothing.
    Visit({0, 0.6f, 3});
    EXPECT_FALSE(PanelOpen());
}

}  // namespace
