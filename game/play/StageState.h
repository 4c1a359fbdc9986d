// The states of a stage and the reasons of a failure.
#pragma once

namespace game {

enum class StageState {
    None = 0,
    Enter = 1,
    Loaded = 2,
    Playing = 3,
    Failure = 4,
    Reset = 5,
    Passed = 6,
    Exit = 7
};

enum class FailureReason { Fall = 0, Death = 1, Used = 2, Restart = 3, Max__ = 4 };

const char* StageStateName(StageState state);

}  // namespace game
