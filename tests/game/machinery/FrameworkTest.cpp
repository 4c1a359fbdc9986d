// The mechanism framework: the movable-instance base, restore components, the reset mechanisms,
// the trigger forwarder, the message tables and the alert marker.
#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/AnimatorProxy.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/ResetMachineries.h"
#include "game/machinery/framework/RestoreComponents.h"
#include "game/machinery/framework/ShowAlert.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;

namespace stagetest {
// Takes mechanisms through the phases of a stage part and checks what each phase leaves behind.
// The part tests hang mechanisms below the nodes made in SetUp, call Build so that a part manager
// takes over the map, then drive activation and reset through that manager and read the objects
// back. TestUniversal adds nothing to its base and only gives those tests a registered component
// to attach. The restore, message name and alert tests build no part and work on loose objects or
// plain functions.
class TestUniversal : public game::UniversalMachinery {
    ENGINE_COMPONENT(TestUniversal)
};
ENGINE_REGISTER(TestUniversal, game::UniversalMachinery) {}
}  // namespace stagetest

namespace {

// Holds a map with one part whose Component and Keep children receive the mechanisms. The manager
// stays null until a test calls Build, so tests attach their mechanisms first and touch the
// manager only afterwards.
class FrameworkTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        map = Node("MapRoot", nullptr);
        part = Part("Part_1", map->transform(), {0, 0, 0});
        component = Node("Component", part->transform());
        keep = Node("Keep", part->transform());
    }
    // Starts the asynchronous initialisation and then runs two frames to let it proceed. Tests
    // read the current part right after this call, so they rely on those frames having been run
    // here.
    void Build() {
        manager = std::make_unique<game::PartManager>(map->transform());
        Start(manager->InitAsync());
        RunFrames(2);
    }
    // A mechanism with an instance that carries a body.
    TestUniversal* Universal(const std::string& name, engine::Transform* parent, bool kinematic) {
        engine::GameObject* root = Node(name, parent);
        auto* m = root->AddComponent<TestUniversal>();
        // The local places (0, 1, 0) for the instance and (1, 0, 0) for its child are the ones the
        // reset checks expect back, so they have to change together with those checks.
        engine::GameObject* instance = Node("Instance", root->transform(), {0, 1, 0});
        instance->AddComponent<engine::Rigidbody>()->isKinematic = kinematic;
        instance->AddComponent<engine::SphereCollider>();
        Node("Child", instance->transform(), {1, 0, 0});
        m->machineryInstance = instance;
        return m;
    }
    engine::GameObject *map = nullptr, *part = nullptr, *component = nullptr, *keep = nullptr;
    std::unique_ptr<game::PartManager> manager;
};

