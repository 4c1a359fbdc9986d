#include "engine/input/InputRecorder.h"

namespace engine {

// Passes each event on and keeps a copy with its time.
class InputRecorder::Tap : public InputSink {
public:
    Tap(InputSink& next, Replay& replay, double t) : _next(next), _replay(replay), _t(t) {}
    void Deliver(const InputEvent& event) override {
        _replay.events.push_back(event);
        _replay.events.back().t = _t;
        _next.Deliver(event);
    }

private:
    InputSink& _next;
    Replay& _replay;
    double _t;
};

InputRecorder::InputRecorder(std::unique_ptr<InputBackend> inner, float frameSeconds)
    : _inner(std::move(inner)) {
    // A file must say a frame length it can be played at; a nonsense one falls back to 1/60.
    _replay.frameSeconds = frameSeconds > 0.0f && frameSeconds <= 1.0f ? frameSeconds : 1.0f / 60.0f;
}

void InputRecorder::Pump(InputSink& sink, double unscaledTime) {
    if (!_started) {
        _started = true;
        _startTime = unscaledTime;
    }
    if (!_inner) return;
    Tap tap(sink, _replay, unscaledTime - _startTime);
    _inner->Pump(tap, unscaledTime);
}

bool InputRecorder::Save(const std::filesystem::path& path) const {
    return SaveReplay(path, _replay);
}

}  // namespace engine
