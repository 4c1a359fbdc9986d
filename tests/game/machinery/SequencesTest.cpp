// Timer sequences on a bare part: the timing of a run to the frame, a close during a pending step,
// a reset in the middle of a run, and a body on another layer that does not trigger.
#include <gtest/gtest.h>

#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/sequences/TimerSequence.h"
#include "tests/game/machinery/MechanismTestSupport.h"

using namespace mechtest;
using game::ButtonMachineryMessage;
namespace M = game::MachineryMessages;

namespace {

// A run can be started in two ways, by a body entering the sequence's volume or by an open message
// to its object. The timing test uses the first; the close and reset tests use the second and need
// no body.
class SequencesTest : public MechanismFixture {
protected:
    game::TimerSequence* Sequence(std::vector<std::pair<SignalRecorder*, ButtonMachineryMessage>> steps,
                                  float pause) {
        auto* seq = stagetest::TriggerBox("Sequence", component->transform(), {0, 1, 0}, {2, 2, 2})
                        ->AddComponent<game::TimerSequence>();
        for (auto& [target, message] : steps) {
            game::MachineryItem item;
            // The pause belongs to the step it is stored with and is waited out before that step's
            // signal, so even the first signal comes one pause after the delay.
            item.inveral = pause;
            item.machinery = target;
            item.messageType = message;
            seq->machineryList.push_back(item);
        }
        return seq;
    }
    // The same clock and conversion that the recorder uses, so the difference between the two is a
    // plain duration.
    float Now() const { return static_cast<float>(engine::Time::time); }
};

// With a delay of 1 s and pauses of 0.5 s, A is due at 1.0 + 0.5 = 1.5 and B at 1.5 + 0.5 = 2.0.
TEST_F(SequencesTest, ARunWaitsItsDelayThenEachPauseAndStops) {
    SignalRecorder* a = Recorder("A");
    SignalRecorder* b = Recorder("B");
    game::TimerSequence* seq =
        Sequence({{a, ButtonMachineryMessage::Open}, {b, ButtonMachineryMessage::Close}}, 0.5f);
    seq->delay = 1.0f;
    engine::GameObject* player = Body("Player", "Ball", {0, 1, 30});
    player->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
    Build();
    player->transform()->SetPosition({0, 1, 0});
    // Physics notices the moved body only in a later frame, so the clock is read when the run has
    // begun and not when the body was placed.
    ASSERT_TRUE(RunUntil([&] { return seq->running(); }, 0.2f));
    const float start = Now();
    // Runs a second past the last step with the player still in the volume, so the single names
    // below also show that the run is not repeated.
    RunSeconds(3.0f);
    ASSERT_EQ(a->names(), std::vector<std::string>{"ButtonMachineryOpen"});
    ASSERT_EQ(b->names(), std::vector<std::string>{"ButtonMachineryClose"});
    const float frame = 0.05f;  // a frame on the virtual clock, and the frame the trigger came in
    EXPECT_NEAR(a->received[0].time - start, 1.5f, frame);
    EXPECT_NEAR(b->received[0].time - start, 2.0f, frame);
    EXPECT_FALSE(seq->running());
}

// A is due 0.2 + 0.5 = 0.7 s after an open and B at 1.2 s. The close at 1.0 s falls between the
// two.
TEST_F(SequencesTest, ACloseCancelsThePendingStepAndAnOpenStartsFromTheFirst) {
    SignalRecorder* a = Recorder("A");
    SignalRecorder* b = Recorder("B");
    game::TimerSequence* seq =
        Sequence({{a, ButtonMachineryMessage::Push}, {b, ButtonMachineryMessage::Push}}, 0.5f);
    seq->delay = 0.2f;
    Build();
    engine::SendMessage(seq->gameObject(), M::ButtonMachineryOpen);
    RunSeconds(1.0f);  // A has had its signal, B is pending
    ASSERT_EQ(a->received.size(), 1u);
    engine::SendMessage(seq->gameObject(), M::ButtonMachineryClose);
    // Passes the moment at which B would have been served had the close not cancelled it.
    RunSeconds(1.0f);
    EXPECT_TRUE(b->received.empty());
    engine::SendMessage(seq->gameObject(), M::ButtonMachineryOpen);
    // Long enough for A at 0.7 s, too short for B at 1.2 s. A run resumed at the pending step
    // would have signalled B instead of A.
    RunSeconds(0.8f);                   // the delay and the first pause
    EXPECT_EQ(a->received.size(), 2u);  // from the first step again
    EXPECT_TRUE(b->received.empty());
}

TEST_F(SequencesTest, AResetMidRunStopsItAndTheNextRunStartsClean) {
    SignalRecorder* a = Recorder("A");
    SignalRecorder* b = Recorder("B");
    game::TimerSequence* seq =
        Sequence({{a, ButtonMachineryMessage::Open}, {b, ButtonMachineryMessage::Open}}, 0.5f);
    seq->loopCount = -1;  // without end
    // Keeps the second round well away from the checks: they read the counts before a new round
    // could signal A again.
    seq->inveralTime = 2.0f;
    Build();
    engine::SendMessage(seq->gameObject(), M::ButtonMachineryOpen);
    // A was served at about 0.5 s and B is due at 1.0 s, so the reset lands inside a pending
    // pause.
    RunSeconds(0.7f);
    ASSERT_EQ(a->received.size(), 1u);
    manager->ResetCurrentPartAsync();
    // Long enough for B's signal and for a further round, so an endless run that survived the
    // reset would show in the counts.
    RunSeconds(3.0f);
    EXPECT_FALSE(seq->running());
    EXPECT_EQ(seq->index(), 0);
    EXPECT_EQ(a->received.size(), 1u);
    EXPECT_TRUE(b->received.empty());
    manager->Activate(false);
    engine::SendMessage(seq->gameObject(), M::ButtonMachineryOpen);
    // The new run serves A at about 0.5 s and B at 1.0 s. One more signal for each shows that it
    // began at the first step and that no remnant of the old run is adding its own.
    RunSeconds(1.2f);
    EXPECT_EQ(a->received.size(), 2u);
    EXPECT_EQ(b->received.size(), 1u);
}

// The body carries the same tag as the player in the timing test and enters the same volume; only
// the layer is left unset. With no pause, a run would signal A well within the 0.5 s.
TEST_F(SequencesTest, ABodyOnAnotherLayerDoesNotTrigger) {
    SignalRecorder* a = Recorder("A");
    game::TimerSequence* seq = Sequence({{a, ButtonMachineryMessage::Open}}, 0.0f);
    engine::GameObject* stranger = Body("Stranger", "Ball", {0, 1, 30});
    Build();
    stranger->transform()->SetPosition({0, 1, 0});
    RunSeconds(0.5f);
    EXPECT_FALSE(seq->running());
    EXPECT_TRUE(a->received.empty());
}

}  // namespace
