// Buttons and switches on a bare part with real physics: presses through resets in the middle of
// their delays, the recover modes, the three-position switch and the latch switch.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "game/machinery/buttons/PushButtonMachinery.h"
#include "game/machinery/buttons/SplinchedButtonMachinery.h"
#include "game/machinery/buttons/SwitchButtonMachinery.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "tests/game/machinery/MechanismTestSupport.h"

using namespace mechtest;
using game::ButtonMachineryMessage;
using game::ButtonMachineryRecover;

namespace {

// The first point is the middle of the button's trigger box, the second lies 20 units further
// along z. The box reaches 1 unit each way, so a body at the second point is clear of it.
const glm::vec3 kButtonAt(0, 1, 20);
const glm::vec3 kAway(0, 1, 40);

class ButtonsTest : public MechanismFixture {
protected:
    // Builds a button that sends its messages to the recorder. Capture is off so that bodies stay
    // where a test puts them; the capture test turns it on again before Build. The mask value 4
    // has no effect on the presses here but comes back as the value of the recorded message.
    game::PushButtonMachinery* Button(ButtonMachineryRecover mode, float delay, SignalRecorder* target) {
        engine::GameObject* go =
            stagetest::TriggerBox("Button", component->transform(), kButtonAt, {2, 2, 2});
        auto* b = go->AddComponent<game::PushButtonMachinery>();
        b->recoverMode = mode;
        b->delayTime = delay;
        b->messageType = ButtonMachineryMessage::Open;
        b->disableCapture = true;
        b->anyBall = true;
        b->mask = 4;
        b->targetMachinery = target;
        return b;
    }
    // A teleport alone raises no trigger event; the 0.1 s of simulation lets physics notice the
    // new overlap. Each call therefore uses up 0.1 s of a running delay: a press and release take
    // 0.2 s of the 1 s used below.
    void Move(engine::GameObject* body, glm::vec3 to) {
        body->transform()->SetPosition(to);
        RunSeconds(0.1f);
    }
    void ResetDuringTheDelays(ButtonMachineryRecover mode, bool pressAgain);
};

TEST_F(ButtonsTest, PressModeSendsOpenThenCloseInPlayOrder) {
    SignalRecorder* target = Recorder("Target");
    game::PushButtonMachinery* button = Button(ButtonMachineryRecover::Press, 1.0f, target);
    engine::GameObject* box = Body("Box", "FreeBox", kAway);
    Build();
    const float start = static_cast<float>(engine::Time::time);
    Move(box, kButtonAt);
    Move(box, kAway);  // released while the open step is still pending
    // Press and release each queued a step of their own, and about 0.2 s in neither 1 s delay has
    // run out.
    EXPECT_EQ(button->pendingSteps(), 2);
    RunSeconds(1.5f);
    ASSERT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryOpen", "ButtonMachineryClose"}));
    // The delay counts from the press, not from the release 0.1 s later. The tolerance covers the
    // frames until the trigger is noticed and the step runs.
    EXPECT_NEAR(target->received[0].time - start, 1.0f, 0.15f);
    EXPECT_EQ(target->received[0].value.AsMask().bits, 4u);
    EXPECT_EQ(button->currentState(), game::SwitchButtonState::Closed);
}

// Every step a button started is stopped by a reset: the open step of the press, the release step
// of Press mode and the second press of Switch mode all die with the attempt.
void ButtonsTest::ResetDuringTheDelays(ButtonMachineryRecover mode, bool pressAgain) {
    // Shared by both modes. It gets two steps pending, resets the part, waits past the delay and
    // then checks that a new attempt starts clean.
    SignalRecorder* target = Recorder("Target");
    game::PushButtonMachinery* button = Button(mode, 1.0f, target);
    engine::GameObject* box = Body("Box", "FreeBox", kAway);
    Build();
    Move(box, kButtonAt);
    Move(box, kAway);
    // In Switch mode a release queues nothing, so a second press supplies the second step. Both
    // modes thus reach the reset with two pending: open and close in Press mode, two presses in
    // Switch mode.
    if (pressAgain) {
        Move(box, kButtonAt);
        Move(box, kAway);
    }
    EXPECT_EQ(button->pendingSteps(), 2);
    manager->ResetCurrentPartAsync();
    // Read before another frame runs: the reset itself has to drop the steps, not a later update.
    EXPECT_EQ(button->pendingSteps(), 0);
    // Twice the 1 s delay, so a step that survived the reset would have reached the target by now.
    RunSeconds(2.0f);
    EXPECT_TRUE(target->received.empty());
    // The button works again in the next attempt.
    manager->Activate(true);
    // The box was left at kAway, so this is a fresh entry. It then stays on the button, which is
    // why one open message and no close is expected.
    Move(box, kButtonAt);
    RunSeconds(1.1f);
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryOpen"}));
}

TEST_F(ButtonsTest, PressModeResetBetweenReleaseAndOpenRunsNoStepAfterwards) {
    ResetDuringTheDelays(ButtonMachineryRecover::Press, false);
}

TEST_F(ButtonsTest, SwitchModeResetAfterASecondPressInTheDelayRunsNoStepAfterwards) {
    ResetDuringTheDelays(ButtonMachineryRecover::Switch, true);
}

TEST_F(ButtonsTest, SwitchModeTogglesOnEachPressAndOnceStaysDown) {
    SignalRecorder* target = Recorder("Target");
    game::PushButtonMachinery* toggle = Button(ButtonMachineryRecover::Switch, 0.0f, target);
    engine::GameObject* box = Body("Box", "FreeBall", kAway);
    Build();
    // Three press and release pairs give three messages, not six: with Switch mode a press
    // alternates between open and close, and a release sends nothing.
    for (int i = 0; i < 3; ++i) {
        Move(box, kButtonAt);
        Move(box, kAway);
    }
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryOpen", "ButtonMachineryClose",
                                                         "ButtonMachineryOpen"}));
    // The same button is reused. The three presses left it open, so the reset is also what makes
    // the next press send open instead of close.
    toggle->recoverMode = ButtonMachineryRecover::Once;
    manager->ResetCurrentPartAsync();
    manager->Activate(true);
    // Cleared after the activation, so that the list holds just what the Once presses send.
    target->received.clear();
    Move(box, kButtonAt);
    Move(box, kAway);
    Move(box, kButtonAt);  // disabled after the release
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryOpen"}));
    // The second press went unheard because the button switched its own trigger off after the
    // release.
    EXPECT_FALSE(toggle->gameObject()->GetComponent<engine::Collider>()->enabled());
}

