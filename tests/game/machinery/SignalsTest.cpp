// Signal logic on a bare part with real physics: the relay's timing and cancelling, the sum check
// fed by pads, the order check fed the right and the wrong order, and the control pause that only
// resumes what it paused.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallController.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/signals/CheckBoxCollderMachinery.h"
#include "game/machinery/signals/CheckMangerMachinery.h"
#include "game/machinery/signals/CheckOrderColliderMachinery.h"
#include "game/machinery/signals/CheckOrderMangerMachinery.h"
#include "game/machinery/signals/CheckPaperMachinery.h"
#include "game/machinery/signals/CheckStoneMachinery.h"
#include "game/machinery/signals/ControllOthersMachinery.h"
#include "game/machinery/signals/DelayMessageMachinery.h"
#include "game/machinery/signals/DisableControllMachinery.h"
#include "game/stage/StageManager.h"
#include "tests/game/machinery/MechanismTestSupport.h"

using namespace mechtest;
using game::ButtonMachineryMessage;

namespace {

class SignalsTest : public MechanismFixture {
protected:
    // The targets are served in the order given here, which matters once an interval is set.
    game::DelayMessageMachinery* Relay(const std::vector<SignalRecorder*>& targets) {
        auto* relay =
            stagetest::Node("Relay", component->transform())->AddComponent<game::DelayMessageMachinery>();
        for (SignalRecorder* t : targets) relay->messageMachinery.emplace_back(t);
        return relay;
    }
    float Now() const { return static_cast<float>(engine::Time::time); }
    // The body is put at its new place in one jump, so it touches no volume on the way. The frames
    // that follow let physics report what it left and entered; without them the checks after a
    // move would read the old state.
    void Move(engine::GameObject* body, glm::vec3 to) {
        body->transform()->SetPosition(to);
        RunSeconds(0.1f);
    }
};

// The turns are due at the delay plus the index times the interval: A at 1.0 s, B at 1.5 s and C
// at 2.0 s.
TEST_F(SignalsTest, ARelayWithAnIntervalServesItsTargetsOneAfterAnother) {
    std::vector<SignalRecorder*> targets = {Recorder("A"), Recorder("B"), Recorder("C")};
    game::DelayMessageMachinery* relay = Relay(targets);
    relay->delayOpen = 1.0f;
    relay->intervalOpen = 0.5f;
    targets[1]->gameObject()->SetActive(false);  // skipped, its turn still counts
    Build();
    const float sent = Now();
    engine::SendMessage(relay->gameObject(), game::MachineryMessages::ButtonMachineryOpen);
    RunSeconds(0.6f);
    // B was inactive when the message was sent but is active again at 0.6 s, before its turn at
    // 1.5 s, and it does get its signal. Whether a target is active is thus decided at its turn
    // and not when the message arrives.
    targets[1]->gameObject()->SetActive(true);
    RunSeconds(2.0f);
    ASSERT_EQ(targets[0]->received.size(), 1u);
    EXPECT_NEAR(targets[0]->received[0].time - sent, 1.0f, 0.05f);
    EXPECT_NEAR(targets[1]->received.at(0).time - sent, 1.5f, 0.05f);
    EXPECT_NEAR(targets[2]->received.at(0).time - sent, 2.0f, 0.05f);
    EXPECT_EQ(relay->pendingRelays(), 0);
}

// The open waits 1 s and the second message follows at 0.2 s. Without the queue it replaces the
// open. With the queue both arrive, the second message first, because it has no delay set here.
TEST_F(SignalsTest, ANewMessageCancelsPendingRelaysUnlessQueued) {
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued);
        SignalRecorder* target = Recorder(queued ? "Queued" : "Plain");
        game::DelayMessageMachinery* relay = Relay({target});
        relay->delayOpen = 1.0f;
        relay->queueMode = queued;
        // The manager exists after the first pass, so the second relay joins a part that is
        // already running, under its own target name.
        if (!manager) Build();
        engine::SendMessage(relay->gameObject(), game::MachineryMessages::ButtonMachineryOpen);
        RunSeconds(0.2f);
        engine::SendMessage(relay->gameObject(), game::MachineryMessages::ButtonMachinerySubtracter,
                            engine::Value(engine::Mask{6}));
        // Ends 1.7 s after the open was sent, so an open that is still pending has time to arrive,
        // and its absence in the plain case means it was cancelled.
        RunSeconds(1.5f);
        if (queued) {
            EXPECT_EQ(target->names(),
                      (std::vector<std::string>{"ButtonMachinerySubtracter", "ButtonMachineryOpen"}));
        } else {
            EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachinerySubtracter"}));
        }
        EXPECT_EQ(target->received[0].value.AsMask().bits, 6u);  // the value travels unchanged
    }
}

