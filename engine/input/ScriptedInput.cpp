/*
 * Plays a time-sorted list of events through one cursor, _next: Pump delivers what has come due
 * and moves the cursor on, and Add inserts at or after it, so nothing is delivered twice.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeSlack = 1e-6;
bool EarlierTime(const InputEvent& a, const InputEvent& b) {
    return a.t < b.t;
}
}  // namespace

ScriptedInput::ScriptedInput(std::vector<InputEvent> events) : _events(std::move(events)) {
    std::stable_sort(_events.begin(), _events.end(), EarlierTime);
}

void ScriptedInput::Add(InputEvent event) {
    // An event earlier than all waiting ones lands at _next; equal times go behind those already
    // there.
    auto at = std::upper_bound(_events.begin() + static_cast<std::ptrdiff_t>(_next), _events.end(), event,
                               EarlierTime);
    _events.insert(at, std::move(event));
}

void ScriptedInput::Pump(InputSink& sink, double unscaledTime) {
    if (!_started) {
        _started = true;
        _startTime = unscaledTime;
    }
    _elapsed = unscaledTime - _startTime;
    while (_next < _events.size() && _events[_next].t <= _elapsed + kTimeSlack)
        sink.Deliver(_events[_next++]);
}

}  // namespace engine