TEST_F(ButtonsTest, AnUntaggedBodyIsNotCountedAndACapturedBallIsMovedToTheCentre) {
    SignalRecorder* target = Recorder("Target");
    game::PushButtonMachinery* button = Button(ButtonMachineryRecover::Press, 0.0f, target);
    button->disableCapture = false;
    // Has to exist before Build: the button picks up this child's local position as its capture
    // centre, 0.2 above its own origin.
    engine::GameObject* centre = stagetest::Node("center", button->transform(), {0, 0.2f, 0});
    (void)centre;
    engine::GameObject* bullet = Body("Bullet", "Untagged", kAway);
    engine::GameObject* ball = Body("Loose", "FreeBall", kAway);
    // The ball must start out dynamic, or the kinematic flag set by the capture could not be told
    // from the one it had before.
    ball->GetComponent<engine::Rigidbody>()->isKinematic = false;
    Build();
    EXPECT_NEAR(button->center().y, 0.2f, 1e-5f);
    Move(bullet, kButtonAt);
    // The button accepts any ball, yet the body's tag still decides whether it counts as one.
    EXPECT_EQ(button->counted(), 0);
    // Inside the box but 0.4 off centre, so the capture has a way to move the ball and can be
    // observed in progress.
    ball->transform()->SetPosition(kButtonAt + glm::vec3(0.4f, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return button->capturing(); }, 1.0f));
    EXPECT_TRUE(ball->GetComponent<engine::Rigidbody>()->isKinematic);
    ASSERT_TRUE(RunUntil([&] { return !target->received.empty(); }, 1.0f));
    const glm::vec3 at = ball->transform()->position();
    EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(kButtonAt.x, kButtonAt.z)), 0.0f, 0.02f);
    // Looser than the horizontal check because the ball is dynamic again by the time its position
    // is read.
    EXPECT_NEAR(at.y, kButtonAt.y + 0.2f, 0.15f);
    EXPECT_FALSE(ball->GetComponent<engine::Rigidbody>()->isKinematic);  // released after the capture
    // A capture killed by a reset frees the body as well.
    manager->ResetCurrentPartAsync();
    manager->Activate(true);
    // Kinematic while it waits away from the button, so physics cannot move it. The 0.1 s lets the
    // button see it gone, which makes the next placement a new entry.
    ball->GetComponent<engine::Rigidbody>()->isKinematic = true;
    ball->transform()->SetPosition(kAway);
    RunSeconds(0.1f);
    ball->GetComponent<engine::Rigidbody>()->isKinematic = false;
    ball->transform()->SetPosition(kButtonAt + glm::vec3(0.4f, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return button->capturing(); }, 1.0f));
    manager->ResetCurrentPartAsync();
    EXPECT_FALSE(button->capturing());
    // Checked directly after the reset with no frame in between: the interrupted capture must give
    // the body back itself, since its normal end will not come.
    EXPECT_FALSE(ball->GetComponent<engine::Rigidbody>()->isKinematic);
}

