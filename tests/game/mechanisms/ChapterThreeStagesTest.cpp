// Stages 14, 15 and 16 (Stage_3_4, Stage_3_5, Stage_3_6): each scene loads cleanly; the shipped replay
// (recorded from assets/Routes/<id>.json by scripts/record-stage) passes it twice with the same ball and
// leaves its mechanisms as the route used them.
//   14: lower the drawbridge from its pad, ride the fan's updraft onto the ledge, lean against the
//       side belt, raise the portcullis, slide the folding bridge over the moat, and cross two
//       spans in a crosswind.
//   15: raise the lifting track from its pad, take a run-up to the spring board over the gap, turn
//       the bridge from its pad, cross the garden, sink the lock's door and swing its barrier apart,
//       and run through the closing door.
//   16: slip past two pistons in turn, weave between tar pads and baffles, ride the updraft to the
//       summit, whirl through the ring, tip a weight off the raft to ride it up to the terrace, ride
//       the winch lift to the crown, cross the last span in a crosswind and run through the closing door.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/mechanisms/doors/FixedJointMachinery.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

struct StageRoute {
    int id;
    const char* scene;
    void (*afterPass)() = nullptr;  // what the stage should look like once passed
};

// The lowered bridge turned its winch three times as far and raised the counterweight on its rack
// by pi^2/360 a degree; the gatehouse's portcullis is up, and the moat and the abyss are spanned.
void Stage14AfterPass() {
    engine::Transform* weight = MapNode("Part_1/Component/Counterweight/Weight");
    engine::Transform* cog = MapNode("Part_1/Component/WinchCog/Cog");
    ASSERT_NE(weight, nullptr);
    ASSERT_NE(cog, nullptr);
    EXPECT_NEAR(weight->localPosition().y, 0.5f + 90.0f * 0.027415568f, 0.02f);
    EXPECT_NEAR(game::QuaternionAngle(cog->localRotation(), glm::quat(1, 0, 0, 0)), 90.0f, 0.5f);
    engine::Transform* door = MapNode("Part_4/Component/Portcullis/Instance/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_NEAR(door->localPosition().y, 3.2f, 0.01f);
    for (const char* path : {"Part_4/Component/FoldingBridge/Bridge", "Part_5/Component/Span_1/Bridge",
                             "Part_5/Component/Span_2/Bridge"}) {
        engine::Transform* bridge = MapNode(path);
        ASSERT_NE(bridge, nullptr) << path;
        EXPECT_NEAR(bridge->localScale().z, 1.0f, 0.01f) << path << " is not slid out";
    }
}

// The garden grew its crystals, and the old balance, let go when the part started, tipped under
// its stone; the lock's door sank and both barrier arms swung a quarter turn out of the lane.
void Stage15AfterPass() {
    for (int i = 0; i < 4; ++i) {
        engine::Transform* crystal = MapNode("Part_3/Keep/Crystals/Crystal_" + std::to_string(i));
        ASSERT_NE(crystal, nullptr);
        EXPECT_TRUE(crystal->gameObject()->activeSelf());
        EXPECT_EQ(crystal->localScale(), glm::vec3(1.0f));
    }
    engine::Transform* beam = MapNode("Part_3/Component/OldBalance/Instance/Beam");
    ASSERT_NE(beam, nullptr);
    EXPECT_GT(game::QuaternionAngle(beam->rotation(), glm::quat(1, 0, 0, 0)), 10.0f);
    EXPECT_GT(beam->right().y, 0.0f);  // the stone's (left) end is down
    // The lantern still floats where it was hung; the two magnet bobs leaned towards each other.
    engine::Transform* lantern = MapNode("Part_3/Component/FloatingLantern/Lantern");
    ASSERT_NE(lantern, nullptr);
    EXPECT_NEAR(lantern->position().y, 1.5f + 2.5f, 0.3f);
    engine::Transform* a = MapNode("Part_3/Component/MagnetBob_A");
    engine::Transform* b = MapNode("Part_3/Component/MagnetBob_B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(glm::distance(a->position(), b->position()), 1.1f);
    engine::Transform* door = MapNode("Part_4/Component/SinkingDoor/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_LT(door->localPosition().y, -3.0f);
    // The closing door rose again behind the ball that ran through it.
    engine::Transform* timed = MapNode("Part_5/Component/TimedDoor/Door");
    ASSERT_NE(timed, nullptr);
    EXPECT_GT(timed->localPosition().y, -3.0f);
    for (const char* arm : {"Part_4/Component/Barrier_L/Arm", "Part_4/Component/Barrier_R/Arm"}) {
        engine::Transform* t = MapNode(arm);
        ASSERT_NE(t, nullptr) << arm;
        EXPECT_NEAR(std::fabs(t->right().z), 1.0f, 0.01f) << arm << ": the arm lies along the lane";
    }
}

// The summit stood the world upright again, no tar pad holds anything, and the raft rose its
// whole range to the terrace.
void Stage16AfterPass() {
    glm::vec3 g = engine::Physics::gravity();
    EXPECT_NEAR(g.x, 0.0f, 1e-4f);
    EXPECT_LT(g.y, -9.0f);
    for (int i = 1; i <= 3; ++i) {
        engine::Transform* tar = MapNode("Part_2/Component/Tar_" + std::to_string(i));
        ASSERT_NE(tar, nullptr);
        EXPECT_EQ(tar->gameObject()->GetComponent<game::FixedJointMachinery>()->jointTarget(), nullptr);
    }
    engine::Transform* raft = MapNode("Part_4/Component/Raft/Instance/BottomPlane");
    ASSERT_NE(raft, nullptr);
    EXPECT_NEAR(raft->position().y, 2.85f + 3.0f, 0.05f);
    // The winch lift climbed and tipped; the last span is out and the last door rose behind the ball.
    engine::Transform* lift = MapNode("Part_5/Component/WinchLift/Instance/Platform");
    ASSERT_NE(lift, nullptr);
    EXPECT_NEAR(lift->localPosition().y, 3.0f, 0.05f);
    engine::Transform* span = MapNode("Part_6/Component/LastSpan/Bridge");
    ASSERT_NE(span, nullptr);
    EXPECT_NEAR(span->localScale().z, 1.0f, 0.01f);
    engine::Transform* door = MapNode("Part_6/Component/LastDoor/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_GT(door->localPosition().y, -3.0f);
}

const StageRoute kStage14 = {14, "Stage_3_4", &Stage14AfterPass};
const StageRoute kStage15 = {15, "Stage_3_5", &Stage15AfterPass};
const StageRoute kStage16 = {16, "Stage_3_6", &Stage16AfterPass};

class ChapterThreeStageTest : public StageFixture, public ::testing::WithParamInterface<const StageRoute*> {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        engine::RoutineHandle loading = Start(game::GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 5.0f));
        record = game::GameConfig::inst().FindStage(GetParam()->id);
        ASSERT_NE(record, nullptr);
        DriveLikeStageState();
    }
    void EnterStage() {
        Start(StageManager::inst().Enter(record, true, false));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
    }
    int PartIndex() {
        const auto& parts = StageManager::inst().partManager()->parts();
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].get() == StageManager::inst().currentPart()) return static_cast<int>(i);
        return -1;
    }
    // Plays the shipped replay from the first frame of play; answers whether it passed, with the
    // ball's position every 10 frames in `samples`.
    bool PlayReplay(std::vector<float>& samples) {
        engine::Replay replay;
        EXPECT_TRUE(engine::LoadReplay(ReplayFile(), replay));
        runner = engine::HeadlessRunner(replay.frameSeconds);
        EnterStage();
        engine::Input::SetBackend(std::make_unique<engine::ScriptedInput>(replay.events));
        StageManager& stage = StageManager::inst();
        int frames = static_cast<int>(240.0f / replay.frameSeconds);
        for (int frame = 0; frame < frames && stage.state() != StageState::Passed; ++frame) {
            RunFrames(1);
            if (frame % 10 == 0) {
                glm::vec3 p(NAN);
                if (game::BallEntity* ball = stage.currentBall()) p = ball->transform()->position();
                samples.insert(samples.end(), {p.x, p.y, p.z});
            }
        }
        return stage.state() == StageState::Passed;
    }
    // The pass saves the archive on a worker, in real time: it must land before the folder goes.
    void WaitForTheArchive() {
        auto saved = game::GameArchive::inst().Save();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (saved->IsPending() && std::chrono::steady_clock::now() < until) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 20; ++i) {  // earlier saves of the same archive land too
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(saved->IsPending());
    }
    void Reboot() {
        WaitForTheArchive();
        StageFixture::TearDown();
        states.clear();
        resetTimer = nullptr;
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        engine::RoutineHandle loading = Start(game::GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 5.0f));
        record = game::GameConfig::inst().FindStage(GetParam()->id);
        DriveLikeStageState();
    }
    std::string ReplayFile() const {
        // Appended piece by piece: GCC 12 warns falsely about the chain of operator+.
        std::string path = ROLLWORK_ASSETS_DIR;
        path += "/Replays/";
        path += std::to_string(GetParam()->id);
        path += ".json";
        return path;
    }
    const game::StageConfig* record = nullptr;
};

