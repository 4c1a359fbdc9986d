// Camera modifiers and the camera volumes in an entered stage with the player's ball: a shake's
// reach and length, a shake of no length, a modifier gone non-finite, the turn modifier, and the
// distance volume entered and left with fades and across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraRotateYModifier.h"
#include "game/camera/CameraShakeModifier.h"
#include "game/machinery/camera/CameraModifierMachinery.h"
#include "game/stage/StageManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

// One bad component is enough to fail the vector, since isfinite is false for NaN and for both
// infinities.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class CameraMechanismsTest : public StageFixture {
protected:
    // The camera manager is initialised before its controller is fetched. Component hangs under
    // Part_1, and the volume tests put their trigger boxes there before they call Enter, so the
    // stage is entered with the volumes already in place.
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        cam = game::CameraManager::inst().CameraController();
        map = Node("MapRoot", nullptr);
        engine::GameObject* p1 = Part("Part_1", map->transform(), {0, 0, 0});
        component = Node("Component", p1->transform());
        Floor(map->transform(), {0, 0, 10}, {12, 1, 40});
    }
    void Enter() {
        DriveLikeStageState();
        Start(StageManager::inst().Enter(nullptr, false, true));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
        RunSeconds(0.2f);
    }
    game::BallEntity* Ball() { return StageManager::inst().currentBall(); }
    // The speed is cleared along with the move. A ball that kept its old velocity would roll on
    // from the new spot and could leave the volume a test has just put it in.
    void Teleport(const glm::vec3& p) {
        Ball()->transform()->SetPosition(p);
        Ball()->SetVelocity(glm::vec3(0.0f));
    }
    game::CameraController* cam = nullptr;
    engine::GameObject *map = nullptr, *component = nullptr;
};

// A modifier that goes bad, as one dividing by a zero from its template would.
class PoisonModifier : public game::CameraModifier {
public:
    // NaN survives addition, so this one target spoils the whole sum of the modifier stack,
    // whatever the other modifiers give. The value is set again at each call.
    bool Update(game::CameraModifierStackProvider*, float) override {
        target = glm::vec3(std::numeric_limits<float>::quiet_NaN());
        return true;
    }
};

TEST_F(CameraMechanismsTest, AShakeStaysWithinItsOffsetAndEndsAfterItsDuration) {
    Enter();
    Ball()->SetStatic(true);
    auto shake = std::make_shared<game::CameraShakeModifier>(0.2f, 0.5f);
    cam->AddModifier(shake, 0.0f);
    float reach = 0.0f;
    const double start = engine::Time::unscaledTime;
    // The two second limit keeps a shake that never ends from hanging the test: the loop stops
    // anyway and the length check below then fails.
    while (cam->modifierCount() > 0 && engine::Time::unscaledTime - start < 2.0) {
        RunFrames(1);
        const glm::vec3 t = cam->modifierResult().target;
        // The reach is the largest single component seen in any frame, not the length of the
        // vector, because the offset of 0.2 bounds each axis by itself.
        reach = std::max({reach, std::fabs(t.x), std::fabs(t.y), std::fabs(t.z)});
    }
    EXPECT_LE(reach, 0.2f + 1e-5f);
    // A shake that did nothing would have a reach of 0 and pass the upper bound, so a lower bound
    // shows that it moved.
    EXPECT_GT(reach, 0.1f);
    // The end is noticed only between frames. With frames of 1/60 s the tolerance of 0.05 leaves
    // room for three of them.
    EXPECT_NEAR(engine::Time::unscaledTime - start, 0.5, 0.05);
}

TEST_F(CameraMechanismsTest, AShakeOfNoLengthEndsAndLeavesTheCameraWhole) {
    Enter();
    // Progress through a shake of zero length has no finite ratio of elapsed time to duration, so
    // the pose is checked for NaN as well as the stack for being empty.
    auto shake = std::make_shared<game::CameraShakeModifier>(0.2f, 0.0f);
    cam->AddModifier(shake, 0.0f);
    RunSeconds(0.2f);
    EXPECT_EQ(cam->modifierCount(), 0u);
    EXPECT_TRUE(Finite(cam->transform()->position()));
    EXPECT_TRUE(Finite(cam->lookAt()));
}

TEST_F(CameraMechanismsTest, ANonFiniteModifierSumKeepsTheLastPoseAndSaysSoOnce) {
    Enter();
    RunSeconds(0.5f);
    // The pose is taken after half a second of following, so that smoothing still under way is not
    // mistaken for movement caused by the modifier.
    const glm::vec3 pose = cam->transform()->position();
    engine::LogCapture log;
    auto poison = std::make_shared<PoisonModifier>();
    cam->AddModifier(poison, 0.0f);
    RunSeconds(0.5f);
    EXPECT_TRUE(Finite(cam->transform()->position()));
    EXPECT_NEAR(glm::length(cam->transform()->position() - pose), 0.0f, 1e-3f);
    // Half a second is about 30 frames with the bad sum in each, so a count of one shows that the
    // warning is not repeated per frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "non-finite"), 1u);
    cam->RemoveModifier(poison, 0.0f);
    Teleport({0, 0.5f, 8});
    RunSeconds(1.0f);
    EXPECT_TRUE(Finite(cam->lookAt()));
    EXPECT_NEAR(cam->lookAt().z, 8.0f, 0.3f);  // following again
}

