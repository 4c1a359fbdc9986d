// The stage manager's rules away from the full run: state notifications, failures, the bomb
// countdown, dead areas and the start point's second entry, on a small map built in code.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/stage/DeadCheck.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StartPointEntity.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::FailureReason;
using game::StageManager;
using game::StageState;

namespace {

// Builds a small two-part map in code, enters it through the StageManager singleton and checks how
// states, failures, checkpoints, the barrel and bomb events respond. All tests but the last two
// begin with BuildAndEnter, which leaves the stage in Playing and keeps pointers to the dead
// areas, mechanisms and exchanger. A test then teleports the ball or calls the manager, runs
// frames where a trigger or delay needs them, and reads states and counters. The last two call
// Enter themselves, because they look at entries that never reach Playing.
class StageManagerTest : public StageFixture {
protected:
    // A map of two parts on one long floor, two dead areas under it; entered with sceneReady.
    void BuildAndEnter(bool clearBarrelAtPart2 = false) {
        game::CameraManager::inst().Init();
        engine::GameObject* map = Node("MapRoot", nullptr);
        engine::GameObject* p1 = Part("Part_1", map->transform(), {0, 0, 0});
        // The 90 degrees become the heading of part 2's start point, which the camera test expects
        // to end on.
        engine::GameObject* p2 = Part("Part_2", map->transform(), {0, 0, 10}, 90.0f);
        first = Node("First", Node("Component", p1->transform())->transform())->AddComponent<TestMachinery>();
        second = Node("Second", Node("Keep", p2->transform())->transform())->AddComponent<TestMachinery>();
        spare = Node("Spare", Node("Component", p1->transform())->transform(), {0, 0, -20})
                    ->AddComponent<FakeExchanger>();
        // Set before Enter, so the flag is in place by the time the ball can reach this start
        // point.
        p2->transform()
            ->Find("StartPoint/Start")
            ->gameObject()
            ->GetComponent<game::StartPointEntity>()
            ->clearBarrel = clearBarrelAtPart2;
        Floor(map->transform(), {0, 0, 5}, {6, 1, 30});
        engine::GameObject* dead = Node("DeadArea", map->transform());
        // A is centred at y -10 and B at y -20, far enough apart that teleports to -9.5 and -19.5
        // each touch just one of them.
        deadA = TriggerBox("A", dead->transform(), {0, -10, 5}, {40, 2, 40})->AddComponent<game::DeadCheck>();
        deadB = TriggerBox("B", dead->transform(), {0, -20, 5}, {40, 2, 40})->AddComponent<game::DeadCheck>();
        // Connected before Enter so that the driver hears the entry's state changes too; later it
        // is what answers a Reset with Play.
        DriveLikeStageState();
        Start(StageManager::inst().Enter(nullptr, false, true));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
        RunSeconds(0.2f);
    }
    game::BallEntity* Ball() { return StageManager::inst().currentBall(); }
    game::PartEntity* PartAt(int i) { return StageManager::inst().partManager()->parts()[i].get(); }
    // Clears the velocity as well, so speed gained in an earlier fall does not carry the ball out
    // of the target. Triggers notice the new place only once frames run, so callers wait
    // afterwards.
    void Teleport(const glm::vec3& p) {
        Ball()->transform()->SetPosition(p);
        Ball()->SetVelocity(glm::vec3(0.0f));
    }
    game::DeadCheck* deadA = nullptr;
    game::DeadCheck* deadB = nullptr;
    TestMachinery* first = nullptr;
    TestMachinery* second = nullptr;
    FakeExchanger* spare = nullptr;
};

TEST_F(StageManagerTest, SettingTheSameStateTwiceNotifiesOnce) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    int playing = 0;
    // Added after the entry has reached Playing, so that first notification is not counted and the
    // expected number is 0.
    stage.StateChanged.AddListener([&](StageState s) { playing += s == StageState::Playing; });
    stage.Play(false);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(stage.state(), StageState::Playing);
}

TEST_F(StageManagerTest, RestartCountsAsRestartAndResetsAtOnce) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    stage.Restart();
    EXPECT_EQ(stage.failureCount[static_cast<int>(FailureReason::Restart)], 1);
    EXPECT_FALSE(stage.ballController->isRunning());
    // The 0.5 s limit is well under the 3 s the driver waits after a failure, so a restart that
    // took that path would time out here.
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Playing; }, 0.5f));
    EXPECT_TRUE(stage.ballController->isRunning());
}

