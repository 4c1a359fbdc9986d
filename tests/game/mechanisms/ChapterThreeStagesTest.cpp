// Stages 14, 15 and 16 (Stage_3_4, Stage_3_5, Stage_3_6): each scene loads cleanly; a pilot steering by the
// axes, as a player would with the keys, passes each part by part; the shipped replay passes it twice with
// the same ball. With ROLLWORK_RECORD_REPLAY=1 the pilot's axes are written to assets/Replays/<id>.json.
//   14: lower the drawbridge from its pad, ride the fan's updraft onto the ledge, lean against the
//       side belt.
//   15: raise the lifting track from its pad, take a run-up to the spring board over the gap, turn
//       the bridge from its pad and cross into the garden.
//   16: slip past two pistons in turn, weave between tar pads and baffles, ride the updraft to the
//       summit and whirl through the ring to the goal.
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
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/mechanisms/doors/FixedJointMachinery.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StageRoot.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

constexpr int kDecideEvery = 6;  // 0.1 s at 60 frames a second

class PilotInput : public engine::InputBackend {
public:
    glm::vec2 wanted{0.0f};
    void Pump(engine::InputSink& sink, double) override {
        if (wanted.x != _sent.x)
            sink.Deliver(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Horizontal, wanted.x));
        if (wanted.y != _sent.y)
            sink.Deliver(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Vertical, wanted.y));
        _sent = wanted;
    }

private:
    glm::vec2 _sent{0.0f};
};

// The axes that push the ball along the world direction (x, z): the inverse of the keyboard path.
glm::vec2 AxesFor(glm::vec2 worldXZ, float strength, float cameraYawDegrees, float offsetDegrees) {
    float world = std::atan2(worldXZ.y, worldXZ.x) * 180.0f / static_cast<float>(M_PI);
    float screen = world + cameraYawDegrees - offsetDegrees;
    int sector = ((static_cast<int>(std::lround(screen / 22.5f)) % 16) + 16) % 16;
    float a = static_cast<float>(sector * 22.5 * M_PI / 180.0);
    float s = std::round(std::clamp(strength, 0.2f, 1.0f) * 10.0f) / 10.0f;
    auto round2 = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    return {round2(std::cos(a) * s), round2(std::sin(a) * s)};
}

struct Waypoint {
    glm::vec3 at;
    float speed;
    float wait = 0.0f;          // seconds to hold still once there
    bool (*ready)() = nullptr;  // and, when given, until this answers true
};

// Stage 16's pistons: one is clear to pass when it draws back with its face out of the way.
template <char Piston>
bool PistonDrawsBack() {
    game::StageRoot* root = StageManager::inst().stageRoot();
    engine::Transform* map = root ? root->mapRoot.Get() : nullptr;
    engine::Transform* arm =
        map ? map->Find(std::string("Part_1/Component/Piston_") + Piston + "/Arm") : nullptr;
    auto* body = arm ? arm->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    return body && body->velocity().x < -0.1f && arm->position().x < -3.5f;
}

struct StageRoute {
    int id;
    const char* scene;
    std::vector<Waypoint> route;
    void (*afterPass)() = nullptr;  // what the stage should look like once passed
};

engine::Transform* MapNode(const std::string& path) {
    game::StageRoot* root = StageManager::inst().stageRoot();
    engine::Transform* map = root ? root->mapRoot.Get() : nullptr;
    return map ? map->Find(path) : nullptr;
}

// The lowered bridge turned its winch three times as far and raised the counterweight on its rack
// by pi^2/360 a degree.
void Stage14AfterPass() {
    engine::Transform* weight = MapNode("Part_1/Component/Counterweight/Weight");
    engine::Transform* cog = MapNode("Part_1/Component/WinchCog/Cog");
    ASSERT_NE(weight, nullptr);
    ASSERT_NE(cog, nullptr);
    EXPECT_NEAR(weight->localPosition().y, 0.5f + 90.0f * 0.027415568f, 0.02f);
    EXPECT_NEAR(game::QuaternionAngle(cog->localRotation(), glm::quat(1, 0, 0, 0)), 90.0f, 0.5f);
}