TEST_F(SignalsTest, AResetStopsEveryPendingRelay) {
    SignalRecorder* target = Recorder("Target");
    game::DelayMessageMachinery* relay = Relay({target});
    relay->delayOpen = 0.5f;
    // Queued, so that the push does not cancel the open and two relays are pending at once.
    relay->queueMode = true;
    Build();
    engine::SendMessage(relay->gameObject(), game::MachineryMessages::ButtonMachineryOpen);
    engine::SendMessage(relay->gameObject(), game::MachineryMessages::ButtonMachineryPush);
    // No frame has run since the two messages, so the push is still counted although no delay was
    // set for it.
    EXPECT_EQ(relay->pendingRelays(), 2);
    manager->ResetCurrentPartAsync();
    // Twice the delay of the open, so a relay that survived the reset would have reached the
    // target.
    RunSeconds(1.0f);
    EXPECT_TRUE(target->received.empty());
}

// The pads carry the masks 1 and 2, so the target sum of 3 needs both. Box 0 gives 1 and a close,
// box 1 makes it 3 and an open, and taking box 0 away leaves 2 and a close. A sum that falls short
// thus sends the opposite of messageType even before it was ever reached.
TEST_F(SignalsTest, PadsFeedTheSumCheckWhichOpensOnlyWhileTheSumIsReached) {
    SignalRecorder* target = Recorder("Door");
    auto* check = stagetest::Node("Sum", component->transform())->AddComponent<game::CheckMangerMachinery>();
    check->messageType = ButtonMachineryMessage::Open;
    check->targetMachinery = target;
    check->targetSum = 3.0f;
    std::vector<engine::GameObject*> boxes;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* box = Body("Box" + std::to_string(i), "FreeBox", {10.0f * i, 1, 30});
        boxes.push_back(box);
        auto* pad = stagetest::TriggerBox("Pad" + std::to_string(i), component->transform(),
                                          {10.0f * i, 1, 10}, {2, 2, 2})
                        ->AddComponent<game::CheckBoxCollderMachinery>();
        // A pad answers to this one object. The stranger has the same tag as the boxes and still
        // adds nothing.
        pad->targetTS = box->transform();
        pad->targetMachinery = check;
        // A separate bit per pad, so a sum tells which pads are occupied.
        pad->mask = 1u << i;
    }
    engine::GameObject* stranger = Body("Stranger", "FreeBox", {0, 1, 40});
    Build();
    Move(stranger, {0, 1, 10});  // not the pad's object
    EXPECT_TRUE(target->received.empty());
    Move(boxes[0], {0, 1, 10});
    Move(boxes[1], {10, 1, 10});
    Move(boxes[0], {0, 1, 30});
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryClose", "ButtonMachineryOpen",
                                                         "ButtonMachineryClose"}));
    EXPECT_EQ(check->currentSum(), 2u);
    manager->ResetCurrentPartAsync();
    // Read with no frame in between, so the sum has to be cleared within the reset call. Box 1 is
    // still standing on its pad at this moment.
    EXPECT_EQ(check->currentSum(), 0u);
}

