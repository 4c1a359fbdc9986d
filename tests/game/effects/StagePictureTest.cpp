// The first stage as the player sees it at the start: the shipped scene Stage_1_1 with a wooden ball
// at the first start point, seen from the stage camera's starting pose (9 units away, 55° above,
// behind the ball), drawn at 1280 × 720 on the CPU rasteriser and compared with its reference
// picture. Pictures of the stage without the ball and without the floor under it must not pass.
//
// The stage is still being built, so its picture changes with it. After a change to the stage,
// look at the new picture and, when it is right, take it as the reference with one command:
//   ROLLWORK_UPDATE_PICTURES=1 <build>/tests/test_game_effects --gtest_filter='StagePicture*'
// On a mismatch the test writes what it drew beside the test's temporary files and names the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/PictureRendering.h"

namespace {

using testsupport::Box;
using testsupport::FractionBeyond;
using testsupport::KeepForLooking;
using testsupport::LoadPng;
using testsupport::Picture;

constexpr int kWidth = 1280, kHeight = 720;
// A picture missing the ball or the floor differs beyond the tolerance in at least this share of
// the pixels where that thing is drawn.
constexpr double kMinFractionMissing = 0.5;

const char* const kScene = "Stage_1_1";
const char* const kBallTemplate = "Stage/MachineryBase/ball_kinematic_wood_03";
const char* const kFirstBornPoint = "MapRoot/Part_1/StartPoint/Start/BornPoint";
const char* const kFirstFloor = "MapRoot/Part_1/Geometry/Floor_1";
const std::string kReference = std::string(ROLLWORK_FIXTURES_DIR) + "/render/stage_1_1.png";

// The stage camera's start pose relative to the ball (its distance, elevation and field of view).
constexpr float kCameraDistance = 9.0f, kCameraElevation = 55.0f, kFieldOfView = 50.0f;

class StagePictureTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!testsupport::StartPictureRenderer(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL through EGL on this machine";
    }
    void TearDown() override {
        testsupport::StopPictureRenderer();
        GameFixture::TearDown();
    }

    // Loads the stage afresh and draws it; fills the boxes where the ball and the first floor are.
    Picture DrawStage(bool withBall, bool withFloor) {
        Picture p;
        if (!engine::SceneManager::LoadScene(kScene)) {
            ADD_FAILURE() << "scene " << kScene << " did not load";
            return p;
        }
        engine::Transform* born = FindInScene(kFirstBornPoint);
        engine::Transform* floor = FindInScene(kFirstFloor);
        if (!born || !floor) {
            ADD_FAILURE() << "the stage has no " << (born ? kFirstFloor : kFirstBornPoint)
                          << "; update the paths at the top of this test";
            return p;
        }
        const glm::vec3 start = born->position();
        if (withBall) {
            engine::GameObject* prototype = engine::AssetStore::Get().LoadTemplate(kBallTemplate);
            if (!prototype) {
                ADD_FAILURE() << "no ball template " << kBallTemplate;
                return p;
            }
            engine::Instantiate(prototype, start, born->rotation());
        }
        engine::Camera* camera = PlaceCamera(start);
        ballBox = BallBox(*camera, start, 0.5f);
        floorBox = FloorBox(*camera, *floor);
        floor->gameObject()->SetActive(withFloor);

        return testsupport::DrawPicture();
    }

    static engine::Transform* FindInScene(const std::string& path) {
        std::string root = path.substr(0, path.find('/'));
        for (engine::GameObject* o : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (o->name() == root) return o->transform()->Find(path.substr(root.size() + 1));
        return nullptr;
    }

    static engine::Camera* PlaceCamera(const glm::vec3& target) {
        engine::GameObject* eye = engine::GameObject::Create("PictureCamera");
        eye->SetTag("MainCamera");
        const float pitch = glm::radians(kCameraElevation);
        // Heading 0: behind the ball, looking along +z, the way the first part runs.
        eye->transform()->SetPosition(target +
                                      glm::vec3(0.0f, std::sin(pitch), -std::cos(pitch)) * kCameraDistance);
        eye->transform()->LookAt(target, glm::vec3(0.0f, 1.0f, 0.0f));
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = kFieldOfView;
        camera->farClipPlane = 400.0f;
        return camera;
    }

    static Box ToBox(glm::vec2 lo, glm::vec2 hi) {
        // Screen points have their origin at the bottom left; pictures store the top row first.
        Box b{static_cast<int>(lo.x), kHeight - static_cast<int>(hi.y), static_cast<int>(hi.x),
              kHeight - static_cast<int>(lo.y)};
        b.x0 = std::clamp(b.x0, 0, kWidth);
        b.x1 = std::clamp(b.x1, 0, kWidth);
        b.y0 = std::clamp(b.y0, 0, kHeight);
        b.y1 = std::clamp(b.y1, 0, kHeight);
        return b;
    }

    // The square inside the ball's outline on the screen.
    static Box BallBox(const engine::Camera& camera, const glm::vec3& centre, float radius) {
        glm::vec3 c = camera.WorldToScreenPoint(centre);
        glm::vec3 edge = camera.WorldToScreenPoint(centre + camera.transform()->right() * radius);
        float half = glm::length(glm::vec2(edge - c)) * 0.6f;
        return ToBox(glm::vec2(c) - half, glm::vec2(c) + half);
    }

    // The screen box of the middle of the floor's top face (a cube scaled to the floor's size), on
    // screen only.
    static Box FloorBox(const engine::Camera& camera, const engine::Transform& floor) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float x : {-0.3f, 0.3f})
            for (float z : {-0.3f, 0.3f}) {
                glm::vec3 world = floor.localToWorldMatrix() * glm::vec4(x, 0.5f, z, 1.0f);
                glm::vec3 s = camera.WorldToScreenPoint(world);
                lo = glm::min(lo, glm::vec2(s));
                hi = glm::max(hi, glm::vec2(s));
            }
        return ToBox(lo, hi);
    }

    Box ballBox, floorBox;
};

TEST_F(StagePictureTest, FirstStageAtTheStartMatchesItsReferencePicture) {
    Picture picture = DrawStage(true, true);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    testsupport::ExpectMatchesReference(picture, kReference, "stage_1_1");
}

TEST_F(StagePictureTest, PictureWithoutTheBallOrTheFloorDiffersWhereTheyBelong) {
    Picture reference;
    ASSERT_TRUE(LoadPng(kReference, reference)) << "no reference picture " << kReference;
    // The regions must be real and on the screen, or the checks below would prove nothing.
    Picture full = DrawStage(true, true);
    ASSERT_GT(ballBox.Area(), 200);
    ASSERT_GT(floorBox.Area(), 5000);

    Picture noBall = DrawStage(false, true);
    EXPECT_GT(FractionBeyond(noBall, reference), testsupport::kMaxPictureFractionOver);
    EXPECT_GE(FractionBeyond(noBall, reference, ballBox), kMinFractionMissing)
        << "without the ball: " << KeepForLooking(noBall, "stage_1_1.noball.png");

    Picture noFloor = DrawStage(true, false);
    EXPECT_GT(FractionBeyond(noFloor, reference), testsupport::kMaxPictureFractionOver);
    EXPECT_GE(FractionBeyond(noFloor, reference, floorBox), kMinFractionMissing)
        << "without the floor: " << KeepForLooking(noFloor, "stage_1_1.nofloor.png");
    // The ball is still there where it was.
    EXPECT_LE(FractionBeyond(noFloor, full, ballBox), 0.1);
}

}  // namespace
