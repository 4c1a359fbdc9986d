// The stage camera: turn arithmetic, the balanced control pause of turns and glides, the smoothing
// step, and the modifier stack with its fades.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraModifier.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::CameraController;
using game::CameraModifier;
using game::CameraModifierPtr;

namespace {

class CameraTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        cam = game::CameraManager::inst().CameraController();
        ASSERT_NE(cam, nullptr);
        // A still current ball for the camera to follow.
        game::StageManager& stage = game::StageManager::inst();
        stage.ballManager = std::make_unique<game::BallManager>(Node("BallRoot", nullptr)->transform());
        game::BallEntity* ball = stage.ballManager->SwitchBall(game::EBallType::Wood);
        ASSERT_NE(ball, nullptr);
        ball->SetStatic(true);
        cam->follow = false;
    }
    game::BallController& control() { return *game::StageManager::inst().ballController; }
    CameraModifierPtr Values(float d) {
        auto m = std::make_shared<CameraModifier>();
        m->target = glm::vec3(d, 0, 0);
        m->distance = d;
        m->elevation = d;
        m->angleY = d;
        return m;
    }
    // Runs the stack for `seconds` with the follow switch on and the target standing still.
    void RunStack(float seconds) {
        cam->follow = true;
        RunSeconds(seconds);
    }
    CameraController* cam = nullptr;
};