TEST_F(SignalsTest, ABadMessageTypeIsATemplateErrorNotACrash) {
    SignalRecorder* target = Recorder("Door");
    auto* check = stagetest::Node("Sum", component->transform())->AddComponent<game::CheckMangerMachinery>();
    // An open can be answered by a close when the sum is lost, but a subtracter is not a message
    // this check can send to its target.
    check->messageType = ButtonMachineryMessage::Subtracter;
    check->targetMachinery = target;
    Build();
    game::MachineryReport report;
    check->CheckMachineryValid(report);
    EXPECT_FALSE(report.findings.empty());
    // The sum still arrives at a check set up this way; it must take it without passing any signal
    // on.
    engine::SendMessage(check->gameObject(), game::MachineryMessages::ButtonMachinerySummator,
                        engine::Value(engine::Mask{1}));
    EXPECT_TRUE(target->received.empty());
}

// The lights first show an order, and the pads must then be filled in that order. The tests call
// BuildOrderCheck, then RunShow, and only then move boxes, because the order is not known until
// the show has finished.
class OrderCheckTest : public SignalsTest {
protected:
    // Two pads (with markers) and two lights; the player's body starts the show.
    void BuildOrderCheck(int lights = 2) {
        target = Recorder("Door");
        engine::GameObject* go = stagetest::TriggerBox("Order", component->transform(), {0, 1, 0}, {2, 2, 2});
        check = go->AddComponent<game::CheckOrderMangerMachinery>();
        check->messageType = ButtonMachineryMessage::Open;
        check->targetMachinery = target;
        // The pads get the masks 1 and 2, so 3 means that both are filled.
        check->targetSum = 3.0f;
        check->interval = 0.2f;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* box = Body("Box" + std::to_string(i), "FreeBox", {10.0f * i, 1, 30});
            boxes.push_back(box);
            engine::GameObject* padGo = stagetest::TriggerBox(
                "Pad" + std::to_string(i), component->transform(), {10.0f * i, 1, 10}, {2, 2, 2});
            // The pad finds its marker through this nesting, and the marker is hidden until the
            // pad is accepted.
            engine::GameObject* base = stagetest::Node("Base", padGo->transform());
            stagetest::Node("Marker", base->transform());
            auto* pad = padGo->AddComponent<game::CheckOrderColliderMachinery>();
            pad->targetTS = box->transform();
            pad->targetMachinery = check;
            pad->mask = 1u << i;
            pads.push_back(pad);
            // Pads and lights are paired by their index in these two lists. With fewer lights than
            // pads, the pads at the end have no partner.
            check->CheckTS.emplace_back(padGo->transform());
            if (i < lights) {
                engine::GameObject* light =
                    stagetest::Node("Light" + std::to_string(i), component->transform());
                stagetest::Node("Glow", light->transform());
                check->lightList.emplace_back(light);
            }
        }
        player = Body("Player", "Ball", {0, 1, -20});
        player->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
        // Comes last, so that the pads, lights and player are all in place when the part is
        // initialised.
        Build();
    }
    void RunShow() {
        Move(player, {0, 1, 0});
        // A failed assertion here leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(RunUntil([&] { return check->showFinished(); }, 2.0f));
    }
    // Reads the marker's own flag, so the state of the objects above it plays no part.
    bool MarkerShown(int pad) { return pads[pad]->marker()->gameObject()->activeSelf(); }
    SignalRecorder* target = nullptr;
    game::CheckOrderMangerMachinery* check = nullptr;
    std::vector<engine::GameObject*> boxes;
    std::vector<game::CheckOrderColliderMachinery*> pads;
    engine::GameObject* player = nullptr;
};

// With two lights the order shown is the reverse of the order they were added, so the expectations
// can be fixed values. Light1 comes first, which gives pad 1 the id 0 and pad 0 the id 1.
TEST_F(OrderCheckTest, TwoLightsAlwaysComeOnInReverseAndTheRightOrderOpens) {
    BuildOrderCheck();
    EXPECT_FALSE(MarkerShown(0));
    RunShow();
    EXPECT_EQ(check->lightList[0]->name(), "Light1");
    EXPECT_EQ(pads[1]->id, 0);
    EXPECT_EQ(pads[0]->id, 1);
    // Pad 1 has id 0 and is the one expected, so it is accepted and the sum of 2 sends a close.
    // Pad 0 then completes the sum of 3 and sends the open.
    Move(boxes[1], {10, 1, 10});
    EXPECT_TRUE(MarkerShown(1));
    Move(boxes[0], {0, 1, 10});
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryClose", "ButtonMachineryOpen"}));
    // One past the last id, which means that the whole order has been filled.
    EXPECT_EQ(check->nextExpected(), 2);
}

