// The shipped mechanism templates: each builds with its mechanism, its proxies and an animator
// whose controller loads, and a pressed template button plays its states and signals its target.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/data/StageAssets.h"
#include "game/machinery/buttons/PushButtonMachinery.h"
#include "game/machinery/buttons/SplinchedButtonMachinery.h"
#include "game/machinery/buttons/SwitchButtonMachinery.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "tests/game/machinery/MechanismTestSupport.h"

using namespace mechtest;

namespace {

// Instantiates button templates under the fixture's component and drives them with physics bodies
// instead of calling their methods. The first test inspects the wiring of the templates; the other
// two set the target and anyBall, call Build(), then let time run and read what a signal recorder
// received. The order matters: target and settings are in place before Build(), and the recorder's
// list is read after enough time for the animation.
class TemplatesTest : public MechanismFixture {};

TEST_F(TemplatesTest, EveryButtonTemplateBuildsWithItsAnimatorAndProxies) {
    // The trace names the template in a failure. A failed ASSERT leaves the whole test, so later
    // names in the list are then not tried.
    for (const char* name : {"push_button", "switch_button", "latch_switch"}) {
        SCOPED_TRACE(name);
        engine::GameObject* go = game::StageAssets::InstantiateMachineryBase(name, component->transform());
        ASSERT_NE(go, nullptr);
        auto* animator = go->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->hasController());
        auto* button = go->GetComponent<game::ButtonMachinery>();
        ASSERT_NE(button, nullptr);
        // The open and close triggers belong to the switch type, so a button of another type
        // passes without this check.
        if (auto* s = dynamic_cast<game::SwitchButtonMachinery*>(button)) {
            EXPECT_NE(s->triggerOpen.Get(), nullptr);
            EXPECT_NE(s->triggerClose.Get(), nullptr);
        }
    }
}

TEST_F(TemplatesTest, ThePushButtonTemplateGoesDownAndLightsUp) {
    SignalRecorder* target = Recorder("Target");
    engine::GameObject* go =
        game::StageAssets::InstantiateMachineryBase("push_button", component->transform());
    ASSERT_NE(go, nullptr);
    go->transform()->SetPosition({0, 0, 20});
    auto* button = go->GetComponent<game::PushButtonMachinery>();
    button->targetMachinery = target;
    button->anyBall = true;
    engine::GameObject* ball = Body("Loose", "FreeBall", {0, 3, 20});
    // The ball has to be dynamic to fall from y = 3 onto the button at the same x and z.
    ball->GetComponent<engine::Rigidbody>()->isKinematic = false;
    Build();
    ASSERT_TRUE(RunUntil([&] { return !target->received.empty(); }, 3.0f));
    EXPECT_EQ(target->received[0].name, "ButtonMachineryOpen");
    // The signal may come before the press animation is over, so the end pose is read half a
    // second later.
    RunSeconds(0.5f);
    EXPECT_EQ(go->GetComponent<engine::Animator>()->CurrentStateName(0), "opened");
    EXPECT_TRUE(go->transform()->Find("Cap/Lamp")->gameObject()->activeSelf());
    EXPECT_NEAR(go->transform()->Find("Cap")->localPosition().y, 0.08f, 1e-3f);
}

TEST_F(TemplatesTest, TheSwitchTemplateOpensAtTheEndOfItsAnimation) {
    SignalRecorder* target = Recorder("Target");
    engine::GameObject* go =
        game::StageAssets::InstantiateMachineryBase("switch_button", component->transform());
    ASSERT_NE(go, nullptr);
    auto* s = go->GetComponent<game::SwitchButtonMachinery>();
    s->targetMachinery = target;
    s->anyBall = true;
    engine::GameObject* box = Body("Box", "FreeBox", {0, 1, 20});
    Build();
    // The box is put on the open side after Build(), so the recorder is still empty when the lever
    // starts to turn.
    box->transform()->SetPosition(go->transform()->Find("OpenSide")->position() + glm::vec3(0, 0.4f, 0));
    RunSeconds(0.1f);
    EXPECT_TRUE(target->received.empty());  // the lever is still turning
    RunSeconds(0.4f);
    // Comparing the full list also shows that the signal came once within the 0.5 s.
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryOpen"}));
    box->transform()->SetPosition({0, 1, 20});
    RunSeconds(0.1f);
    EXPECT_EQ(target->received.back().name, "ButtonMachineryStop");
}

}  // namespace
