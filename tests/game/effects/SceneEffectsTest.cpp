// The scene effects on small scenes: a rope's scrolling offset and its reset on destroy, the
// turning sky's own copy and its angle range, the random animation phase drawn from the seeded
// generator, and the billboard that takes the camera only when a stage is entered.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/effects/RandomAnimationTime.h"
#include "game/effects/RopeUVAnimation.h"
#include "game/effects/RotateSkybox.h"
#include "game/frame/GameBoot.h"
#include "game/mechanisms/scenery/BulletinBoard.h"
#include "game/stage/StageManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class SceneEffectsTest : public testsupport::GameFixture {
protected:
    void TearDown() override {
        engine::RenderSettings::Reset();
        GameFixture::TearDown();
    }
};

TEST_F(SceneEffectsTest, RopesScrollTogetherAndPutTheSharedOffsetBackWhenDestroyed) {
    auto shared = engine::Material::Create(engine::ShaderKind::Standard, "Rope");
    engine::GameObject* ropes[2];
    for (auto*& rope : ropes) {
        rope = engine::GameObject::Create("Rope");
        rope->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    }
    auto* scroll = ropes[0]->AddComponent<RopeUVAnimation>();
    scroll->speed = 0.5f;
    RunSeconds(1.0f);
    float x = shared->GetTextureOffset("_SecondTex").x;
    EXPECT_NEAR(x, -0.5f, 0.02f);  // half a texture width in a second, to the left
    EXPECT_EQ(shared->GetTextureOffset("_SecondTex").y, 0.0f);
    // The other rope shares the material: it runs too, and nothing made it a copy of its own.
    EXPECT_EQ(ropes[1]->GetComponent<engine::MeshRenderer>()->sharedMaterial(), shared);
    engine::Destroy(ropes[0]);
    RunFrames(1);
    EXPECT_EQ(shared->GetTextureOffset("_SecondTex"), glm::vec2(0.0f));

    // Steps only once per interval, by one frame's distance.
    engine::GameObject* slow = engine::GameObject::Create("SlowRope");
    slow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    auto* stepping = slow->AddComponent<RopeUVAnimation>();
    stepping->interval = 0.5f;
    RunSeconds(1.0f);
    EXPECT_LT(shared->GetTextureOffset("_SecondTex").x, 0.0f);
    EXPECT_GT(shared->GetTextureOffset("_SecondTex").x, -0.1f);
}

TEST_F(SceneEffectsTest, TheSkyTurnsAnOwnCopyAndItsAngleStaysInRange) {
    auto sky = engine::Material::Create(engine::ShaderKind::Sky, "Sky");
    sky->SetFloat("_Rotation", 350.0f);
    engine::RenderSettings::skybox = sky;
    auto* turning = engine::GameObject::Create("Sky")->AddComponent<RotateSkybox>();
    turning->skyboxRotateSpeed = 30.0f;
    RunSeconds(1.0f);
    ASSERT_NE(engine::RenderSettings::skybox, sky);
    EXPECT_EQ(engine::RenderSettings::skybox, turning->skyboxMaterial);
    EXPECT_EQ(sky->GetFloat("_Rotation"), 350.0f);   // the shared one is untouched
    EXPECT_NEAR(turning->skyboxAngle, 20.0f, 1.0f);  // past 360, wrapped
    EXPECT_FLOAT_EQ(turning->skyboxMaterial->GetFloat("_Rotation"), turning->skyboxAngle);
    engine::Destroy(turning->gameObject());  // the stage is left: its sky goes back
    RunFrames(1);
    EXPECT_EQ(engine::RenderSettings::skybox, sky);

    for (float speed : {-0.3f, -725.0f, 1000.0f}) {
        float angle = 0.0f;
        for (int i = 0; i < 200; ++i) {
            angle = RotateSkybox::Wrap(angle, speed / 60.0f);
            ASSERT_GE(angle, 0.0f) << speed;
            ASSERT_LT(angle, 360.0f) << speed;
        }
    }
    EXPECT_EQ(RotateSkybox::Wrap(0.0f, -1e-8f), 0.0f);  // rounds to 360: kept in range

    // A sky without a rotation property is left alone.
    engine::RenderSettings::skybox = engine::Material::Create(engine::ShaderKind::Unlit, "Flat");
    auto flat = engine::RenderSettings::skybox;
    auto* idle = engine::GameObject::Create("Sky2")->AddComponent<RotateSkybox>();
    RunFrames(3);
    EXPECT_EQ(engine::RenderSettings::skybox, flat);
    EXPECT_FALSE(idle->skyboxMaterial);
}

