// The first stage played from its recorded replay (assets/Replays/1.json) through the keyboard
// path, entered the way the Stage game state enters it (with the stage's record, not direct play):
// the ball reaches part 2, is rolled off the beam into the abyss on purpose, comes back at part 2's
// start point, and rolls on to the end point. The replay is recorded by the pilot below, run with
// ROLLWORK_RECORD_REPLAY=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/data/ArchiveFile.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StartPointEntity.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

constexpr int kStageId = 1;
constexpr int kSampleEvery = 10;  // frames between two compared ball positions
const char* const kReplayFile = ROLLWORK_ASSETS_DIR "/Replays/1.json";

// What a run saw, in order, with the virtual time of each step.
struct Journal {
    std::vector<std::string> order;
    double reachedPart2 = -1.0, fell = -1.0, failed = -1.0, reset = -1.0, passed = -1.0;
    // Part 2's start point right after the ball reached it.
    bool copyKept = false, copyInactive = false, copyAtBornPoint = false;
    game::EBallType copyType = game::EBallType::Paper;
    std::size_t barrelAtCheckpoint = 0;
    // The failure.
    game::FailureReason reason = game::FailureReason::Max__;
    std::optional<std::string> message;
    int fallCount = 0;
    // The reset, seen in its own notification (before play resumes).
    glm::vec3 resetBall{0.0f};
    game::EBallType resetType = game::EBallType::Paper;
    std::size_t barrelAfterReset = 0;
    float cameraStart = 0.0f, cameraTurned = 0.0f;
    bool cameraTurning = true;
    float cameraYaw = -1.0f, cameraToBall = -1.0f, cameraDistance = 0.0f;
    // Ball positions every kSampleEvery frames (NaN while there is no ball).
    std::vector<float> samples;
};

class ReplayRunTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Boot();
    }

    // The services the Stage game state has when it enters a stage: the camera, the loaded
    // configuration (stage records and texts).
    void Boot() {
        game::CameraManager::inst().Init();
        engine::RoutineHandle loading = Start(game::GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 5.0f));
        record = game::GameConfig::inst().FindStage(kStageId);
        // The journal hears each state before the driver acts on it, so a Reset is seen before
        // the Play it causes.
        StageManager::inst().StateChanged.AddListener([this](StageState s) { OnState(s); });
        DriveLikeStageState();
    }

    // A fresh engine and game between two runs in one test.
    void Reboot() {
        StageFixture::TearDown();
        states.clear();
        resetTimer = nullptr;
        journal = Journal{};
        // Nothing of the first run's saves either.
        for (const auto& entry : std::filesystem::directory_iterator(userDir.Path()))
            std::filesystem::remove_all(entry.path());
        StageFixture::SetUp();
        Boot();
    }

    void EnterStage() {
        Start(StageManager::inst().Enter(record, true, false));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
    }

    game::PartEntity* PartAt(int i) { return StageManager::inst().partManager()->parts()[i].get(); }

    void OnState(StageState s) {
        StageManager& stage = StageManager::inst();
        double now = engine::Time::unscaledTime;
        if (!_watching) return;
        switch (s) {
            case StageState::Failure:
                journal.order.push_back("Failure");
                journal.failed = now;
                journal.reason = stage.lastFailureReason;
                journal.message = stage.lastFailureMessage;
                journal.fallCount = stage.failureCount[static_cast<int>(game::FailureReason::Fall)];
                break;
            case StageState::Reset: {
                journal.order.push_back("Reset");
                journal.reset = now;
                if (game::BallEntity* ball = stage.currentBall()) {
                    journal.resetBall = ball->transform()->position();
                    journal.resetType = ball->type;
                }
                journal.barrelAfterReset = stage.ballManager->ballBarrel().size();
                game::CameraController* cam = stage.cameraController();
                journal.cameraStart = cam->startAngleY;
                journal.cameraTurned = cam->rotateAngleY;
                journal.cameraTurning = cam->turning();
                journal.cameraDistance = cam->distance;
                if (engine::Camera* view = stage.currentCamera()) {
                    journal.cameraYaw = view->transform()->eulerAngles().y;
                    journal.cameraToBall = glm::distance(view->transform()->position(), journal.resetBall);
                }
                break;
            }
            case StageState::Playing:
                journal.order.push_back("Playing");
                break;
            case StageState::Passed:
                journal.order.push_back("Passed");
                journal.passed = now;
                break;
            default:
                journal.order.push_back("state " + std::to_string(static_cast<int>(s)));
                break;
        }
    }

    // Runs frames from the first frame of play until the pass (or the limit), noting the part
    // changes and the fall, and sampling the ball. `beforeFrame` is the pilot when recording.
    bool PlayThrough(const std::function<void(int frame)>& beforeFrame, float limitSeconds) {
        StageManager& stage = StageManager::inst();
        _watching = true;
        game::PartEntity* part = stage.currentPart();
        bool preparing = stage.prepareFailure;
        int frames = static_cast<int>(limitSeconds / runner.frameSeconds());
        for (int frame = 0; frame < frames && stage.state() != StageState::Passed; ++frame) {
            if (beforeFrame) beforeFrame(frame);
            RunFrames(1);
            double now = engine::Time::unscaledTime;
            if (stage.currentPart() != part) {
                part = stage.currentPart();
                if (part == PartAt(1)) {
                    journal.order.push_back("part 2");
                    journal.reachedPart2 = now;
                    game::StartPointEntity* start = part->startEntity();
                    if (game::BallEntity* copy = start->startBall()) {
                        journal.copyKept = true;
                        journal.copyInactive = !copy->gameObject()->activeSelf();
                        journal.copyType = copy->type;
                        journal.copyAtBornPoint =
                            glm::distance(copy->transform()->position(), start->startPoint()) < 1e-3f;
                    }
                    journal.barrelAtCheckpoint = stage.ballManager->snapshotBarrel().size();
                } else {
                    journal.order.push_back(part == PartAt(2) ? "part 3" : "another part");
                }
            }
            if (stage.prepareFailure && !preparing && stage.state() == StageState::Playing) {
                journal.order.push_back("fall");
                journal.fell = now;
            }
            preparing = stage.prepareFailure;
            if (frame % kSampleEvery == 0) {
                glm::vec3 p(std::nanf(""));
                if (game::BallEntity* ball = stage.currentBall()) p = ball->transform()->position();
                journal.samples.insert(journal.samples.end(), {p.x, p.y, p.z});
            }
        }
        _watching = false;
        return stage.state() == StageState::Passed;
    }

    // Plays `replay` through the scripted back end from the first frame of play.
    bool PlayReplay(const engine::Replay& replay) {
        runner = engine::HeadlessRunner(replay.frameSeconds);
        EnterStage();
        if (HasFatalFailure()) return false;
        auto script = std::make_unique<engine::ScriptedInput>(replay.events);
        engine::ScriptedInput* played = script.get();
        engine::Input::SetBackend(std::move(script));
        bool passed = PlayThrough(nullptr, 150.0f);
        // The keys are let go just after the pass.
        for (int i = 0; i < 30 && !played->finished(); ++i) RunFrames(1);
        EXPECT_TRUE(played->finished());
        return passed;
    }

    // The pass saves the archive on a worker, in real time whatever the virtual clock says.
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
        ASSERT_FALSE(saved->IsPending());
        EXPECT_TRUE(saved->Value());
    }

    const game::StageConfig* record = nullptr;
    Journal journal;

private:
    bool _watching = false;
};