TEST_F(StageManagerTest, ASecondDeadAreaInTheDelayDoesNothing) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    Teleport({0, -9.5f, 5});
    // prepareFailure marks the delay between touching a dead area and the Failure state, while the
    // stage is still Playing.
    ASSERT_TRUE(RunUntil([&] { return stage.prepareFailure; }, 1.0f));
    EXPECT_TRUE(deadA->pending());
    Teleport({0, -19.5f, 5});
    RunSeconds(0.3f);
    EXPECT_FALSE(deadB->pending());
    // A's delay is 2 s and at least 0.3 s of it has passed, so about 1.7 s remain, within the
    // limit.
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Failure; }, 2.5f));
    // Slot 0 counts FailureReason::Fall; a value of 2 would mean B had failed the part as well.
    EXPECT_EQ(stage.failureCount[0], 1);
    // The reset disarms every dead area and stops what was pending.
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Playing; }, 4.0f));
    EXPECT_FALSE(deadA->pending());
    EXPECT_EQ(stage.failureCount[0], 1);
}

TEST_F(StageManagerTest, AResetStopsADeadAreaTimerStartedJustBefore) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    Teleport({0, -9.5f, 5});
    ASSERT_TRUE(RunUntil([&] { return deadA->pending(); }, 1.0f));
    // Something else fails the part at once (a mechanism); the reset comes before the dead area's
    // delay has run out, and the stopped timer must not fail the part again afterwards.
    stage.Failure(FailureReason::Death, std::nullopt);
    stage.Reset();
    stage.Play(false);
    // Longer than the dead area's 2 s delay, so a timer that survived the reset would have fired
    // by now.
    RunSeconds(3.0f);
    EXPECT_EQ(stage.state(), StageState::Playing);
    // The Death failure raised above has its own slot, so slot 0 would rise only through the dead
    // area.
    EXPECT_EQ(stage.failureCount[0], 0);
}

TEST_F(StageManagerTest, TheStartPointsSecondEntryOnlyTurnsTheCamera) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    game::CameraController* cam = game::CameraManager::inst().CameraController();
    // Hides the fixture member of the same name: here it is part 2's start point, not the
    // mechanism.
    game::StartPointEntity* second = PartAt(1)->startEntity();
    Teleport(second->startPoint());
    ASSERT_TRUE(RunUntil([&] { return stage.currentPart() == PartAt(1); }, 1.0f));
    game::BallEntity* kept = second->startBall();
    ASSERT_NE(kept, nullptr);
    // The first turn has to finish before the later check, or turning() could still be true from
    // this entry.
    ASSERT_TRUE(RunUntil([&] { return !cam->turning(); }, 2.0f));
    EXPECT_NEAR(cam->currentAngleY(), 90.0f, 0.01f);

    // Back to part 1's start: the checkpoint does not move back (that start point is triggered).
    Teleport(PartAt(0)->startEntity()->startPoint());
    RunSeconds(0.3f);
    EXPECT_EQ(stage.currentPart(), PartAt(1));
    // Then part 2's again: the same kept copy, only a camera turn.
    cam->Reset(0.0f);
    // With the camera put back to heading 0, this entry has 90 degrees to turn; at 90 already
    // there would be no turn to see.
    Teleport(second->startPoint());
    RunSeconds(0.1f);
    EXPECT_EQ(second->startBall(), kept);
    EXPECT_TRUE(cam->turning());
    // Asking for the part that is already current returns false.
    EXPECT_FALSE(stage.MoveToPart(PartAt(1)));
}

TEST_F(StageManagerTest, AStartPointMovesTheCheckpointWithoutHandingInArticles) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    int handIns = 0, interrupts = 0;
    game::StageHooks::handInPartArticles = [&](game::PartEntity&) { ++handIns; };
    game::StageHooks::interruptTalk = [&] { ++interrupts; };
    Teleport(PartAt(1)->startEntity()->startPoint());
    ASSERT_TRUE(RunUntil([&] { return stage.currentPart() == PartAt(1); }, 1.0f));
    // One move gives one leave for part 1's mechanism and one enter for part 2's.
    EXPECT_EQ(first->leaves, 1);
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(spare->saves, 1);  // every reached part snapshots its exchangers
    EXPECT_EQ(handIns, 0);
    EXPECT_EQ(interrupts, 0);
    // The same start point again changes nothing for the mechanisms.
    Teleport({0, 0.6f, 5});
    // The ball spends these frames away from the start point, so the next teleport is a fresh
    // entry and not a continued stay.
    RunSeconds(0.2f);
    Teleport(PartAt(1)->startEntity()->startPoint());
    RunSeconds(0.2f);
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(spare->saves, 1);
    // Moving on by the next-part step hands in the left part's articles and cuts a talk short.
    EXPECT_TRUE(stage.MoveToPart(PartAt(0)));
    // The line above went back to part 1 so that there is a next part to move to.
    EXPECT_TRUE(stage.MoveToNextPart());
    EXPECT_EQ(handIns, 1);
    EXPECT_EQ(interrupts, 1);
    // Part 2 is the last of the two parts, so there is nowhere further to go.
    EXPECT_FALSE(stage.MoveToNextPart());
}