// Over the pad (the bridge falls), back to the middle, across the bridge to part 2; into the
// updraft, wait to rise, push over the ledge into part 3; along the belt leaning right.
const StageRoute kStage14 = {14,
                             "Stage_3_4",
                             {{{2.0f, 0, 5.0f}, 3.0f, 1.6f},
                              {{0, 0, 10.0f}, 3.0f},
                              {{0, 0, 22.0f}, 4.0f},
                              {{0, 0, 31.5f}, 2.5f, 3.0f},
                              {{0, 2.2f, 37.5f}, 1.5f},
                              {{0, 2.2f, 57.5f}, 3.0f}},
                             &Stage14AfterPass};
// The garden grew its crystals, and the old balance, let go when the part started, tipped under
// its stone.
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
}

// Onto the amber pad and wait for the track to rise, off onto the ledge; a run-up over the spring
// board across the gap; onto the bridge pad and wait for the turn, across into the garden.
const StageRoute kStage15 = {15,
                             "Stage_3_5",
                             {{{0, 0, 8.0f}, 3.0f},
                              {{-2.0f, 0, 12.5f}, 1.5f, 4.0f},
                              {{-2.0f, 1.5f, 17.0f}, 1.5f},
                              {{0, 1.5f, 20.0f}, 3.0f},
                              {{0, 1.5f, 25.0f}, 3.5f},
                              {{0, 1.5f, 30.0f}, 3.5f},
                              {{0, 1.5f, 31.5f}, 1.5f},
                              {{0, 1.5f, 34.0f}, 1.5f, 1.5f},
                              {{0, 1.5f, 45.0f}, 2.5f},
                              {{0, 1.5f, 49.5f}, 2.0f}},
                             &Stage15AfterPass};

// The summit stood the world upright again, and no tar pad holds anything.
void Stage16AfterPass() {
    glm::vec3 g = engine::Physics::gravity();
    EXPECT_NEAR(g.x, 0.0f, 1e-4f);
    EXPECT_LT(g.y, -9.0f);
    for (int i = 1; i <= 3; ++i) {
        engine::Transform* tar = MapNode("Part_2/Component/Tar_" + std::to_string(i));
        ASSERT_NE(tar, nullptr);
        EXPECT_EQ(tar->gameObject()->GetComponent<game::FixedJointMachinery>()->jointTarget(), nullptr);
    }
}

// Wait for piston A to draw back and slip past it, again for piston B; weave between the tar pads
// and the baffles; into the updraft, over the summit's edge, through the whirling ring to the goal.
const StageRoute kStage16 = {16,
                             "Stage_3_6",
                             {{{0, 0, 7.0f}, 2.0f},
                              {{0, 0, 9.0f}, 1.0f, 0.0f, &PistonDrawsBack<'A'>},
                              {{0, 0, 13.0f}, 3.5f, 0.0f, &PistonDrawsBack<'B'>},
                              {{0, 0, 20.0f}, 3.0f},
                              {{0, 0, 26.5f}, 3.0f},
                              {{-1.0f, 0, 29.5f}, 2.0f},
                              {{0.9f, 0, 33.0f}, 2.0f},
                              {{0.8f, 0, 35.5f}, 2.0f},
                              {{-0.9f, 0, 38.3f}, 2.0f},
                              {{-1.2f, 0, 40.0f}, 2.0f},
                              {{0, 0, 44.0f}, 2.5f},
                              {{0, 0, 49.0f}, 2.0f, 3.0f},
                              {{0, 3.0f, 54.0f}, 1.5f},
                              {{0, 3.0f, 59.5f}, 2.5f}},
                             &Stage16AfterPass};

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
        int frames = static_cast<int>(120.0f / replay.frameSeconds);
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
        return std::string(ROLLWORK_ASSETS_DIR) + "/Replays/" + std::to_string(GetParam()->id) + ".json";
    }
    const game::StageConfig* record = nullptr;
};