// Fixture for switches with an open side and a close side. The two boxes span x -4 to -2 and x 2
// to 4, so a body is on one side at most, and `away` is clear of both.
class SwitchesTest : public MechanismFixture {
protected:
    // Works for both switch classes because they share these field names. A type passed here needs
    // the two proxies, the target, the message type and anyBall.
    template <typename T>
    T* Switch(SignalRecorder* target) {
        engine::GameObject* go = stagetest::Node("Switch", component->transform());
        auto* s = go->AddComponent<T>();
        engine::GameObject* open = stagetest::TriggerBox("Open", go->transform(), {-3, 1, 20}, {2, 2, 2});
        engine::GameObject* close = stagetest::TriggerBox("Close", go->transform(), {3, 1, 20}, {2, 2, 2});
        s->triggerOpen = open->AddComponent<game::TriggerProxy>();
        s->triggerClose = close->AddComponent<game::TriggerProxy>();
        s->targetMachinery = target;
        s->messageType = ButtonMachineryMessage::Open;
        s->anyBall = true;
        return s;
    }
    void Move(engine::GameObject* body, glm::vec3 to) {
        body->transform()->SetPosition(to);
        RunSeconds(0.1f);
    }
    const glm::vec3 openSide{-3, 1, 20}, closeSide{3, 1, 20}, away{0, 1, 40};
};

TEST_F(SwitchesTest, TwoBodiesOnTheOpenSideOpenTwiceAndStopWhenBothLeft) {
    SignalRecorder* target = Recorder("Target");
    auto* s = Switch<game::SwitchButtonMachinery>(target);
    engine::GameObject* a = Body("A", "FreeBox", away);
    engine::GameObject* b = Body("B", "FreeBox", away + glm::vec3(5, 0, 0));
    Build();
    Move(a, openSide);
    Move(b, openSide + glm::vec3(0.2f, 0, 0));
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryOpen", "ButtonMachineryOpen"}));
    Move(a, away);
    // A has left but B is still on the open side, so nothing is sent. The stop message comes when
    // the last body leaves.
    EXPECT_EQ(target->received.size(), 2u);
    Move(b, away + glm::vec3(5, 0, 0));
    EXPECT_EQ(target->received.back().name, "ButtonMachineryStop");
    EXPECT_EQ(s->currentState(), game::SwitchButtonState::Stoped);
    target->received.clear();
    Move(a, closeSide);
    Move(a, away);
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryClose", "ButtonMachineryStop"}));
}

TEST_F(SwitchesTest, ALatchIgnoresTheCloseSideFirstAndComesBackToItsStartAtReset) {
    SignalRecorder* target = Recorder("Target");
    auto* latch = Switch<game::SplinchedButtonMachinery>(target);
    // Starting closed makes the first visit to the close side a request for the state it is
    // already in, so the target hears nothing.
    latch->startState = game::SwitchButtonState::Closed;
    engine::GameObject* a = Body("A", "FreeBall", away);
    Build();
    Move(a, closeSide);
    Move(a, away);
    EXPECT_TRUE(target->received.empty());
    Move(a, openSide);
    Move(a, away);  // leaving does nothing
    Move(a, closeSide);
    EXPECT_EQ(target->names(), (std::vector<std::string>{"ButtonMachineryOpen", "ButtonMachineryClose"}));
    // Leaves the latch open and the body still on its trigger, so the reset has both a state and a
    // count to undo.
    Move(a, openSide);
    EXPECT_EQ(latch->currentState(), game::SwitchButtonState::Opened);
    manager->ResetCurrentPartAsync();
    // The body leaves after the reset, when the count was already cleared; the late exit must not
    // push it below zero.
    Move(a, away);
    manager->Activate(true);
    EXPECT_EQ(latch->currentState(), game::SwitchButtonState::Closed);
    EXPECT_EQ(latch->counted(), 0);
}

}  // namespace