TEST_P(ChapterThreeStageTest, TheShippedReplayPassesTwiceWithTheSameBall) {
    std::vector<float> first, second;
    // The replay steers blind: a change to the stage's geometry needs a new recording.
    bool passed = PlayReplay(first);
    ASSERT_TRUE(passed)
        << "record the replay again if the stage changed (scripts/record-stage N); the ball ended at "
        << first[first.size() - 3] << " " << first[first.size() - 2] << " " << first.back();
    if (GetParam()->afterPass) GetParam()->afterPass();
    Reboot();
    ASSERT_TRUE(PlayReplay(second));
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(std::memcmp(&first[i], &second[i], sizeof(float)), 0) << "sample " << i / 3;
    WaitForTheArchive();
}

TEST_P(ChapterThreeStageTest, TheSceneLoadsWithoutProblems) {
    engine::LogCapture log;
    ASSERT_EQ(record->scene, GetParam()->scene);
    ASSERT_TRUE(engine::SceneManager::LoadScene(GetParam()->scene));
    for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

INSTANTIATE_TEST_SUITE_P(Stages, ChapterThreeStageTest, ::testing::Values(&kStage14, &kStage15, &kStage16),
                         [](const ::testing::TestParamInfo<const StageRoute*>& info) {
                             return "Stage" + std::to_string(info.param->id);
                         });

}  // namespace
