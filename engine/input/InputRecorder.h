// Records what another back end (the SDL one, for --record) delivers, as a replay: every event of a
// frame is stamped with the frame's unscaled time since the recording started, so ScriptedInput
// plays it back in the same frames.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/input/InputEvent.h"
#include "engine/input/Replay.h"

namespace engine {

class InputRecorder : public InputBackend {
public:
    // `frameSeconds` is written to the file: the frame length to play it back at.
    InputRecorder(std::unique_ptr<InputBackend> inner, float frameSeconds);

    void Pump(InputSink& sink, double unscaledTime) override;

    const Replay& replay() const { return _replay; }
    InputBackend* inner() const { return _inner.get(); }
    // Writes what has been recorded so far (atomically). Answers false and logs on failure.
    bool Save(const std::filesystem::path& path) const;

private:
    class Tap;
    std::unique_ptr<InputBackend> _inner;
    Replay _replay;
    bool _started = false;
    double _startTime = 0.0;
};

}  // namespace engine
