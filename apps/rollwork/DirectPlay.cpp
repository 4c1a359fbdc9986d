/*
 * Swaps the input back end at the moment a stage starts playing, for a script taken from a replay
 * or for a recorder around the live SDL input. StartReplay and StartRecording only register a
 * listener, and the swap follows on the first change to Playing. The raw pointers kept here stay
 * null until then, which is how ReplayOver and SaveRecording tell that play never began. The input
 * system takes ownership at the swap, so those pointers hold only while that back end stays
 * installed.
 */
#include "DirectPlay.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "game/stage/StageManager.h"

namespace directplay {

namespace {
// After the script's last event, the ball may still be rolling toward the end point.
constexpr double kRollOnSeconds = 3.0;

engine::Replay g_replay;
engine::ScriptedInput* g_script = nullptr;
double g_scriptEndedAt = -1.0;
std::string g_recordPath;
engine::InputRecorder* g_recorder = nullptr;

// Runs `start` once, in the frame the stage first reaches Playing.
void OnFirstPlay(std::function<void()> start) {
    // The listener stays registered and a reset stage can reach Playing again. The flag, shared by
    // all copies of the callable, keeps a second start from replacing the back end and losing the
    // script's position or the recording.
    auto started = std::make_shared<bool>(false);
    game::StageManager::inst().StateChanged.AddListener([started, start](game::StageState s) {
        if (s != game::StageState::Playing || *started) return;
        *started = true;
        start();
    });
}

const char* StateName(game::StageState s) {
    switch (s) {
        case game::StageState::None:
            return "None";
        case game::StageState::Enter:
            return "Enter";
        case game::StageState::Loaded:
            return "Loaded";
        case game::StageState::Playing:
            return "Playing";
        case game::StageState::Failure:
            return "Failure";
        case game::StageState::Reset:
            return "Reset";
        case game::StageState::Passed:
            return "Passed";
        case game::StageState::Exit:
            return "Exit";
    }
    return "None";
}
}  // namespace

bool StartReplay(const std::string& path, float& frameSeconds) {
    if (!engine::LoadReplay(path, g_replay)) return false;
    // Written only after a successful load, so a failure leaves the caller's value alone.
    frameSeconds = g_replay.frameSeconds;
    OnFirstPlay([] {
        auto script = std::make_unique<engine::ScriptedInput>(g_replay.events);
        g_script = script.get();
        engine::Input::SetBackend(std::move(script));
    });
    return true;
}

bool StagePassed() {
    return game::StageManager::inst().state() == game::StageState::Passed;
}

bool ReplayOver() {
    if (StagePassed()) return true;
    if (!g_script || !g_script->finished()) return false;
    // The first call that finds the script finished fixes the end time, so this must be polled
    // during the run. If that call comes at 40.0 s, the replay is over from 43.0 s, unless the
    // stage passes sooner.
    if (g_scriptEndedAt < 0.0) g_scriptEndedAt = engine::Time::unscaledTime;
    return engine::Time::unscaledTime - g_scriptEndedAt >= kRollOnSeconds;
}

void StartRecording(const std::string& path) {
    g_recordPath = path;
    OnFirstPlay([] {
        auto recorder =
            std::make_unique<engine::InputRecorder>(std::make_unique<engine::SdlInput>(), 1.0f / 60.0f);
        g_recorder = recorder.get();
        engine::Input::SetBackend(std::move(recorder));
    });
}

bool SaveRecording() {
    if (!g_recorder) {
        engine::Log::Warning("rollwork", "nothing was recorded: the stage never started");
        return false;
    }
    if (!g_recorder->Save(g_recordPath)) return false;
    engine::Log::InfoF("rollwork", "recorded the play to {}", g_recordPath);
    return true;
}

std::string ResultLine(int stage) {
    const game::StageManager& sm = game::StageManager::inst();
    const auto& f = sm.failureCount;
    return fmt::format(
        R"({{"stage": {}, "state": "{}", "seconds": {:.3f}, "failures": {{"Fall": {}, "Death": {}, "Used": {}, "Restart": {}}}}})",
        stage, StateName(sm.state()), sm.durationPass(), f[0], f[1], f[2], f[3]);
}

}  // namespace directplay
