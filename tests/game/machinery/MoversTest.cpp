// Controlled movers, dropping floors and gatherings on a bare part with real physics: a slide that
// rests at its limits, a mover with no velocity, a stepped turn, a template angle outside the
// limits, and the drop that a reset puts back where it stood.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/suckers/AutoDropMachinery.h"
#include "game/machinery/suckers/ControllableSuckerMachinery.h"
#include "game/machinery/suckers/ControlledMoveMachinery.h"
#include "game/machinery/suckers/ControlledRotateMachinery.h"
#include "game/machinery/suckers/GatherMachinery.h"
#include "tests/game/machinery/MechanismTestSupport.h"

using namespace mechtest;
namespace M = game::MachineryMessages;

namespace {

// Movers are made and configured first and Build is called after that, because Build initialises
// the part, runs two frames and activates it. Positions and angles set on an instance before Build
// therefore count as its starting pose.
class MoversTest : public MechanismFixture {
protected:
    // The component sits on a root and moves a separate child, so the root keeps its place and the
    // child's local transform shows the motion alone. The caller still sets speeds and steps on
    // the returned mover before Build.
    template <typename T>
    T* Mover(const std::string& name, glm::vec3 at) {
        engine::GameObject* root = stagetest::Node(name, component->transform(), at);
        engine::GameObject* instance = stagetest::Node("Instance", root->transform());
        T* mover = root->AddComponent<T>();
        mover->machineryInstance = instance;
        mover->activedImmediately = true;
        return mover;
    }
    static engine::Transform* InstanceOf(game::UniversalMachinery* m) {
        return m->machineryInstance->transform();
    }
    void Signal(game::BaseMachinery* m, const char* name) { engine::SendMessage(m->gameObject(), name); }
};

TEST_F(MoversTest, ASlideMovesAtItsSpeedRestsAtItsLimitsAndComesBack) {
    auto* slide = Mover<game::ControlledMoveMachinery>("Slide", {0, 0, 0});
    slide->velocity = {0, 2, 0};
    Build();
    Signal(slide, M::ButtonMachineryOpen);
    // At 2 units a second, 0.25 s gives 0.5. The tolerance of 0.05 is the distance covered in
    // 0.025 s.
    RunSeconds(0.25f);
    EXPECT_NEAR(InstanceOf(slide)->localPosition().y, 0.5f, 0.05f);
    // Without a limit the slide would be at about 2.5 by now. The exact comparison with 1 shows
    // that it is set onto the limit and does not merely stop near it.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(InstanceOf(slide)->localPosition().y, 1.0f);
    EXPECT_GT(slide->currentSpeed(), 0.0f);  // still pushing: it rests at the limit
    Signal(slide, M::ButtonMachineryClose);
    // The way back is 1 unit, which takes 0.5 s, so the second half of this wait is spent pushing
    // against the lower limit at 0.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(InstanceOf(slide)->localPosition().y, 0.0f);
    // Opened again so that the reset catches the slide between its limits, at roughly 0.4.
    Signal(slide, M::ButtonMachineryOpen);
    RunSeconds(0.2f);
    manager->ResetCurrentPartAsync();
    // These frames also show that the open sent before the reset does not go on driving the slide:
    // another 0.2 s of motion would be visible in both checks.
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(slide->currentDistance(), 0.0f);
    EXPECT_FLOAT_EQ(InstanceOf(slide)->localPosition().y, 0.0f);
}

TEST_F(MoversTest, ASlideWithNoVelocityStaysStillAndSaysSoOnce) {
    // Capturing starts before Build, so a warning given during initialisation is counted as well
    // as one given on a signal.
    engine::LogCapture log;
    auto* slide = Mover<game::ControlledMoveMachinery>("Still", {0, 0, 0});
    slide->velocity = {0, 0, 0};
    engine::GameObject* body = slide->machineryInstance.Get();
    // With gravity off, nothing but the mover could shift this body, so any displacement found at
    // the end comes from the mover.
    body->AddComponent<engine::Rigidbody>()->useGravity = false;
    body->AddComponent<engine::BoxCollider>();
    Build();
    Signal(slide, M::ButtonMachineryOpen);
    RunSeconds(0.5f);
    Signal(slide, M::ButtonMachineryClose);
    RunSeconds(0.5f);
    const glm::vec3 p = InstanceOf(slide)->position();
    // Normalising a zero velocity gives NaN, which would spread into the position. Checking for
    // finite values first tells that failure apart from plain drift.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(glm::length(p), 0.0f, 1e-4f);
    // One warning is expected for the whole run, through an open, a close and a second of frames,
    // so it must not be repeated per signal or per frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Still': velocity is zero"), 1u);
}

// A stop does not halt a stepped turn on the spot: it goes on to the next multiple of stepAngle in
// the direction it was turning. Stopped just past 40 with a step of 30, the upward turn rests at
// 60 and the downward one at 30. The nearest multiple to 40 is 30, so the upward case rules out
// plain rounding.
TEST_F(MoversTest, ASteppedTurnRunsOnToTheNextStepInItsDirection) {
    struct Case {
        const char* name;
        const char* start;  // the turn before the stop
        float stopAt;       // the stop arrives as it passes this angle
        float rests;
    } cases[] = {{"Up", M::ButtonMachineryOpen, 40.0f, 60.0f},
                 {"Down", M::ButtonMachineryClose, 40.0f, 30.0f}};
    // Both turns are made before the single Build, and the second loop then drives them one at a
    // time. The index into turns matches the index into cases.
    std::vector<game::ControlledRotateMachinery*> turns;
    for (const Case& c : cases) {
        auto* turn = Mover<game::ControlledRotateMachinery>(c.name, {0, 0, 0});
        turn->stepAngle = 30.0f;
        turn->velocity = 60.0f;
        turns.push_back(turn);
    }
    // Set before Build so that it is taken as the starting angle. From 0 the downward turn would
    // already satisfy the condition of being at or below 40, and the stop would come at once.
    InstanceOf(turns[1])->SetLocalEulerAngles({0, 80, 0});  // the downward one starts above 40
    Build();
    for (std::size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        game::ControlledRotateMachinery* turn = turns[i];
        Signal(turn, cases[i].start);
        // This compares pointers, not text. It works because the table holds the very constant it
        // is compared with; a literal with the same letters might not match.
        const bool up = cases[i].start == M::ButtonMachineryOpen;
        // The stop has to be sent while the turn is under way and just past the angle, so the wait
        // is on the angle itself and not on a fixed time. If the angle is not reached within 5 s
        // the test ends here.
        ASSERT_TRUE(RunUntil(
            [&] {
                return up ? turn->currentAngle() >= cases[i].stopAt : turn->currentAngle() <= cases[i].stopAt;
            },
            5.0f));
        Signal(turn, M::ButtonMachineryStop);
        // Time to cover what is left to the next step, about 20 degrees upward or 10 downward, and
        // to come to rest.
        RunSeconds(1.0f);
        EXPECT_FALSE(turn->turning());
        EXPECT_FLOAT_EQ(turn->currentAngle(), cases[i].rests);
    }
}

// 270 and -90 degrees are the same orientation, since 270 - 360 = -90. The mover has to keep the
// form that lies within its limits, otherwise its distance to them would be wrong by a full turn.
TEST_F(MoversTest, ATemplateAngleOutsideTheLimitsIsTakenTheOtherWayRound) {
    auto* turn = Mover<game::ControlledRotateMachinery>("Turn", {0, 0, 0});
    InstanceOf(turn)->SetLocalEulerAngles({0, 270, 0});
    Build();
    EXPECT_FLOAT_EQ(turn->startAngle(), -90.0f);
}

TEST_F(MoversTest, AnAutoDropFallsUnderThePlayerAndAResetPutsItBack) {
    engine::GameObject* plate = stagetest::Node("Plate", component->transform(), {0, 1, 10});
    plate->AddComponent<engine::BoxCollider>()->size = {2, 0.2f, 2};
    // The volume is 1 high and centred at 1.5, so it spans 1 to 2 and stands just over the plate,
    // whose centre is at 1.
    engine::GameObject* root =
        stagetest::TriggerBox("AutoDrop", component->transform(), {0, 1.5f, 10}, {2, 1, 2});
    auto* drop = root->AddComponent<game::AutoDropMachinery>();
    // The plate gets a collider but no Rigidbody from this test, although one is read from it at
    // the end.
    drop->targetTS = plate->transform();
    engine::GameObject* player = Body("Player", "Ball", {0, 1.5f, 30});
    // Body sets only the tag, so the player's layer has to be given separately.
    player->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
    Build();
    player->transform()->SetPosition({0, 1.5f, 10});
    RunSeconds(1.5f);
    EXPECT_TRUE(drop->dropped());
    EXPECT_LT(plate->transform()->position().y, 0.5f);  // it fell
    // The player leaves before the reset. Left in the volume, it could set off the drop again, and
    // the last part of the test needs a fresh entry.
    player->transform()->SetPosition({0, 1.5f, 30});
    manager->ResetCurrentPartAsync();
    RunSeconds(0.3f);
    // False does not switch the part off: the drop works again after this call, as the end of the
    // test checks.
    manager->Activate(false);
    RunSeconds(0.3f);
    EXPECT_FALSE(drop->dropped());
    EXPECT_NEAR(plate->transform()->position().y, 1.0f, 1e-3f);
    // Height alone is not enough: a plate left to physics would start falling again from its
    // restored place.
    EXPECT_TRUE(plate->GetComponent<engine::Rigidbody>()->isKinematic);
    // And it works again for the next attempt.
    player->transform()->SetPosition({0, 1.5f, 10});
    RunSeconds(1.5f);
    EXPECT_TRUE(drop->dropped());
}

// The stones start at different moments and take 0.5 s each. With delays of 0, 0.2 and 0.4 s the
// last one lands 0.9 s after the player arrives.
TEST_F(MoversTest, AGatheringFliesItsObjectsIntoPlaceOnceThePlayerArrives) {
    std::vector<engine::GameObject*> stones;
    auto* gather = stagetest::TriggerBox("Gather", component->transform(), {0, 1, 0}, {2, 2, 2})
                       ->AddComponent<game::GatherMachinery>();
    for (int i = 0; i < 3; ++i) {
        stones.push_back(
            stagetest::Node("Stone" + std::to_string(i), component->transform(), {10.0f + i, -5, 0}));
        game::GatherData data;
        data.Obj = stones.back();
        // The component stands at the origin, so these coordinates can be compared directly with
        // world positions at the end.
        data.TargetPosition = {static_cast<float>(i), 0, 5};
        data.TargetEuler = {0, 90, 0};
        data.Time = 0.5f;
        data.DelayTime = 0.2f * i;
        gather->gatherDatas.push_back(data);
    }
    engine::GameObject* player = Body("Player", "Ball", {0, 1, 30});
    player->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
    Build();
    player->transform()->SetPosition({0, 1, 0});
    // At 0.3 s the third stone is still in its delay of 0.4 s, so the gathering must count as
    // playing although not all stones are moving.
    RunSeconds(0.3f);
    EXPECT_TRUE(gather->playing());
    // Brings the total to 1.8 s, twice the 0.9 s that the whole flight needs.
    RunSeconds(1.5f);
    EXPECT_FALSE(gather->playing());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::length(stones[i]->transform()->position() - glm::vec3(i, 0, 5)), 0.0f, 1e-3f);
}

