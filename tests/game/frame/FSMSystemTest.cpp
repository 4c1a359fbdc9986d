// Registration and switching rules of the game state machine, with their log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/StateNameDefine.h"
#include "game/frame/FSMSystem.h"
#include "game/frame/State_Empty.h"

namespace {

using game::FSMSystem;
using game::StateNameDefine;

// Stands in for a real state and turns each call into a text line. Several instances write to one
// shared vector, so a single comparison checks both which calls came and their order across
// states. The vector is borrowed, so it must outlive the state.
class RecordingState : public game::IFSMState {
public:
    RecordingState(std::string name, std::vector<std::string>* log, bool valid = true)
        : _name(std::move(name)), _log(log), _valid(valid) {}
    std::string Name() const override { return _name; }
    bool CheckValid() override { return _valid; }
    void Enter(const std::vector<engine::Value>& param) override {
        // The number after the slash is how many parameters arrived: three values give "enter
        // Stage/3", none gives "enter Main/0".
        _log->push_back("enter " + _name + "/" + std::to_string(param.size()));
        // The log holds just the count, so the values are kept here for tests that check what was
        // passed.
        lastParam = param;
    }
    void Exit() override { _log->push_back("exit " + _name); }
    void Update() override { _log->push_back("update " + _name); }
    std::vector<engine::Value> lastParam;

private:
    std::string _name;
    std::vector<std::string>* _log;
    bool _valid;
};

class FSMSystemTest : public ::testing::Test {
protected:
    FSMSystemTest() {
        main = std::make_shared<RecordingState>(StateNameDefine::Main, &log);
        stage = std::make_shared<RecordingState>(StateNameDefine::Stage, &log);
        // State_Empty is the real class and has no access to the log, so passing through it shows
        // up as the exit line of the state before it.
        fsm.AddStates({main, stage, std::make_shared<game::State_Empty>()});
    }
    // The error lines of tag "FSM", in order.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error && line.tag == "FSM") out.push_back(line.text);
        return out;
    }
    // Order matters here. The capture exists before the constructor body registers states, so
    // errors from that are caught too. Members are destroyed in reverse, so the machine and the
    // states go before the log they point to.
    engine::LogCapture capture;
    std::vector<std::string> log;
    std::shared_ptr<RecordingState> main, stage;
    FSMSystem fsm;
};

TEST_F(FSMSystemTest, SwitchLeavesTheCurrentStateAndEntersTheNext) {
    EXPECT_EQ(fsm.GetLastState(), "");
    EXPECT_FALSE(fsm.IsInState(StateNameDefine::Main));
    fsm.Update();  // no current state: nothing
    fsm.Switch(StateNameDefine::Main);
    EXPECT_EQ(fsm.GetLastState(), "");  // nothing was left yet
    fsm.Switch(StateNameDefine::Stage, {engine::Value(3), engine::Value(false), engine::Value(true)});
    fsm.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Main/0", "exit Main", "enter Stage/3", "update Stage"}));
    EXPECT_EQ(stage->lastParam[0].AsInt(), 3);
    EXPECT_TRUE(fsm.IsInState(StateNameDefine::Stage));
    EXPECT_EQ(fsm.GetLastState(), StateNameDefine::Main);
    // Through Empty and back: the way a stage is entered again.
    fsm.Switch(StateNameDefine::Empty);
    // A direct switch from Stage to Stage would be ignored, so Empty in between is what brings a
    // second Enter. The count is 0 this time: the three earlier parameters are not passed again.
    fsm.Switch(StateNameDefine::Stage);
    EXPECT_EQ(log.back(), "enter Stage/0");
    EXPECT_EQ(fsm.GetLastState(), StateNameDefine::Empty);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FSMSystemTest, SwitchToTheCurrentStateChangesNothing) {
    fsm.Switch(StateNameDefine::Main);
    log.clear();
    fsm.Switch(StateNameDefine::Main);
    EXPECT_TRUE(log.empty());
    // Still empty: a repeated switch must not record Main as a state that was left.
    EXPECT_EQ(fsm.GetLastState(), "");
}

TEST_F(FSMSystemTest, RefusedSwitchesAreLoggedAndLeaveTheMachineAsItWas) {
    // It shares the common log, so an Enter in spite of the refusal would be seen below.
    fsm.AddState(std::make_shared<RecordingState>("Locked", &log, false));
    fsm.Switch(StateNameDefine::Main);
    log.clear();
    fsm.Switch("Nowhere");
    fsm.Switch("Locked");
    // No "exit Main" either, so the target is looked up and checked before the current state is
    // left.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(fsm.IsInState(StateNameDefine::Main));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"can't find the state : Nowhere",
                                                  "enter the state check valid false : Locked"}));
}

TEST_F(FSMSystemTest, DuplicateRegistrationKeepsTheFirst) {
    std::vector<std::string> otherLog;
    // The duplicate writes to its own log, which tells the two objects named Main apart once one
    // of them is entered.
    fsm.AddState(std::make_shared<RecordingState>(StateNameDefine::Main, &otherLog));
    EXPECT_EQ(Errors(), std::vector<std::string>{"重复注册状态 : Main"});
    fsm.Switch(StateNameDefine::Main);
    EXPECT_EQ(log, std::vector<std::string>{"enter Main/0"});
    EXPECT_TRUE(otherLog.empty());
    fsm.AddStates({});  // an empty sequence registers nothing
    fsm.AddState(nullptr);
    // Still the one error from the duplicate: a null state is dropped without a log line.
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
