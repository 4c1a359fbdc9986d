#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationCurveJson.h"
#include "engine/anim/AnimationTargets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/Ease.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"

using namespace engine;

namespace animtest {

std::vector<std::string>& Heard() {
    static std::vector<std::string> h;
    return h;
}

// Receives the clip events and notes where the door was when each came.
class Listener final : public Behaviour {
    ENGINE_COMPONENT(Listener)
public:
    void OnAnimatorOpened() {
        Transform* door = transform()->Find("Door");
        Heard().push_back("opened at y=" + std::to_string(door->localPosition().y));
    }
    void OnPlaySound(int id) { Heard().push_back("sound " + std::to_string(id)); }
    void OnBlink() { Heard().push_back("blink"); }
};

// Stands in for a renderer: one colour property, "_Color".
class FakeRenderer final : public Component, public AnimatedMaterialProperties {
    ENGINE_COMPONENT(FakeRenderer)
public:
    glm::vec4 color{1, 1, 1, 1};
    int writes = 0;
    int FindAnimatedProperty(std::string_view n) const override { return n == "_Color" ? 5 : -1; }
    float GetAnimatedFloat(int) const override { return 0.0f; }
    void SetAnimatedFloat(int, float) override {}
    glm::vec4 GetAnimatedColor(int) const override { return color; }
    void SetAnimatedColor(int, const glm::vec4& c) override {
        color = c;
        ++writes;
    }
};

class Gate final : public Behaviour {
    ENGINE_COMPONENT(Gate)
};

// A component with the animation module's field kinds.
class CurveHolder final : public Behaviour {
    ENGINE_COMPONENT(CurveHolder)
public:
    AnimationCurve curve;
    Ease ease = Ease::Linear;
};

}  // namespace animtest

using animtest::CurveHolder;
using animtest::FakeRenderer;
using animtest::Gate;
using animtest::Heard;
using animtest::Listener;

ENGINE_REGISTER(Listener, engine::Behaviour) {
    type.Handler("OnAnimatorOpened", &Listener::OnAnimatorOpened);
    type.Handler("OnPlaySound", &Listener::OnPlaySound);
    type.Handler("OnBlink", &Listener::OnBlink);
}
ENGINE_REGISTER(FakeRenderer, engine::Component) {}
ENGINE_REGISTER(Gate, engine::Behaviour) {}
ENGINE_REGISTER(CurveHolder, engine::Behaviour) {
    type.Field("curve", &CurveHolder::curve);
    type.Field("ease", &CurveHolder::ease);
}