TEST_F(ReplayRunTest, TheFirstStageFromItsReplayFallsOnceResetsToPartTwoAndPasses) {
    engine::Replay replay;
    ASSERT_TRUE(engine::LoadReplay(kReplayFile, replay));
    ASSERT_FALSE(replay.events.empty());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->scene, "Stage_1_1");
    StageManager& stage = StageManager::inst();
    const std::string dropDeath =
        game::LanguageManager::inst().GetText(game::LanguageDefine::Names::DropDeath);
    ASSERT_FALSE(dropDeath.empty());

    bool passed = PlayReplay(replay);
    // The replay steers blind: a change to the first stage's geometry or to the balls needs a new
    // recording (ROLLWORK_RECORD_REPLAY=1 test_game_stage --gtest_filter=ReplayRunTest.Record*).
    ASSERT_TRUE(passed) << "order so far: " << ::testing::PrintToString(journal.order)
                        << "; if the stage or the balls changed, record the replay again";
    EXPECT_EQ(journal.order, (std::vector<std::string>{"part 2", "fall", "Failure", "Reset", "Playing",
                                                       "part 3", "Passed"}));

    // Part 2's start point moved the checkpoint and kept an inactive copy of the wooden ball.
    EXPECT_TRUE(journal.copyKept);
    EXPECT_TRUE(journal.copyInactive);
    EXPECT_TRUE(journal.copyAtBornPoint);
    EXPECT_EQ(journal.copyType, game::EBallType::Wood);

    EXPECT_LT(journal.reachedPart2, journal.fell);

    // The dead area failed the part 2 s after the fall, with the fall's text.
    EXPECT_NEAR(journal.failed - journal.fell, 2.0, 1.5 / 60.0);
    EXPECT_EQ(journal.reason, game::FailureReason::Fall);
    EXPECT_EQ(journal.message, std::optional<std::string>(dropDeath));
    EXPECT_EQ(journal.fallCount, 1);
    EXPECT_EQ(stage.failureCount, (std::array<int, 4>{1, 0, 0, 0}));

    // The Stage game state's reset, 3 s later: a wooden ball (the kept copy's kind) again at part
    // 2's start point, the barrel as it was at the checkpoint, the camera at the start's heading.
    EXPECT_NEAR(journal.reset - journal.failed, 3.0, 1.5 / 60.0);
    game::StartPointEntity* start2 = PartAt(1)->startEntity();
    EXPECT_LT(glm::distance(journal.resetBall, start2->startPoint()), 1e-3f);
    EXPECT_EQ(journal.resetType, game::EBallType::Wood);
    EXPECT_EQ(journal.barrelAfterReset, journal.barrelAtCheckpoint);
    EXPECT_FLOAT_EQ(journal.cameraStart, start2->angleY());
    EXPECT_FLOAT_EQ(journal.cameraTurned, 0.0f);
    EXPECT_FALSE(journal.cameraTurning);
    // The camera itself came back from the abyss: behind the ball, looking along the heading.
    EXPECT_NEAR(std::remainder(journal.cameraYaw - start2->angleY(), 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(journal.cameraToBall, journal.cameraDistance, 0.01f);

    // The end point passed the stage, from part 3, and the archive holds it as passed.
    EXPECT_EQ(stage.currentPart(), PartAt(2));
    EXPECT_GT(journal.passed, journal.reset);
    EXPECT_FALSE(stage.sceneReady);
    WaitForTheArchive();
    EXPECT_TRUE(game::GameArchive::inst().IsStagePassed(kStageId));
    // And so does the file the save wrote.
    std::string saved = testsupport::ReadFile(game::GameArchive::FilePath());
    game::ArchiveMaps onDisk;
    ASSERT_NO_THROW(game::ArchiveFile::Merge(saved, onDisk)) << saved;
    EXPECT_TRUE(onDisk.stage[kStageId]) << saved;

    // The same replay in a fresh engine and game gives the same ball, bit for bit.
    std::vector<float> first = journal.samples;
    ASSERT_GT(first.size(), 300u);
    Reboot();
    ASSERT_TRUE(PlayReplay(replay));
    ASSERT_EQ(journal.samples.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(std::memcmp(&first[i], &journal.samples[i], sizeof(float)), 0)
            << "sample " << i / 3 << " (frame " << i / 3 * kSampleEvery << "): " << first[i] << " then "
            << journal.samples[i];
    WaitForTheArchive();
}

// ---------------------------------------------------------------------------------------------
// The recorder: a pilot steers by setting the two axes (as a player holding the keys or a stick
// would), through a back end that the input recorder taps. It decides every kDecideEvery frames,
// so event times fall on round tenths of a second, and sends an axis only when its value changes.

constexpr int kDecideEvery = 6;  // 0.1 s at 60 frames a second

// The back end the pilot writes: delivers an axis event when the wanted value changed.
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

struct Waypoint {
    glm::vec3 at;
    float speed;  // metres a second wanted on the way there
};

// The axes that push the ball along the world direction (x, z) with `strength`: the inverse of
// the keyboard path (16 screen sectors, the controller's offset, the camera's yaw). Snapped to a
// sector's own direction and rounded so that the file stays readable.
glm::vec2 AxesFor(glm::vec2 worldXZ, float strength, float cameraYawDegrees, float offsetDegrees) {
    float world = std::atan2(worldXZ.y, worldXZ.x) * 180.0f / static_cast<float>(M_PI);
    float screen = world + cameraYawDegrees - offsetDegrees;
    int sector = ((static_cast<int>(std::lround(screen / 22.5f)) % 16) + 16) % 16;
    float a = static_cast<float>(sector * 22.5 * M_PI / 180.0);
    float s = std::round(std::clamp(strength, 0.2f, 1.0f) * 10.0f) / 10.0f;
    auto round2 = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    return {round2(std::cos(a) * s), round2(std::sin(a) * s)};
}

TEST_F(ReplayRunTest, RecordTheFirstStage) {
    const char* wanted = std::getenv("ROLLWORK_RECORD_REPLAY");
    if (!wanted || std::string(wanted) != "1")
        GTEST_SKIP() << "set ROLLWORK_RECORD_REPLAY=1 to record " << kReplayFile;
    StageManager& stage = StageManager::inst();
    const float frameSeconds = 1.0f / 60.0f;
    runner = engine::HeadlessRunner(frameSeconds);
    EnterStage();

    auto pilotInput = std::make_unique<PilotInput>();
    PilotInput* pilot = pilotInput.get();
    auto recorder = std::make_unique<engine::InputRecorder>(std::move(pilotInput), frameSeconds);
    engine::InputRecorder* tape = recorder.get();
    engine::Input::SetBackend(std::move(recorder));

    // To part 2's start point; along part 2 onto the beam, then off its side; after the reset
    // from part 2's start over the beam, into part 3, round the corner and up to the end point.
    const std::vector<Waypoint> toPart2 = {{{0, 0, 12}, 4.0f}, {{0, -2, 25}, 4.0f}};
    const std::vector<Waypoint> offTheBeam = {
        {{0, -2, 33.5f}, 3.0f}, {{0, -2, 37}, 2.5f}, {{4, -2, 37}, 2.5f}};
    const std::vector<Waypoint> toTheEnd = {{{0, -2, 33.5f}, 3.0f},
                                            {{0, -2, 44.5f}, 2.5f},
                                            {{0, -2, 47.5f}, 2.5f},
                                            {{4, -2, 48}, 4.0f},
                                            {{19.5f, -1, 48}, 4.0f}};
    const std::vector<Waypoint>* route = &toPart2;
    std::size_t next = 0;
    bool fallen = false;
    // What the pilot is about, from which frame on: written into the file beside the events.
    std::vector<std::pair<int, std::string>> phases = {{0, "roll down to part 2's start point"}};

    auto steer = [&](int frame) {
        if (frame % kDecideEvery != 0) return;
        game::BallEntity* ball = stage.currentBall();
        engine::Camera* cam = stage.currentCamera();
        if (route == &toPart2 && stage.currentPart() == PartAt(1)) {
            route = &offTheBeam, next = 0;
            phases.emplace_back(frame, "part 2 reached: on to the beam, then off its side into the abyss");
        }
        if (stage.prepareFailure && !fallen) {
            fallen = true;
            phases.emplace_back(
                frame, "falling: the dead area fails the part 2 s later, the reset follows 3 s after");
        }
        if (fallen && stage.state() == StageState::Playing && !stage.prepareFailure && route == &offTheBeam) {
            route = &toTheEnd, next = 0;
            phases.emplace_back(frame,
                                "back at part 2's start: over the beam, through part 3, up to the end point");
        }
        if (!ball || !cam || stage.prepareFailure || stage.state() != StageState::Playing) {
            pilot->wanted = glm::vec2(0.0f);
            return;
        }
        glm::vec3 p = ball->transform()->position();
        glm::vec3 to = (*route)[next].at - p;
        to.y = 0.0f;
        if (glm::length(to) < 1.0f && next + 1 < route->size()) {
            ++next;
            to = (*route)[next].at - p;
            to.y = 0.0f;
        }
        glm::vec3 v = ball->GetVelocity();
        v.y = 0.0f;
        glm::vec3 want =
            glm::length(to) > 1e-3f ? glm::normalize(to) * (*route)[next].speed : glm::vec3(0.0f);
        glm::vec3 push = (want - v) * 0.6f;
        float strength = std::min(1.0f, glm::length(push));
        if (strength < 0.15f) {
            pilot->wanted = glm::vec2(0.0f);
            return;
        }
        float offset = stage.cameraController() ? stage.cameraController()->offsetAngle : 0.0f;
        pilot->wanted = AxesFor({push.x, push.z}, strength, cam->transform()->eulerAngles().y, offset);
    };
    bool passed = PlayThrough(steer, 150.0f);
    pilot->wanted = glm::vec2(0.0f);
    RunFrames(1);
    ASSERT_TRUE(passed) << "order so far: " << ::testing::PrintToString(journal.order) << ", route "
                        << (route == &toPart2      ? "to part 2"
                            : route == &offTheBeam ? "off the beam"
                                                   : "to the end")
                        << " waypoint " << next;
    ASSERT_EQ(journal.order, (std::vector<std::string>{"part 2", "fall", "Failure", "Reset", "Playing",
                                                       "part 3", "Passed"}));

    // Times on the millisecond: the pilot decides on frames 0.1 s apart, so rounding keeps every
    // event in the frame it was recorded in.
    engine::Replay replay = tape->replay();
    for (engine::InputEvent& e : replay.events) {
        double rounded = std::round(e.t * 1000.0) / 1000.0;
        ASSERT_LE(rounded, e.t + 1e-6);
        ASSERT_GT(rounded, e.t - frameSeconds / 2);
        e.t = rounded;
    }
    phases.emplace_back(static_cast<int>(replay.events.back().t / frameSeconds + 0.5),
                        "passed: the keys let go");

    // The file as ReplayToJson writes it (one event a line), with a comment on the whole and one
    // on the first event of each phase.
    std::string text = engine::ReplayToJson(replay);
    const std::string head = "{\"version\": 1, ";
    ASSERT_EQ(text.rfind(head, 0), 0u);
    text.insert(
        head.size(),
        "\"comment\": \"Stage 1 (Stage_1_1) from the first frame of play, steered by the axes: "
        "part 2's start point, a deliberate fall off the beam, the reset to part 2, the end point\", ");
    std::size_t at = text.find("\n  {");
    std::size_t event = 0;
    std::size_t phase = 0;
    while (at != std::string::npos && event < replay.events.size()) {
        std::size_t end = text.find('}', at);
        if (phase < phases.size() &&
            replay.events[event].t >= phases[phase].first * frameSeconds - frameSeconds / 2) {
            std::string comment = ",\"comment\":\"" + phases[phase].second + "\"";
            text.insert(end, comment);
            end += comment.size();
            while (phase < phases.size() &&
                   replay.events[event].t >= phases[phase].first * frameSeconds - frameSeconds / 2)
                ++phase;
        }
        at = text.find("\n  {", end);
        ++event;
    }
    engine::Replay check;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::ParseReplay(text, "recording", check, errors)) << ::testing::PrintToString(errors);
    ASSERT_EQ(check.events, replay.events);
    std::filesystem::create_directories(std::filesystem::path(kReplayFile).parent_path());
    ASSERT_TRUE(engine::WriteFileAtomically(kReplayFile, text));
    WaitForTheArchive();
    std::printf("recorded %zu events over %.1f s to %s\n", replay.events.size(),
                replay.events.empty() ? 0.0 : replay.events.back().t, kReplayFile);
}

}  // namespace