// A one-layer controller whose state "Swing" plays the 2 s clip "Swing".
std::shared_ptr<engine::AnimatorController> SwingController() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Swing";
    clip->length = 2.0f;
    clip->loop = true;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->clips.push_back(clip);
    engine::AnimatorState state;
    state.name = "Swing";
    state.nameHash = engine::Animator::StringToHash("Swing");
    state.fullPathHash = engine::Animator::StringToHash("Base.Swing");
    state.clip = 0;
    state.loop = true;
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back(state);
    controller->layers.push_back(layer);
    return controller;
}

TEST_F(SceneEffectsTest, RandomAnimationPhaseComesFromTheSeededGenerator) {
    auto place = [&](std::uint64_t seed) {
        engine::Random::Global().SetSeed(seed);
        engine::GameObject* lamp = engine::GameObject::Create("Lamp");
        auto* animator = lamp->AddComponent<engine::Animator>();
        animator->SetController(SwingController());
        lamp->AddComponent<RandomAnimationTime>();
        RunFrames(1);
        return std::pair{animator->speed, animator->GetCurrentAnimatorStateInfo(0).normalizedTime};
    };
    auto first = place(7);
    auto again = place(7);
    auto other = place(8);
    EXPECT_EQ(first, again);  // the same seed, the same phase and speed
    EXPECT_NE(first, other);
    for (auto [speed, time] : {first, other}) {
        EXPECT_GE(speed, 0.9f);
        EXPECT_LE(speed, 1.1f);
        // Started at a random point of the first pass, then one frame played.
        EXPECT_GE(time, 0.0f);
        EXPECT_LT(time, 1.02f);
    }
    EXPECT_GT(std::abs(first.second - other.second), 1e-3f);
}

TEST_F(SceneEffectsTest, ABillboardTakesTheCameraAtStageEntryOnlyAndFacesIt) {
    GameBoot::StartStageServices();
    CameraManager::inst().Init();
    engine::Camera* camera = CameraManager::inst().currentCamera();
    ASSERT_TRUE(camera);
    camera->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    StageManager& stage = StageManager::inst();

    engine::GameObject* early = engine::GameObject::Create("Early");
    auto* facing = early->AddComponent<BulletinBoard>();
    stage.StateChanged.Invoke(StageState::Enter);
    ASSERT_EQ(facing->camTrans.Get(), camera->transform());
    RunFrames(1);
    EXPECT_NEAR(glm::dot(early->transform()->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);

    // Enabled after the notice: no camera, no turn, until the next stage is entered.
    engine::GameObject* late = engine::GameObject::Create("Late");
    late->SetActive(false);
    auto* waiting = late->AddComponent<BulletinBoard>();
    waiting->forward = false;
    late->SetActive(true);
    stage.StateChanged.Invoke(StageState::Playing);
    RunFrames(2);
    EXPECT_FALSE(waiting->camTrans);
    EXPECT_NEAR(glm::dot(late->transform()->forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);  // as made
    stage.StateChanged.Invoke(StageState::Enter);
    RunFrames(1);
    // Its back to the camera.
    EXPECT_NEAR(glm::dot(late->transform()->forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);
    late->transform()->SetPosition({10.0f, 0.0f, 10.0f});
    RunFrames(1);
    EXPECT_NEAR(glm::dot(late->transform()->forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    // Straight under the camera there is no heading: the last turn stays, no NaN.
    camera->transform()->SetPosition({10.0f, 10.0f, 10.0f});
    RunFrames(1);
    EXPECT_TRUE(std::isfinite(late->transform()->rotation().x));
    // A disabled board stops listening.
    early->SetActive(false);
    facing->camTrans = nullptr;
    stage.StateChanged.Invoke(StageState::Enter);
    EXPECT_FALSE(facing->camTrans);
}

}  // namespace
