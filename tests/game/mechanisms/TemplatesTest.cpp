// The mechanism templates of assets/Stage/MachineryBase: each loads without a problem, sets up and
// activates, and works through its own nodes and animator clips.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Messages.h"
#include "game/data/StageAssets.h"
#include "game/machinery/framework/AnimatorProxy.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/doors/BarrierGateMachinery.h"
#include "game/mechanisms/doors/LiftingTrackMachinery.h"
#include "game/mechanisms/doors/TelescopicMachinery.h"
#include "game/mechanisms/forces/FanControlMahinery.h"
#include "game/mechanisms/forces/PassiveSpringMachinery.h"
#include "game/mechanisms/forces/SuspensionMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

// Runs templates as they are shipped and not mechanisms put together in code, so a renamed node or
// clip in a template fails here.
class TemplatesTest : public StageFixture {
protected:
    // Creates a template, moves it into place, gives it one frame and only then sets it up.
    // Returns null when the template does not load or carries no M on its root, so callers check
    // the result before using it.
    template <class M>
    M* Make(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* go = game::StageAssets::InstantiateMachineryBase(name);
        if (!go) return nullptr;
        go->transform()->SetPosition(at);
        RunFrames(1);
        M* m = go->GetComponent<M>();
        if (m) InitAndActivate(m);
        return m;
    }
};

TEST_F(TemplatesTest, EveryTemplateLoadsSetsUpAndActivatesCleanly) {
    // Opened before the first template is created, so problems logged during loading count as well
    // as those from running.
    engine::LogCapture log;
    for (const char* name :
         {"fan_control", "fan_spin", "retractable_door", "expansion_bridge", "lift_door", "passive_spring",
          "suspension_plane", "lifting_track", "telescopic_arm", "barrier_gate"}) {
        engine::GameObject* go = game::StageAssets::InstantiateMachineryBase(name);
        ASSERT_NE(go, nullptr) << name;
        RunFrames(1);
        // Found through the common base, so one loop serves ten different mechanism types.
        auto* m = go->GetComponent<game::BaseMachinery>();
        ASSERT_NE(m, nullptr) << name;
        InitAndActivate(m);
        game::MachineryReport report;
        m->CheckMachineryValid(report);
        EXPECT_TRUE(report.findings.empty())
            << name << ": " << (report.findings.empty() ? "" : report.findings[0].what);
        RunSeconds(0.2f);
        // Reset, Clear and immediate destruction take each template through its whole life and
        // leave the scene empty for the next one.
        m->ResetAsync();
        m->Clear();
        engine::DestroyImmediate(go);
    }
    // Anything above or below Info fails the test, warnings included, and each such line is
    // reported separately.
    for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

TEST_F(TemplatesTest, TheControlledFanShowsItsWindAndSpinsItsBladesWhenOpened) {
    auto* fan = Make<game::FanControlMahinery>("fan_control");
    ASSERT_NE(fan, nullptr);
    engine::Transform* wind = fan->transform()->Find("m02_box_titaniumalloy_44_A/fan_wind");
    ASSERT_NE(wind, nullptr);
    EXPECT_FALSE(wind->gameObject()->activeSelf());
    // Opened by message, the way a button would do it, so the handler's registration is tested
    // too.
    engine::SendMessage(fan->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.1f);
    EXPECT_TRUE(wind->gameObject()->activeSelf());
    EXPECT_TRUE(game::AnimatorProxy::Get(fan->gameObject())->IsName("fan_fast", 0));
    engine::SendMessage(fan->gameObject(), msg::ButtonMachineryClose);
    RunSeconds(0.1f);
    EXPECT_FALSE(wind->gameObject()->activeSelf());
    // Closing must also bring the animator back to its empty state; hiding the wind alone would
    // leave the blades spinning.
    EXPECT_TRUE(game::AnimatorProxy::Get(fan->gameObject())->IsName("Empty", 0));
}

TEST_F(TemplatesTest, TheSpringsHitClipEndsTheHitThroughItsEvent) {
    auto* spring = Make<game::PassiveSpringMachinery>("passive_spring");
    ASSERT_NE(spring, nullptr);
    engine::Rigidbody* ball = MakeBall(Wood, {0, 1, -2}, nullptr, false);
    RunFrames(1);
    // The contact is made by hand and passed straight to OnCollision, so the outcome does not
    // depend on how physics would bring the ball in. The normal points along +z and the ball is
    // thrown the opposite way.
    engine::Collision hit;
    hit.gameObject = ball->gameObject();
    hit.rigidbody = ball;
    hit.contacts.resize(1);
    hit.contacts[0].normal = {0, 0, 1};
    spring->OnCollision(hit);
    EXPECT_TRUE(spring->hitting());
    // Fixed 2 + 0.5 x 0: thrown back at 2.
    EXPECT_NEAR(ball->velocity().z, -2.0f, 1e-4f);
    // Nothing in the test ends the hit. The flag falls only because time passes and the clip plays
    // on to its event.
    RunSeconds(0.5f);
    EXPECT_FALSE(spring->hitting());
}

TEST_F(TemplatesTest, TheLiftingTrackRisesOnItsOpenPadAndSinksOnItsClosePad) {
    auto* track = Make<game::LiftingTrackMachinery>("lifting_track");
    ASSERT_NE(track, nullptr);
    engine::Transform* deck = track->targetTS.Get();
    ASSERT_NE(deck, nullptr);
    // Dropped at x = -2, over the pad that raises the deck; the closing pad lies at x = 2.
    engine::Rigidbody* ball = MakeBall(Wood, {-2, 0.5f, 0});
    RunSeconds(1.0f);
    float risen = deck->localPosition().y;
    EXPECT_GT(risen, 0.4f);
    // The upper bound is the full lift of 1.5 with a small allowance for overshoot.
    EXPECT_LE(risen, 1.5f + 0.011f);
    // Placed relative to the height just reached, as the pad has risen with the deck, and stopped
    // so that it does not roll off.
    ball->transform()->SetPosition({2, risen + 0.5f, 0});
    ball->SetVelocity(glm::vec3(0.0f));
    RunSeconds(0.5f);
    EXPECT_LT(deck->localPosition().y, risen - 0.15f);
}

TEST_F(TemplatesTest, TheSuspendedPlaneStaysPutUnderItsFourWeights) {
    auto* plane = Make<game::SuspensionMachinery>("suspension_plane");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->heavyCount(), 4);
    engine::Transform* bottom = plane->machineryInstance->transform()->Find("BottomPlane");
    RunSeconds(1.0f);
    // After a second under load the plane has not drifted from height 0: the four weights balance.
    EXPECT_NEAR(bottom->position().y, 0.0f, 1e-3f);
}

TEST_F(TemplatesTest, TheTelescopicArmShootsOutAndDrawsBackOnItsOwn) {
    auto* arm = Make<game::TelescopicMachinery>("telescopic_arm");
    ASSERT_NE(arm, nullptr);
    engine::Transform* moving = arm->moveNode.Get();
    float start = moving->position().x;
    RunSeconds(0.3f);
    // The two checks fall at 0.3 and 0.9 seconds: out by more than 0.5, then back within 0.06 of
    // the start. The arm gets no message in between.
    EXPECT_GT(moving->position().x, start + 0.5f);
    RunSeconds(0.6f);  // back at the start, waiting its second
    EXPECT_NEAR(moving->position().x, start, 0.06f);
}

}  // namespace