TEST_F(OrderCheckTest, AWrongPadBlocksEvenTheRightOneUntilItIsCleared) {
    BuildOrderCheck();
    RunShow();
    // Pad 0 has id 1 while id 0 is expected. It is not added to the sum, so not even a close goes
    // out.
    Move(boxes[0], {0, 1, 10});  // pad 0 lit second: out of order
    EXPECT_FALSE(check->inOrder());
    EXPECT_TRUE(target->received.empty());
    Move(boxes[1], {10, 1, 10});  // the right pad, but a wrong one is occupied
    EXPECT_FALSE(MarkerShown(1));
    EXPECT_EQ(check->nextExpected(), 0);
    Move(boxes[0], {0, 1, 30});
    EXPECT_TRUE(check->inOrder());
    // Clearing the wrong pad does not accept the box already standing on the right one. It has to
    // leave and enter again to be judged anew.
    Move(boxes[1], {10, 1, 30});
    Move(boxes[1], {10, 1, 10});
    Move(boxes[0], {0, 1, 10});
    // Ends the test on an empty list, because calling back() on it would be undefined.
    ASSERT_FALSE(target->received.empty());
    EXPECT_EQ(target->received.back().name, "ButtonMachineryOpen");
    // Taking the first object away sends progress back to its pad.
    Move(boxes[1], {10, 1, 30});
    EXPECT_EQ(check->nextExpected(), 0);
    EXPECT_EQ(target->received.back().name, "ButtonMachineryClose");
}

TEST_F(OrderCheckTest, FewerLightsThanPadsIsLoggedAndNeverIndexesPastTheList) {
    // Pad 0 is paired with the only light, while pad 1 is registered but has none.
    BuildOrderCheck(1);
    game::MachineryReport report;
    check->CheckMachineryValid(report);
    EXPECT_FALSE(report.findings.empty());
    RunShow();
    Move(boxes[0], {0, 1, 10});
    EXPECT_EQ(check->nextExpected(), 1);  // the one pad that pairs with a light
    Move(boxes[1], {10, 1, 10});          // unpaired: never accepted, never opens
    EXPECT_FALSE(check->inOrder());
    // The close came from pad 0 with a sum of 1. Had pad 1 been counted, the sum would be 3 and an
    // open would follow.
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryClose"}));
}

TEST_F(SignalsTest, TheControlPauseResumesOnlyWhatItPaused) {
    auto* pause =
        stagetest::Node("Pause", component->transform())->AddComponent<game::DisableControllMachinery>();
    Build();
    // The controller is reached through the global stage manager and not made by this fixture,
    // which is why the test starts it here and stops it at the end.
    game::BallController& control = *game::StageManager::inst().ballController;
    control.Start();
    control.pauseControl();  // a talk holds the control
    engine::SendMessage(pause->gameObject(), game::MachineryMessages::ButtonMachineryOpen);
    EXPECT_EQ(control.pauseCount(), 2);
    engine::SendMessage(pause->gameObject(), game::MachineryMessages::ButtonMachineryClose);
    // The first close took back the one pause that the open had added, 2 down to 1. This one finds
    // nothing of its own left to resume and must not lower the count to 0.
    engine::SendMessage(pause->gameObject(), game::MachineryMessages::ButtonMachineryClose);
    EXPECT_EQ(control.pauseCount(), 1);  // the talk's pause stays
    control.Stop();
}