namespace {

class Animating : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Heard().clear();
        AssetStore::Get().SetRoot(ROLLWORK_FIXTURES_DIR);
        root = GameObject::Create("switch");
        door = GameObject::Create("Door", root->transform())->transform();
        lamp = GameObject::Create("Lamp", root->transform());
        lamp->AddComponent<Gate>();
        renderer = lamp->AddComponent<FakeRenderer>();
        root->AddComponent<Listener>();
        animator = root->AddComponent<Animator>();
        animator->SetController(AnimationAssets::LoadController("anim/switch"));
        ASSERT_TRUE(animator->hasController());
    }
    void TearDown() override {
        World::Get().Reset();
        AssetStore::Get().Clear();
    }
    void Steps(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) AnimatorSystem::Update(dt, dt);
    }
    GameObject* root = nullptr;
    Transform* door = nullptr;
    GameObject* lamp = nullptr;
    FakeRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animating, OpeningStateMovesTheChildAndRaisesOpenedAtItsEnd) {
    EXPECT_EQ(animator->CurrentStateName(0), "closed");
    animator->Play("opening", 0, 0.0f);
    EXPECT_EQ(animator->CurrentStateName(0), "opening");
    Steps(2);  // 0.25 s
    EXPECT_NEAR(door->localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(door->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"sound 7"}));
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("opening"));
    EXPECT_TRUE(info.IsName("Base Layer.opening"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    Steps(2);  // 0.5 s: the end, where the event sits
    ASSERT_EQ(Heard().size(), 2u);
    EXPECT_EQ(Heard()[1], "opened at y=1.000000");
    EXPECT_EQ(animator->CurrentStateName(0), "opened");
    Steps(10);
    EXPECT_EQ(Heard().size(), 2u);  // once only
    EXPECT_NEAR(door->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(door->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(Animating, TriggersStartTransitionsAndAreConsumed) {
    animator->SetTrigger("Play");
    EXPECT_TRUE(animator->GetBool("Play"));
    Steps(1);
    EXPECT_EQ(animator->CurrentStateName(0), "opening");
    EXPECT_FALSE(animator->GetBool("Play"));
    EXPECT_NEAR(door->localPosition().y, 0.25f, 1e-5f);  // the whole step ran in the new state
    Steps(3);
    EXPECT_EQ(animator->CurrentStateName(0), "opened");
    // Parameters of other kinds.
    animator->SetFloat("power", 2.0f);
    animator->SetBool("open", true);
    EXPECT_FLOAT_EQ(animator->GetFloat("power"), 2.0f);
    EXPECT_TRUE(animator->GetBool("open"));
    LogCapture capture;
    animator->SetInteger("power", 1);  // wrong type
    animator->SetTrigger("nothing");
    animator->Play("nowhere");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
    EXPECT_EQ(animator->CurrentStateName(0), "opened");
}

TEST_F(Animating, HashesIdentifyStatesForAReset) {
    const int start = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
    EXPECT_EQ(start, Animator::StringToHash("closed"));
    EXPECT_NE(start, Animator::StringToHash("opened"));
    animator->Play("opened", 0, 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(door->localPosition().y, 1.0f);
    animator->Play(start, 0, 0.0f);
    Steps(1);
    EXPECT_EQ(animator->CurrentStateName(0), "closed");
    EXPECT_FLOAT_EQ(door->localPosition().y, 0.0f);
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("blink")));
    EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("blink")));
    // Playing the current state again with the "keep" time goes on where it is.
    animator->Play("opening", 0, 0.0f);
    Steps(1);
    animator->Play("opening");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    animator->Play("opening", -1, 0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(Animating, LoopingClipDrivesActiveFlagsMaterialsAndEnabledFlagsThenDefaultsReturn) {
    Gate* gate = lamp->GetComponent<Gate>();
    animator->Play("blink", 0, 0.0f);  // one pass of 1 s at speed 2: 0.5 s
    Steps(1);                          // clip time 0.25
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_NEAR(renderer->color.a, 0.75f, 1e-5f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"blink"}));
    Steps(1);  // clip time 0.5: off
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(gate->enabled());
    Steps(2);  // clip time 1.0 = the second pass starts
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_TRUE(gate->enabled());
    EXPECT_EQ(Heard().size(), 2u);
    Steps(4);
    EXPECT_EQ(Heard().size(), 3u);
    // Back in a state that does not animate the lamp: it returns to what it was when bound.
    animator->Play("opened", 0, 0.0f);
    renderer->color = {0.2f, 0.2f, 0.2f, 0.2f};
    Steps(1);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
    // Unchanged values are not written again.
    const int writes = renderer->writes;
    Steps(3);
    EXPECT_EQ(renderer->writes, writes);
}

TEST_F(Animating, CrossFadeBlendsTheTwoStates) {
    animator->CrossFadeInFixedTime("opened", 0.5f, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    Steps(2);
    EXPECT_NEAR(door->localPosition().y, 0.5f, 1e-5f);
    Steps(2);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(door->localPosition().y, 1.0f, 1e-5f);
    animator->CrossFade("closed", 0.5f, 0);  // half of "opened" (0.5 s): 0.25 s
    Steps(1);
    EXPECT_NEAR(door->localPosition().y, 0.5f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(door->localPosition().y, 0.0f, 1e-5f);
}

TEST_F(Animating, PausedWhileDisabledResetByDeactivationAndTimeScale) {
    animator->Play("opening", 0, 0.0f);
    Steps(1);
    animator->SetEnabled(false);
    Steps(4);
    EXPECT_NEAR(door->localPosition().y, 0.25f, 1e-5f);
    EXPECT_EQ(animator->CurrentStateName(0), "opening");
    animator->SetEnabled(true);
    Steps(1);
    EXPECT_NEAR(door->localPosition().y, 0.5f, 1e-5f);

    root->SetActive(false);
    EXPECT_EQ(AnimatorSystem::Count(), 0);
    root->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(0), "closed");

    // A time scale of 0 gives scaled animators no time; unscaled ones run on.
    animator->Play("opening", 0, 0.0f);
    AnimatorSystem::Update(0.0f, 0.125f);
    AnimatorSystem::Update(0.0f, 0.125f);
    EXPECT_NEAR(door->localPosition().y, 0.0f, 1e-5f);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    AnimatorSystem::Update(0.0f, 0.125f);
    EXPECT_NEAR(door->localPosition().y, 0.25f, 1e-5f);
    animator->updateMode = AnimatorUpdateMode::AnimatePhysics;
    AnimatorSystem::Update(0.125f, 0.125f);
    EXPECT_NEAR(door->localPosition().y, 0.25f, 1e-5f);
    AnimatorSystem::FixedUpdate(0.125f);
    EXPECT_NEAR(door->localPosition().y, 0.5f, 1e-5f);
    animator->speed = 0.5f;
    AnimatorSystem::FixedUpdate(0.125f);
    EXPECT_NEAR(door->localPosition().y, 0.625f, 1e-5f);
}

TEST_F(Animating, EventsWithoutAHandlerLogAnErrorAndAHandlerMayDestroyTheAnimator) {
    root->GetComponent<Listener>()->SetEnabled(false);  // disabled components still receive
    DestroyImmediate(root->GetComponent<Listener>());
    LogCapture capture;
    animator->Play("opening", 0, 0.0f);
    Steps(4);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);  // OnPlaySound and OnAnimatorOpened
    EXPECT_EQ(AnimatorSystem::Count(), 1);
    DestroyImmediate(root);
    Steps(1);
    EXPECT_EQ(AnimatorSystem::Count(), 0);
}

TEST_F(Animating, TheControllerLoadsFromTheTemplateFieldAndKinematicMovesGoThroughThePoseWriter) {
    GameObject* o = GameObject::Create("second");
    o->SetActive(false);
    GameObject::Create("Door", o->transform());
    auto* a = o->AddComponent<Animator>();
    a->controller = "anim/switch";
    o->SetActive(true);  // Awake loads it
    ASSERT_TRUE(a->hasController());
    EXPECT_EQ(a->CurrentStateName(0), "closed");
    EXPECT_NE(Animator::StaticType().FindField("controller"), nullptr);

    static int poses = 0;
    poses = 0;
    SetAnimatedPoseWriter([](Transform& t, const AnimatedPose& pose) {
        ++poses;
        WriteAnimatedPoseDirectly(t, pose);
    });
    a->Play("opening", 0, 0.0f);
    Steps(1);
    SetAnimatedPoseWriter(nullptr);
    EXPECT_EQ(poses, 1);  // only the door that moved: the first animator rests in "closed"
    EXPECT_NEAR(o->transform()->Find("Door")->localPosition().y, 0.25f, 1e-5f);

    LogCapture capture;
    GameObject* p = GameObject::Create("third");
    p->SetActive(false);
    auto* b = p->AddComponent<Animator>();
    b->controller = "anim/none";
    p->SetActive(true);
    EXPECT_FALSE(b->hasController());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// Conditions on floats and bools, an exit time inside a looping state (taken at the crossing,
// the rest of the step carried into the next state), and a speed multiplier on the state.
TEST_F(Animating, ConditionTransitionsAndExitTimesInLoopingStates) {
    auto c = AnimationAssets::ControllerFromText(R"({
      "parameters": [{"name": "power", "type": "Float"}, {"name": "stop", "type": "Bool"},
                     {"name": "gear", "type": "Int", "default": 2}],
      "clips": {"cycle": {"loop": true, "length": 1, "curves": [{"path": "Door", "property": "localPosition.x",
                                                                 "curve": [[0, 0], [1, 1]]}]}},
      "layers": [{"states": [
        {"name": "idle", "clip": "cycle", "transitions": [{"to": "run", "conditions": [
            {"parameter": "power", "mode": "Greater", "threshold": 1}, {"parameter": "gear", "mode": "Equals", "threshold": 2}]}]},
        {"name": "run", "clip": "cycle", "speed": 2, "transitions": [
            {"to": "halt", "exitTime": 0.5, "conditions": [{"parameter": "stop", "mode": "If"}]}]},
        {"name": "halt", "clip": "cycle", "speed": 0}]}]})",
                                                 "cycle.json");
    ASSERT_NE(c, nullptr);
    animator->SetController(c);
    Steps(2);
    EXPECT_EQ(animator->CurrentStateName(0), "idle");
    EXPECT_NEAR(door->localPosition().x, 0.25f, 1e-5f);
    animator->SetFloat("power", 2.0f);
    Steps(1);  // taken before the step: the whole step runs in "run" at double speed
    EXPECT_EQ(animator->CurrentStateName(0), "run");
    EXPECT_NEAR(door->localPosition().x, 0.25f, 1e-5f);
    animator->SetBool("stop", true);
    Steps(1);  // run reaches 0.5 of its clip exactly: the exit is taken there
    EXPECT_EQ(animator->CurrentStateName(0), "halt");
    EXPECT_NEAR(door->localPosition().x, 0.0f, 1e-5f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.speed, 0.0f);
    EXPECT_TRUE(std::isinf(info.length));

    // The exit point of a later pass counts too.
    animator->SetBool("stop", false);
    animator->Play("run", 0, 0.75f);
    Steps(1);  // 0.75 -> 1.0
    animator->SetBool("stop", true);
    Steps(1);  // 1.0 -> 1.25 of clip time
    EXPECT_EQ(animator->CurrentStateName(0), "run");
    Steps(1);  // past 1.5: the second pass's exit
    EXPECT_EQ(animator->CurrentStateName(0), "halt");
}