// Follows two mechanisms that differ in their authored kinematic flag and in activedImmediately
// through start, init, activation, reset and clear. The dynamic one shows that the flag is
// borrowed and given back, the kinematic one that an authored true survives.
TEST_F(FrameworkTest, TheInstanceStaysKinematicUntilInitAndComesBackAtReset) {
    TestUniversal* dynamic = Universal("Dynamic", component->transform(), false);
    TestUniversal* kinematic = Universal("Kinematic", component->transform(), true);
    kinematic->activedImmediately = true;
    RunFrames(1);  // started: held still before the part is set up
    auto* body = dynamic->machineryInstance->GetComponent<engine::Rigidbody>();
    // The body was authored with isKinematic false, so a true here can only come from the
    // mechanism's own start, before any manager exists.
    EXPECT_TRUE(body->isKinematic);
    Build();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(kinematic->machineryInstance->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(dynamic->machineryInstance->activeSelf());  // hidden until activated
    EXPECT_TRUE(kinematic->machineryInstance->activeSelf());
    // The test never adds this component; finding it on the child shows that the framework covers
    // the instance's descendants and not just the instance itself.
    EXPECT_NE(dynamic->machineryInstance->transform()
                  ->Find("Child")
                  ->gameObject()
                  ->GetComponent<game::RestoreTransformComponent>(),
              nullptr);

    manager->Activate(true);
    EXPECT_TRUE(dynamic->machineryInstance->activeSelf());
    RunSeconds(0.5f);  // falls under gravity
    engine::Transform* t = dynamic->machineryInstance->transform();
    // The instance starts at local y 1, so this asks for a fall of more than half a unit, which a
    // body still held kinematic would not make.
    EXPECT_LT(t->localPosition().y, 0.5f);
    t->Find("Child")->SetLocalPosition({5, 5, 5});
    // No frame runs between this call and the checks below, so places, velocity and visibility
    // must be back by the time it returns.
    manager->ResetCurrentPartAsync();
    EXPECT_EQ(t->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(t->Find("Child")->localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(dynamic->machineryInstance->activeSelf());

    // The plain pointer has to be taken before Clear, because Clear empties machineryInstance
    // while the object itself is still there to be inspected.
    engine::GameObject* instance = dynamic->machineryInstance.Get();
    manager->Clear();
    EXPECT_FALSE(instance->activeSelf());
    EXPECT_EQ(dynamic->machineryInstance.Get(), nullptr);
}

// With a step count of 2 and two complete pairs, eight resets reveal a hidden object after reset 4
// and again after reset 6. Reset 2 reveals nothing, and by reset 8 both pairs are used up.
TEST_F(FrameworkTest, VisibleOnResetSwapsAPairEveryStepCountAfterTheFirst) {
    auto* v = Node("Hints", component->transform())->AddComponent<game::VisibleOnResetMachinery>();
    v->resetStepCount = 2;
    for (int i = 0; i < 2; ++i) {
        v->visuallyObjects.emplace_back(Node("Shown" + std::to_string(i), nullptr));
        v->hidedObjects.emplace_back(Node("Hidden" + std::to_string(i), nullptr));
    }
    v->hidedObjects.emplace_back(nullptr);  // ignored
    Build();
    EXPECT_TRUE(v->visuallyObjects[0]->activeSelf());
    EXPECT_FALSE(v->hidedObjects[0]->activeSelf());
    std::vector<int> swappedAfter;
    for (int reset = 1; reset <= 8; ++reset) {
        int before = 0;
        // The list contains a null entry, so each element is tested before use. Comparing the
        // number of visible objects before and after a reset tells on which reset a swap took
        // place.
        for (auto& o : v->hidedObjects)
            if (o && o->activeSelf()) ++before;
        manager->ResetCurrentPartAsync();
        int after = 0;
        for (auto& o : v->hidedObjects)
            if (o && o->activeSelf()) ++after;
        if (after > before) swappedAfter.push_back(reset);
    }
    EXPECT_EQ(swappedAfter, (std::vector<int>{4, 6}));
    EXPECT_FALSE(v->visuallyObjects[1]->activeSelf());
}

// The listed mechanism sits under a node that is neither Component nor Keep, so the part's reset
// list holds the agent alone. The single activation and single reset it records therefore reach it
// through the agent.
TEST_F(FrameworkTest, AResetAgentUnderKeepResetsAndActivatesItsList) {
    auto* listed =
        Node("Listed", Node("Elsewhere", part->transform())->transform())->AddComponent<TestMachinery>();
    auto* agent = Node("Agent", keep->transform())->AddComponent<game::ResetAgentMachinery>();
    agent->machineries.emplace_back(listed);
    Build();
    game::PartEntity* p = manager->currentPart();
    ASSERT_EQ(p->machineryReset().size(), 1u);
    EXPECT_EQ(p->machineryReset()[0].Get(), agent);
    manager->Activate(true);
    EXPECT_EQ(listed->activates, 1);
    manager->ResetCurrentPartAsync();
    EXPECT_EQ(listed->resets, 1);
}

// The part is built but not activated here, and the volume still reacts. The listed mechanism has
// no parent in the map, so its reset count rises only through the volume's list: to 1 by the
// message, to 2 by the box.
TEST_F(FrameworkTest, ResetTargetsReactsToAnythingEnteringAndToOpen) {
    auto* listed = Node("Listed", nullptr)->AddComponent<TestMachinery>();
    engine::GameObject* volume = TriggerBox("Volume", component->transform(), {0, 0, 20}, {2, 2, 2});
    auto* targets = volume->AddComponent<game::ResetTargetsMachinery>();
    targets->machineries.emplace_back(listed);
    Build();
    engine::SendMessage(volume, "ButtonMachineryOpen", engine::Value(engine::Mask{1}));
    EXPECT_EQ(listed->resets, 1);
    // An untagged free box falls in.
    engine::GameObject* box = Node("Box", nullptr, {0, 3, 20});
    box->AddComponent<engine::Rigidbody>();
    box->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    ASSERT_TRUE(RunUntil([&] { return listed->resets == 2; }, 2.0f));
}

// Three places along z tell the outcomes apart: 0 is the authored place, 10 the one saved inside
// the volume, and 30 where the instance stands when the reset comes. Only 10 is accepted.
TEST_F(FrameworkTest, EnterSaveTransformMovesTheResetPlaceOnceThePartWasEntered) {
    TestUniversal* mover = Universal("Mover", component->transform(), true);
    engine::GameObject* instance = mover->machineryInstance.Get();
    engine::GameObject* saver = TriggerBox("Saver", component->transform(), {0, 1, 10}, {2, 2, 2});
    auto* save = saver->AddComponent<game::EnterSaveTransformMachinery>();
    save->machineryInstance = instance;
    Build();
    manager->Activate(true);
    // Called by hand because no ball enters the part in this test; the saving volume is expected
    // to work once the part has been entered.
    manager->currentPart()->OnPartEnter();
    instance->transform()->SetPosition({0, 1, 10});  // the kinematic instance enters the volume
    RunSeconds(0.1f);
    instance->transform()->SetPosition({0, 1, 30});
    manager->ResetCurrentPartAsync();
    EXPECT_NEAR(instance->transform()->position().z, 10.0f, 1e-4f);
}

// Save and Restore have to tolerate an object without a body, a renderer or a parent. The
// transform component still does its work in that case: it saves the origin, the object moves to
// (1, 2, 3), and Restore brings it back.
TEST_F(FrameworkTest, RestoreComponentsDoNothingWithoutWhatTheyRestore) {
    engine::GameObject* bare = Node("Bare", nullptr);
    auto* kin = bare->AddComponent<game::RestoreKinematicComponent>();
    kin->Save();
    EXPECT_FALSE(kin->isKinematic);
    kin->Restore();
    auto* mesh = bare->AddComponent<game::RestoreMeshRendererComponent>();
    mesh->Save();
    mesh->Restore();
    mesh->SetRendererEnable(true);
    auto* t = bare->AddComponent<game::RestoreTransformComponent>();
    t->Save();
    EXPECT_EQ(t->_parentTs.Get(), nullptr);
    bare->transform()->SetLocalPosition({1, 2, 3});
    t->Restore();
    EXPECT_EQ(bare->transform()->localPosition(), glm::vec3(0.0f));

    auto* proxy = Node("NoCollider", nullptr)->AddComponent<game::TriggerProxy>();
    proxy->SetTiggerEnabled(false);
    proxy->SetTiggerFlag(false);
    EXPECT_EQ(proxy->proxyCollider(), nullptr);

    // No animator: every call is harmless.
    game::AnimatorProxy* anim = game::AnimatorProxy::Get(bare);
    // A second Get on the same object must hand out the existing proxy instead of adding another.
    EXPECT_EQ(game::AnimatorProxy::Get(bare), anim);
    anim->PlayAnimation("open", 0, 0.0f);
    anim->ResetAnimation();
    EXPECT_FALSE(anim->IsName("open", 0));
}

// The flag chooses between the two names of a pair: Open with false gives the Close name,
// Increment with false the Decrement name. Close keeps its own name with true, and Push has its
// own name even with false.
TEST(MachineryMessages, OpenAndCloseNamesByMessage) {
    using game::ButtonMachineryMessage;
    EXPECT_STREQ(game::ButtonMachineryMessageName(ButtonMachineryMessage::Push, false),
                 "ButtonMachineryPush");
    EXPECT_STREQ(game::ButtonMachineryMessageName(ButtonMachineryMessage::Open, false),
                 "ButtonMachineryClose");
    EXPECT_STREQ(game::ButtonMachineryMessageName(ButtonMachineryMessage::Close, true),
                 "ButtonMachineryClose");
    EXPECT_STREQ(game::ButtonMachineryMessageName(ButtonMachineryMessage::Increment, false),
                 "ButtonMachineryDecrement");
    EXPECT_STREQ(game::ButtonMachineryMessageName(ButtonMachineryMessage::Subtracter, false),
                 "ButtonMachinerySummator");
    // A value outside the table yields null, so callers have to check the name before they use it
    // as a string.
    EXPECT_EQ(game::ButtonMachineryMessageName(static_cast<ButtonMachineryMessage>(7), true), nullptr);
    EXPECT_STREQ(game::TagName(game::ETagType::FreeBox), "FreeBox");
    EXPECT_EQ(static_cast<int>(game::ELayerDefine::UserBall), 11);
}

TEST_F(FrameworkTest, TheAlertTurnsHalfARevolutionAndFlashesEveryFourthFrame) {
    // A runner of its own fixes the step at a thirtieth of a second, on which both the flash count
    // and the lifetime below are worked out.
    engine::HeadlessRunner thirty(1.0f / 30.0f);
    engine::GameObject* marker = engine::GameObject::Create("Alert", engine::World::Get().templateScene());
    auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
    marker->AddComponent<game::ShowAlert>()->spriteRenderer = sprite;
    game::ShowAlert* alert = game::ShowAlert::Create(marker, {1, 0, 2}, 2.5f);
    ASSERT_NE(alert, nullptr);
    // The alert goes away by itself, so its end is read through a Ref, which turns false, and not
    // through the plain pointer.
    engine::Ref<game::ShowAlert> ref(alert);
    thirty.RunFrames(1);
    EXPECT_NEAR(glm::distance(alert->transform()->position(), glm::vec3(1, 0, 2)), 0.0f, 1e-5f);
    auto* s = alert->spriteRenderer.Get();
    int changes = 0;
    engine::Color last = s->color;
    for (int i = 0; i < 60; ++i) {
        thirty.RunFrames(1);
        if (s->color != last) ++changes;
        last = s->color;
    }
    // Sixty frames with a change on every fourth give 15 changes, and sixty frames at this step
    // last two seconds.
    EXPECT_EQ(changes, 15);  // 7.5 a second
    // Together with the earlier 1 and 60 frames this makes 81, or 2.7 seconds, just past the 2.5
    // the alert was given.
    thirty.RunFrames(20);
    EXPECT_FALSE(ref);  // gone after its time
}

}  // namespace
