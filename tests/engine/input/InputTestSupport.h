// Helpers of the input tests: a virtual clock that begins input frames, and a text picture of one
// frame's input for comparing runs.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace inputtest {

// A back end that hands over, at the next frame, whatever the test pushed.
class QueueInput : public engine::InputBackend {
public:
    void Push(engine::InputEvent e) { _queue.push_back(std::move(e)); }
    void Pump(engine::InputSink& sink, double) override {
        for (const engine::InputEvent& e : _queue) sink.Deliver(e);
        _queue.clear();
    }

private:
    std::vector<engine::InputEvent> _queue;
};

// Begins input frames of a fixed length, as the main loop does on the virtual clock.
struct Clock {
    float frame = 1.0f / 60.0f;
    double now = 0.0;
    int frames = 0;
    void Step() {
        now += frame;
        ++frames;
        engine::Input::BeginFrame(now, frame);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
};

// Everything a game could read in this frame, as one line.
inline std::string Snapshot() {
    using engine::Input;
    using engine::KeyCode;
    std::string s = fmt::format(
        "H={:.4f}/{:.0f} V={:.4f}/{:.0f}", Input::GetAxis(engine::InputAxis::Horizontal),
        Input::GetAxisRaw(engine::InputAxis::Horizontal), Input::GetAxis(engine::InputAxis::Vertical),
        Input::GetAxisRaw(engine::InputAxis::Vertical));
    for (std::size_t k = 1; k < engine::kKeyCodeCount; ++k) {
        auto key = static_cast<KeyCode>(k);
        if (Input::GetKey(key) || Input::GetKeyDown(key) || Input::GetKeyUp(key))
            s += fmt::format(" {}:{}{}{}", engine::KeyCodeName(key), Input::GetKey(key) ? "h" : "",
                             Input::GetKeyDown(key) ? "d" : "", Input::GetKeyUp(key) ? "u" : "");
    }
    for (int b = 0; b < 3; ++b)
        s += fmt::format(" m{}:{}{}{}", b, int(Input::GetMouseButton(b)), int(Input::GetMouseButtonDown(b)),
                         int(Input::GetMouseButtonUp(b)));
    s += fmt::format(" mouse=({},{}) scroll=({},{})", Input::mousePosition().x, Input::mousePosition().y,
                     Input::mouseScrollDelta().x, Input::mouseScrollDelta().y);
    for (int i = 0; i < Input::touchCount(); ++i) {
        engine::Touch t = Input::GetTouch(i);
        s += fmt::format(" touch{}:{}@({},{})d({},{})", t.fingerId, int(t.phase), t.position.x, t.position.y,
                         t.deltaPosition.x, t.deltaPosition.y);
    }
    for (const engine::PointerEvent& p : Input::PointerEvents())
        s += fmt::format(" ptr:{}#{}@({},{})", engine::PointerEventTypeName(p.type), p.fingerId, p.position.x,
                         p.position.y);
    if (!Input::inputString().empty()) s += " text=" + Input::inputString();
    s += fmt::format(" focus={} paused={} quit={}", int(Input::hasFocus()), int(Input::isPaused()),
                     int(Input::quitRequested()));
    return s;
}

}  // namespace inputtest