// A template carrying an animator and a curve: each copy loads the controller by its path and
// animates its own children; the curve and ease fields come from the file and are copied.
TEST_F(Animating, TemplatesCarryAnimatorsAndCurves) {
    LogCapture capture;
    GameObject* prototype = AssetStore::Get().LoadTemplate("anim/switch_object");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0u);
    GameObject* a = Instantiate(prototype);
    GameObject* b = Instantiate(prototype);
    auto* holder = a->GetComponent<CurveHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_FLOAT_EQ(holder->curve.Evaluate(1.5f), 5.0f);
    EXPECT_EQ(holder->ease, Ease::InOutQuad);
    auto* aa = a->GetComponent<Animator>();
    ASSERT_TRUE(aa->hasController());
    aa->Play("opening", 0, 0.0f);
    Steps(1);  // speed 2: 0.25 s of clip
    EXPECT_NEAR(a->transform()->Find("Door")->localPosition().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(b->transform()->Find("Door")->localPosition().y, 0.0f);
    EXPECT_EQ(b->GetComponent<Animator>()->CurrentStateName(0), "closed");
}

TEST_F(Animating, HigherLayersBlendOverLowerOnesByTheirWeight) {
    auto c = AnimationAssets::ControllerFromText(R"({
      "clips": {"move": {"length": 1, "curves": [{"path": "Door", "property": "localPosition.x", "curve": [[0, 0], [1, 1]]}]},
                "push": {"length": 1, "curves": [{"path": "Door", "property": "localPosition.x", "curve": [[0, 10], [1, 10]]}]}},
      "layers": [{"states": [{"name": "move", "clip": "move"}]},
                 {"name": "Overlay", "weight": 0.5, "states": [{"name": "rest"}, {"name": "push", "clip": "push"}]}]})",
                                                 "layers.json");
    ASSERT_NE(c, nullptr);
    animator->SetController(c);
    EXPECT_EQ(animator->GetLayerIndex("Overlay"), 1);
    Steps(4);  // 0.5 s; the overlay rests in a state without a clip
    EXPECT_NEAR(door->localPosition().x, 0.5f, 1e-5f);
    animator->Play("push");  // found on the overlay layer
    EXPECT_EQ(animator->CurrentStateName(1), "push");
    Steps(1);
    EXPECT_NEAR(door->localPosition().x, 0.625f + (10.0f - 0.625f) * 0.5f, 1e-4f);
    animator->SetLayerWeight(1, 1.0f);
    Steps(1);
    EXPECT_NEAR(door->localPosition().x, 10.0f, 1e-5f);
    animator->SetLayerWeight(0, 0.0f);  // the base layer always counts whole
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
}