TEST_F(SignalsTest, HeldBodiesAreReleasedByThePlayersFirstEntryOnly) {
    engine::GameObject* crate = Body("Crate", "Untagged", {0, 3, 10});
    // Body makes its objects kinematic, so this is cleared first. Otherwise the check after Build
    // would pass without the hold having done anything.
    crate->GetComponent<engine::Rigidbody>()->isKinematic = false;
    engine::GameObject* volume = stagetest::TriggerBox("Hold", component->transform(), {0, 1, 20}, {2, 2, 2});
    auto* hold = volume->AddComponent<game::ControllOthersMachinery>();
    hold->targetList.emplace_back(crate);
    hold->targetList.emplace_back(nullptr);  // reported, skipped
    engine::GameObject* player = Body("Player", "Ball", {0, 1, -20});
    player->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
    Build();
    EXPECT_TRUE(crate->GetComponent<engine::Rigidbody>()->isKinematic);
    // The entry turns the crate back to a free body, the state it had before the part was built.
    Move(player, {0, 1, 20});
    EXPECT_TRUE(hold->released());
    EXPECT_FALSE(crate->GetComponent<engine::Rigidbody>()->isKinematic);
    // Leaving and entering again must not put the hold back: the release is kept for good within
    // the attempt.
    Move(player, {0, 1, -20});
    Move(player, {0, 1, 20});
    EXPECT_TRUE(hold->released());
}

}  // namespace

namespace {

// The checks read the kind from the player's object name: paper holds its body still, stone frees
// its body; other kinds do the opposite; bodies not on the player's layer change nothing.
TEST_F(SignalsTest, ThePaperAndStoneChecksSetTheirBodyByTheBallsKind) {
    engine::GameObject* plank = Body("Plank", "Untagged", {0, 5, 40});
    auto* paperCheck = stagetest::TriggerBox("PaperCheck", component->transform(), {0, 1, 10}, {2, 2, 2})
                           ->AddComponent<game::CheckPaperMachinery>();
    auto* stoneCheck = stagetest::TriggerBox("StoneCheck", component->transform(), {0, 1, 20}, {2, 2, 2})
                           ->AddComponent<game::CheckStoneMachinery>();
    // Both checks act on the same plank. Their volumes are 10 units apart, so the z of a case
    // decides which of them the ball meets.
    paperCheck->checkObject = plank->transform();
    stoneCheck->checkObject = plank->transform();
    struct Case {
        const char* ball;
        float z;
        bool kinematic;
    };
    Build();
    // Wood stands for the other kinds: it frees the plank at the paper check and holds it at the
    // stone check. The last name ends in a copy suffix, which must not disturb the reading of the
    // kind.
    for (Case c : {Case{"ball_kinematic_paper_02", 10, true}, Case{"ball_kinematic_wood_03", 10, false},
                   Case{"ball_kinematic_stone_02", 20, false}, Case{"ball_kinematic_wood_03(1)", 20, true}}) {
        SCOPED_TRACE(c.ball);
        engine::GameObject* ball = Body(c.ball, "Ball", {0, 1, -20});
        ball->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
        // Starts the plank in the opposite state, so the expected value can only come from the
        // check having set it.
        plank->GetComponent<engine::Rigidbody>()->isKinematic = !c.kinematic;
        Move(ball, {0, 1, c.z});
        EXPECT_EQ(plank->GetComponent<engine::Rigidbody>()->isKinematic, c.kinematic);
        // The ball is removed and frames are run before the next case, so two balls are never in
        // play together.
        engine::Destroy(ball);
        RunSeconds(0.1f);
    }
    // Has paper in its name and is created right inside the paper check's volume, but is not on
    // the player's layer. If it counted, the plank would become kinematic, so the plank is set
    // free beforehand to make that visible.
    engine::GameObject* box = Body("paper_box", "FreeBox", {0, 1, 10});  // not the player
    plank->GetComponent<engine::Rigidbody>()->isKinematic = false;
    RunSeconds(0.1f);
    EXPECT_FALSE(plank->GetComponent<engine::Rigidbody>()->isKinematic);
    (void)box;
}

}  // namespace