TEST_F(StageManagerTest, AClearBarrelStartPointLeavesNoSpareBallsForItsResets) {
    BuildAndEnter(true);
    StageManager& stage = StageManager::inst();
    stage.ballManager->AddBarrel(spare);
    // Now both the live barrel and the saved snapshot hold a ball, so the start point has to empty
    // both: a ball left in the snapshot would return with the restart.
    stage.ballManager->SaveSnapshot();
    Teleport(PartAt(1)->startEntity()->startPoint());
    ASSERT_TRUE(RunUntil([&] { return stage.currentPart() == PartAt(1); }, 1.0f));
    EXPECT_TRUE(stage.ballManager->ballBarrel().empty());
    stage.ballManager->AddBarrel(spare);  // a spare ball picked up in part 2 ...
    stage.Restart();
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Playing; }, 1.0f));
    EXPECT_TRUE(stage.ballManager->ballBarrel().empty());  // ... is not brought back
    EXPECT_EQ(spare->loads, 1);
}

TEST_F(StageManagerTest, BombCountdownsRaiseTheirEvents) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    // These two locals hide the fixture's mechanisms; they stand outside the map and serve only as
    // bomb identities.
    auto* first = Node("Bomb1", nullptr)->AddComponent<TestMachinery>();
    auto* second = Node("Bomb2", nullptr)->AddComponent<TestMachinery>();
    std::vector<std::pair<bool, game::BaseMachinery*>> events;
    std::vector<game::BaseMachinery*> stopped;
    game::StageHooks::stopBombCountdown = [&](game::BaseMachinery* b) { stopped.push_back(b); };
    stage.BombChanged.AddListener(
        [&](bool removed, game::BaseMachinery* bomb) { events.emplace_back(removed, bomb); });
    stage.StartBombTimer(first);
    stage.StartBombTimer(first);
    // Starting the bomb that is already current raises no second event.
    EXPECT_EQ(events.size(), 1u);
    stage.StartBombTimer(second);
    ASSERT_EQ(events.size(), 3u);
    // A swap raises two events, removal first, and both carry the new bomb. The replaced one shows
    // up only in the stop hook, which receives first.
    EXPECT_EQ(events[1], std::make_pair(true, static_cast<game::BaseMachinery*>(second)));
    EXPECT_EQ(events[2], std::make_pair(false, static_cast<game::BaseMachinery*>(second)));
    EXPECT_EQ(stopped, std::vector<game::BaseMachinery*>{first});
    stage.StopBombTimer(first);  // not current: nothing
    EXPECT_EQ(events.size(), 3u);
    stage.StopBombTimer(second);
    EXPECT_EQ(stage.currentBomb(), nullptr);
    EXPECT_EQ(events.back(), std::make_pair(true, static_cast<game::BaseMachinery*>(second)));
}

TEST_F(StageManagerTest, ConsumingWithAnEmptyBarrelFailsWithUsed) {
    BuildAndEnter();
    StageManager& stage = StageManager::inst();
    // No frames run between this call and the checks, so the failure, its reason and its message
    // must be set before ConsumeBall returns null.
    EXPECT_EQ(stage.ConsumeBall(0.5f, std::string("no ball")), nullptr);
    EXPECT_EQ(stage.state(), StageState::Failure);
    EXPECT_EQ(stage.lastFailureReason, FailureReason::Used);
    EXPECT_EQ(stage.lastFailureMessage, std::optional<std::string>("no ball"));
}

TEST_F(StageManagerTest, AMapWithoutAMapRootStopsEnteringAndUnfreezesTime) {
    // Has to exist before Enter starts, or the message could be logged before anything captures
    // it.
    engine::LogCapture log;
    Start(StageManager::inst().Enter(nullptr, false, true));
    // A fixed run instead of a wait for Playing, since the entry gives up and the state stays at
    // Enter.
    RunSeconds(0.5f);
    EXPECT_EQ(StageManager::inst().state(), StageState::Enter);
    EXPECT_TRUE(log.Contains("no MapRoot"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace

namespace {

TEST_F(StageManagerTest, LeavingWhileEnteringStopsTheEntryAndUnfreezesTime) {
    engine::GameObject* map = Node("MapRoot", nullptr);
    Part("Part_1", map->transform(), {0, 0, 0});
    Start(StageManager::inst().Enter(nullptr, false, true));
    // The first frame with managers: the parts are not initialised yet.
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().partManager() != nullptr; }, 1.0f));
    // Confirms that Exit lands in the middle of the entry; with the parts already there, the test
    // would cover a later moment.
    EXPECT_TRUE(StageManager::inst().partManager()->parts().empty());
    StageManager::inst().Exit();
    // Gives an entry routine that was still alive time to overwrite the Exit state or freeze time
    // again.
    RunSeconds(0.5f);
    EXPECT_EQ(StageManager::inst().state(), StageState::Exit);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