TEST(CameraRotateYModifierTest, TurnsOverItsIntervalAndHolds) {
    game::CameraRotateYModifier turn;
    turn.rotateAngle = 90.0f;
    turn.interval = 2.0f;
    // Update is called directly, with no stack behind it, so only the given seconds count: 90
    // degrees * 1 s / 2 s = 45.
    turn.Update(nullptr, 1.0f);
    EXPECT_FLOAT_EQ(turn.angleY, 45.0f);
    turn.Update(nullptr, 1.0f);
    EXPECT_FLOAT_EQ(turn.angleY, 90.0f);
    // Seven seconds have now passed. Without a limit the angle would be 90 * 7 / 2 = 315, but it
    // stays at 90.
    turn.Update(nullptr, 5.0f);
    EXPECT_FLOAT_EQ(turn.angleY, 90.0f);
    game::CameraRotateYModifier atOnce;  // no interval: no division by it
    atOnce.rotateAngle = 30.0f;
    atOnce.Update(nullptr, 0.1f);
    EXPECT_FLOAT_EQ(atOnce.angleY, 30.0f);
}

TEST_F(CameraMechanismsTest, TheDistanceVolumeFadesInOnEntryAndOutOnLeaving) {
    auto* volume = TriggerBox("CameraVolume", component->transform(), {0, 1, 10}, {4, 2, 4})
                       ->AddComponent<game::CameraModifierMachinery>();
    volume->distance = 4.0f;
    volume->elevation = 75.0f;
    volume->fadeInterval = 1.0f;
    Enter();
    Teleport({0, 0.5f, 10});
    ASSERT_TRUE(RunUntil([&] { return volume->enterCounter() == 1; }, 0.2f));
    RunSeconds(0.5f);
    // A fade of 4 over one second moves 0.25 in about 0.06 s, so the tolerance covers the few
    // frames the physics may take to report the entry.
    EXPECT_NEAR(cam->modifierResult().distance, 2.0f, 0.25f);  // half way in
    RunSeconds(1.0f);
    EXPECT_NEAR(cam->modifierResult().distance, 4.0f, 1e-3f);
    // The volume's elevation is absolute, while the stack adds to the controller's own angle. The
    // modifier therefore holds the difference: with an angleX of 45 it would be 30.
    EXPECT_NEAR(cam->modifierResult().elevation, 75.0f - cam->angleX, 1e-3f);
    Teleport({0, 0.5f, 20});
    ASSERT_TRUE(RunUntil([&] { return volume->enterCounter() == 0; }, 0.2f));
    RunSeconds(0.5f);
    EXPECT_NEAR(cam->modifierResult().distance, 2.0f, 0.25f);  // half way out
    RunSeconds(1.0f);
    EXPECT_NEAR(cam->modifierResult().distance, 0.0f, 1e-3f);
    EXPECT_EQ(cam->modifierCount(), 0u);
}

TEST_F(CameraMechanismsTest, AnExitAfterARestartLeavesTheVolumeWorking) {
    auto* volume = TriggerBox("CameraVolume", component->transform(), {0, 1, 10}, {4, 2, 4})
                       ->AddComponent<game::CameraModifierMachinery>();
    volume->distance = 3.0f;
    Enter();
    Teleport({0, 0.5f, 10});
    ASSERT_TRUE(RunUntil([&] { return volume->modifier() != nullptr; }, 0.2f));
    StageManager::inst().Restart();
    // The ball is taken back to the start: its exit from the volume comes after the reset.
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 2.0f));
    RunSeconds(0.2f);
    // However the physics reports it, an exit that comes after the reset zeroed the count.
    volume->OnTriggerExit(Ball()->gameObject()->GetComponent<engine::Collider>());
    // The count must stop at zero. Taken down to -1, it would only come back to 0 on the next
    // entry, and the volume would seem empty with the ball inside.
    EXPECT_EQ(volume->enterCounter(), 0);
    EXPECT_EQ(cam->modifierCount(), 0u);
    Teleport({0, 0.5f, 10});
    ASSERT_TRUE(RunUntil([&] { return volume->modifier() != nullptr; }, 0.2f));
    RunSeconds(0.1f);
    EXPECT_NEAR(cam->modifierResult().distance, 3.0f, 1e-3f);
}

}  // namespace