TEST_P(ChapterThreeStageTest, TheShippedReplayPassesTwiceWithTheSameBall) {
    std::vector<float> first, second;
    // The replay steers blind: a change to the stage's geometry needs a new recording
    // (ROLLWORK_RECORD_REPLAY=1 test_game_mechanisms --gtest_filter=ChapterThreeStageTest.APilot*).
    ASSERT_TRUE(PlayReplay(first)) << "record the replay again if the stage changed";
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

TEST_P(ChapterThreeStageTest, APilotOnTheAxesPassesItPartByPart) {
    const bool recording = [] {
        const char* v = std::getenv("ROLLWORK_RECORD_REPLAY");
        return v && std::string(v) == "1";
    }();
    StageManager& stage = StageManager::inst();
    const float frameSeconds = 1.0f / 60.0f;
    runner = engine::HeadlessRunner(frameSeconds);
    EnterStage();
    auto pilotInput = std::make_unique<PilotInput>();
    PilotInput* pilot = pilotInput.get();
    auto recorder = std::make_unique<engine::InputRecorder>(std::move(pilotInput), frameSeconds);
    engine::InputRecorder* tape = recorder.get();
    engine::Input::SetBackend(std::move(recorder));

    const std::vector<Waypoint>& route = GetParam()->route;
    std::size_t next = 0;
    float holding = 0.0f;
    std::vector<int> partsSeen = {PartIndex()};
    int frames = static_cast<int>(120.0f / frameSeconds);
    for (int frame = 0; frame < frames && stage.state() != StageState::Passed; ++frame) {
        if (frame % kDecideEvery == 0) {
            game::BallEntity* ball = stage.currentBall();
            engine::Camera* cam = stage.currentCamera();
            if (!ball || !cam || stage.prepareFailure || stage.state() != StageState::Playing) {
                pilot->wanted = glm::vec2(0.0f);
            } else {
                glm::vec3 p = ball->transform()->position();
                glm::vec3 to = route[next].at - p;
                to.y = 0.0f;
                if (glm::length(to) < 0.8f && next + 1 < route.size()) {
                    holding += kDecideEvery * frameSeconds;
                    if (holding >= route[next].wait && (!route[next].ready || route[next].ready()))
                        ++next, holding = 0.0f;
                }
                to = route[next].at - p;
                to.y = 0.0f;
                glm::vec3 v = ball->GetVelocity();
                v.y = 0.0f;
                bool hold = holding > 0.0f;
                glm::vec3 want = hold || glm::length(to) < 1e-3f ? glm::vec3(0.0f)
                                                                 : glm::normalize(to) * route[next].speed;
                if (hold) want = to * 1.5f;
                glm::vec3 push = (want - v) * 0.6f;
                float strength = std::min(1.0f, glm::length(push));
                float offset = stage.cameraController() ? stage.cameraController()->offsetAngle : 0.0f;
                pilot->wanted = strength < 0.15f ? glm::vec2(0.0f)
                                                 : AxesFor({push.x, push.z}, strength,
                                                           cam->transform()->eulerAngles().y, offset);
            }
        }
        RunFrames(1);
        if (stage.state() == StageState::Playing && PartIndex() != partsSeen.back())
            partsSeen.push_back(PartIndex());
    }
    pilot->wanted = glm::vec2(0.0f);
    RunFrames(1);
    game::BallEntity* ball = stage.currentBall();
    glm::vec3 at = ball ? ball->transform()->position() : glm::vec3(NAN);
    ASSERT_EQ(stage.state(), StageState::Passed) << "waypoint " << next << ", ball at " << at.x << " " << at.y
                                                 << " " << at.z << ", failures " << stage.failureCount[0];
    EXPECT_EQ(partsSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stage.failureCount[0], 0);
    if (GetParam()->afterPass) GetParam()->afterPass();
    WaitForTheArchive();

    if (recording) {
        engine::Replay replay = tape->replay();
        for (engine::InputEvent& e : replay.events) e.t = std::round(e.t * 1000.0) / 1000.0;
        std::string text = engine::ReplayToJson(replay);
        ASSERT_TRUE(engine::WriteFileAtomically(ReplayFile(), text));
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, ChapterThreeStageTest, ::testing::Values(&kStage14, &kStage15, &kStage16),
                         [](const ::testing::TestParamInfo<const StageRoute*>& info) {
                             return "Stage" + std::to_string(info.param->id);
                         });

}  // namespace