TEST_F(MoversTest, ACraneHeadPassesItsLimitsByOneStepAtMostAndHoldsOneBoxAtATime) {
    using Crane = game::ControllableSuckerMachinery;
    engine::GameObject* root = stagetest::Node("Crane", component->transform());
    engine::GameObject* pads = stagetest::Node("Pads", root->transform());
    engine::GameObject* lift = stagetest::Node("Lift", pads->transform());
    // No field of the crane is pointed at these triggers, so their names and their places under
    // Pads and Lift are what links them to it. They stand 20 units to the side, where the boxes do
    // not touch them.
    for (const char* name : {"TriggerMoveUp", "TriggerMoveDown"})
        stagetest::TriggerBox(name, lift->transform(), {20, 0, 0}, {1, 1, 1});
    for (const char* name :
         {"TriggerMoveForward", "TriggerMoveBackward", "TriggerMoveLeft", "TriggerMoveRight"})
        stagetest::TriggerBox(name, pads->transform(), {20, 0, 5}, {1, 1, 1});
    engine::GameObject* head = stagetest::Node("Head", root->transform(), {0, 6, 0});
    // The proxy hangs 0.5 below the head. With the head at 6 its centre is at 5.5, the height at
    // which both boxes are placed.
    stagetest::TriggerBox("TriggerProxy", head->transform(), {0, -0.5f, 0}, {1, 1, 1});
    engine::GameObject* grab = stagetest::Node("TargetPos", head->transform(), {0, -0.6f, 0});
    auto* crane = root->AddComponent<Crane>();
    crane->machineryInstance = head;
    crane->activedImmediately = true;
    crane->targetTS = head->transform();
    crane->targetPos = grab->transform();
    game::MachineryReport report;
    // Run on the finished setup before Build: an empty report shows that the tree above has what
    // the crane's own check asks for.
    crane->CheckMachineryValid(report);
    EXPECT_TRUE(report.findings.empty());
    engine::GameObject* first = Body("First", "FreeBox", {0, 5.5f, 30});
    engine::GameObject* second = Body("Second", "FreeBox", {3, 5.5f, 30});
    Build();
    // Many more steps than the way needs. The head may cross the limit of 4 with its last step but
    // must then refuse further ones, so it ends between 3.98 and 4. The extra 1e-4 allows for
    // rounding over many additions.
    for (int i = 0; i < 500; ++i) crane->MovePad(Crane::Down);
    EXPECT_GE(head->transform()->localPosition().y, 4.0f - 0.02f - 1e-4f);
    EXPECT_LT(head->transform()->localPosition().y, 4.0f);
    // The way up is about 6 units, some 300 steps of 0.02, and the rest of the calls push against
    // the limit of 10.
    for (int i = 0; i < 500; ++i) crane->MovePad(Crane::Up);
    EXPECT_LE(head->transform()->localPosition().y, 10.0f + 0.02f + 1e-4f);
    EXPECT_GT(head->transform()->localPosition().y, 10.0f);
    // Back to 6, so that the proxy is level with the boxes again. Where the limit tests left the
    // head, it would be far above them.
    head->transform()->SetLocalPosition({0, 6, 0});
    first->transform()->SetPosition({0, 5.5f, 0});
    RunSeconds(0.1f);
    ASSERT_TRUE(crane->holding());
    // The second box goes to the very place where the first was caught, so only the fact that the
    // crane is already holding can keep it from being taken.
    second->transform()->SetPosition({0, 5.5f, 0});
    RunSeconds(0.6f);
    EXPECT_EQ(crane->objective(), first);  // already holding: the second stays where it is
    EXPECT_EQ(second->transform()->parent(), nullptr);
    manager->ResetCurrentPartAsync();
    RunSeconds(0.1f);
    EXPECT_FALSE(crane->holding());
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_TRUE(first->GetComponent<engine::Rigidbody>()->isKinematic);  // as it was found
}

}  // namespace