TEST(CameraTurnArithmetic, TakesTheShorterWayAndHalfTurnsArePositive) {
    struct Case {
        float from, to;
        int tenths;
    } cases[] = {{350, 10, 200}, {10, 190, 1800}, {10, 191, -1790}, {0, 0.05f, 0},
                 {0, -90, -900}, {720, 0, 0},     {-10, 10, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(CameraController::TurnTenths(c.from, c.to), c.tenths) << c.from << " -> " << c.to;
}

TEST(CameraSmoothing, LeavesTheSetShareAndNeverOvershoots) {
    glm::vec3 at = CameraController::Smooth(glm::vec3(10, 0, 0), glm::vec3(0.0f), 0.05f, 1.0f / 60.0f);
    EXPECT_NEAR(at.x, 0.5f, 1e-4f);
    // A frame of half a second: the raw factor would be 1.5 and throw the camera past the target.
    at = CameraController::Smooth(glm::vec3(10, 0, 0), glm::vec3(0.0f), 0.05f, 0.5f);
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LE(at.x, 10.0f);
}

TEST_F(CameraTest, ATurnHoldsTheControlOnceAndEndsWithin0To360) {
    cam->Reset(350.0f);
    EXPECT_FALSE(cam->RotateTo(350.05f, 0.5f));  // within a tenth of a degree
    EXPECT_FALSE(control().isPaused());
    EXPECT_TRUE(cam->RotateTo(10.0f, 0.5f));
    EXPECT_TRUE(control().isPaused());
    EXPECT_TRUE(cam->RotateTo(100.0f, 0.5f));  // ignored while the first runs
    EXPECT_EQ(control().pauseCount(), 1);
    RunSeconds(0.3f);
    float mid = cam->currentAngleY();
    EXPECT_GT(mid, 350.0f);
    EXPECT_LT(mid, 370.0f);
    RunSeconds(0.4f);
    EXPECT_FALSE(cam->turning());
    EXPECT_EQ(control().pauseCount(), 0);
    EXPECT_NEAR(cam->rotateAngleY, 20.0f, 1e-3f);
    EXPECT_NEAR(cam->currentAngleY(), 370.0f, 1e-3f);

    // Through a negative value: -40 from a start of 0 ends as 320.
    cam->Reset(0.0f);
    EXPECT_TRUE(cam->RotateTo(-40.0f, 0.2f));
    RunSeconds(0.4f);
    EXPECT_NEAR(cam->rotateAngleY, 320.0f, 1e-3f);

    // A turn cut short by a reset gives the control back exactly once.
    EXPECT_TRUE(cam->RotateTo(100.0f, 1.0f));
    EXPECT_EQ(control().pauseCount(), 1);
    cam->Reset(0.0f);
    EXPECT_EQ(control().pauseCount(), 0);
    RunSeconds(1.2f);
    EXPECT_EQ(control().pauseCount(), 0);
    EXPECT_FLOAT_EQ(cam->rotateAngleY, 0.0f);
}

TEST_F(CameraTest, AGlidePausesAndResumesTheControlOnce) {
    cam->Reset(0.0f);
    EXPECT_TRUE(cam->MoveTo(glm::vec3(0, 0, 5), 0.5f));
    EXPECT_EQ(control().pauseCount(), 1);
    EXPECT_TRUE(cam->MoveTo(glm::vec3(0, 0, 8), 0.5f));  // replaces the first: still one pause
    EXPECT_EQ(control().pauseCount(), 1);
    RunSeconds(0.4f);
    EXPECT_GT(cam->lookAt().z, 3.0f);  // in-quadratic: most of the way near the end
    EXPECT_LT(cam->lookAt().z, 8.0f);
    RunSeconds(0.3f);
    EXPECT_FALSE(cam->gliding());
    EXPECT_EQ(control().pauseCount(), 0);
    EXPECT_LT(cam->lookAt().z, 1.0f);  // following the ball again

    EXPECT_TRUE(cam->MoveTo(glm::vec3(0, 0, 2), 1.0f));
    cam->Clear();  // cut short
    EXPECT_EQ(control().pauseCount(), 0);
    RunSeconds(1.2f);
    EXPECT_EQ(control().pauseCount(), 0);
}

TEST_F(CameraTest, FadeInGivesHalfAfterHalfTheTime) {
    cam->Reset(0.0f);
    CameraModifierPtr m = Values(2.0f);
    CameraModifierPtr fade = cam->AddModifier(m, 1.0f);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(cam->AddModifier(m, 1.0f), nullptr);  // already in the stack
    RunStack(0.5f);
    // Frames of 1/60 s: the nearest frame to 0.5 s.
    EXPECT_NEAR(cam->modifierResult().distance, 1.0f, 0.05f);
    EXPECT_NEAR(cam->modifierResult().target.x, 1.0f, 0.05f);
    RunStack(0.6f);
    EXPECT_NEAR(cam->modifierResult().distance, 2.0f, 1e-4f);
    EXPECT_EQ(cam->modifierCount(), 1u);  // the wrapper removed itself
}

TEST_F(CameraTest, FadeOutEndsItselfAndCompletionsTellHowTheyEnded) {
    cam->Reset(0.0f);
    CameraModifierPtr m = Values(370.0f);  // angle 370 fades out from 10
    std::vector<bool> ends;
    m->OnCompleted([&](bool completed) { ends.push_back(completed); });
    cam->AddModifier(m, 0.0f);
    RunStack(0.1f);
    CameraModifierPtr out = cam->RemoveModifier(m, 1.0f);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ends, std::vector<bool>{false});  // removed, not completed
    EXPECT_EQ(cam->RemoveModifier(m, 1.0f), nullptr);
    std::vector<bool> outEnds;
    out->OnCompleted([&](bool completed) { outEnds.push_back(completed); });
    RunStack(0.5f);
    EXPECT_NEAR(cam->modifierResult().angleY, 5.0f, 0.3f);
    RunStack(0.6f);
    EXPECT_FLOAT_EQ(cam->modifierResult().angleY, 0.0f);
    EXPECT_EQ(outEnds, std::vector<bool>{true});
    EXPECT_EQ(cam->modifierCount(), 0u);
}

TEST_F(CameraTest, PausedModifiersContributeAndRemovingOneMidFadeDropsItsWrapper) {
    cam->Reset(0.0f);
    CameraModifierPtr still = Values(1.0f);
    still->SetPaused(true);
    cam->AddModifier(still, 0.0f);
    CameraModifierPtr fading = Values(4.0f);
    cam->AddModifier(fading, 1.0f);
    RunStack(0.3f);
    cam->RemoveModifier(fading, 0.0f);
    RunStack(0.1f);
    // Only the paused modifier is left: no negated leftovers of the removed one.
    EXPECT_FLOAT_EQ(cam->modifierResult().distance, 1.0f);
    EXPECT_EQ(cam->modifierCount(), 1u);
}

TEST_F(CameraTest, LeavingAStagePutsBackTheTemplatesCameraSettings) {
    engine::Camera* camera = game::CameraManager::inst().currentCamera();
    float fov = camera->fieldOfView;
    camera->fieldOfView = 20.0f;
    camera->farClipPlane = 50.0f;
    game::CameraManager::inst().Exit();
    EXPECT_FLOAT_EQ(camera->fieldOfView, fov);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 400.0f);
    EXPECT_TRUE(game::CameraManager::inst().CameraObject()->CompareTag("MainCamera"));
}

}  // namespace