TEST(AnimatorController, ReportsEveryProblemWithFileAndPath) {
    LogCapture capture;
    auto c = AnimationAssets::ControllerFromText(R"({
      "parameters": [{"name": "go", "type": "Bool"}, {"name": "bad"}],
      "clips": {"a": {"length": 1, "curves": [{"path": "X", "property": "wobble", "curve": [[0, 0]]},
                                              {"path": "X", "property": "localPosition.y", "curve": [[1, 0], [0, 1]]}],
                      "events": [{"time": 2, "function": "Late"}, {"time": 0.5}]}},
      "layers": [{"defaultState": "missing", "states": [
          {"name": "s1", "clip": "a", "transitions": [{"to": "s2"}, {"to": "nowhere", "exitTime": 1},
                                                    {"to": "s2", "conditions": [{"parameter": "nope"}]}]},
          {"name": "s2", "clip": "gone"}]}]})",
                                                 "bad.json");
    ASSERT_NE(c, nullptr);  // usable: the problems are dropped
    const char* expected[] = {
        "/parameters/1",
        "/clips/a/curves/0/property",
        "/clips/a/curves/1/curve",
        "/clips/a/events/1",
        "/clips/a/events: event \"Late\" lies past",
        "/layers/0/states/1/clip",
        "/layers/0/defaultState",
        "/layers/0/states/0/transitions/0: a transition needs an exit time or a condition",
        "/layers/0/states/0/transitions/1/to",
        "/layers/0/states/0/transitions/2/conditions/0"};
    for (const char* e : expected)
        EXPECT_EQ(capture.Count(LogLevel::Error, std::string("bad.json: ") + e), 1u) << e;
    EXPECT_EQ(capture.Count(LogLevel::Error), std::size(expected));
    EXPECT_TRUE(c->layers[0].states[0].transitions.empty());
    EXPECT_EQ(c->layers[0].states[1].clip, -1);
    EXPECT_EQ(AnimationAssets::ControllerFromText(R"({"layers": []})", "empty.json"), nullptr);
    EXPECT_EQ(AnimationAssets::ControllerFromText("{", "broken.json"), nullptr);
}

}  // namespace
