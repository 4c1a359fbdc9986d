// The scripted back end: plays a list of timed events on whatever clock drives the loop, so a test,
// a demo or a replay gives the same input every run on the virtual clock.
//
// Times are unscaled seconds since the script started; the script starts in the first frame that
// pumps it (elapsed 0 there). Each frame delivers, in list order, every event whose time is at most
// the frame's elapsed time (within a microsecond, so times written from frame times hit their frame).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class ScriptedInput : public InputBackend {
public:
    ScriptedInput() = default;
    // Events in any order; they are sorted by time, keeping the given order among equal times.
    explicit ScriptedInput(std::vector<InputEvent> events);

    // Adds an event; one whose time has already passed is delivered in the next frame.
    void Add(InputEvent event);
    void Pump(InputSink& sink, double unscaledTime) override;

    bool started() const { return _started; }
    // Seconds since the script started (0 before it has).
    double elapsed() const { return _elapsed; }
    // Every event has been delivered.
    bool finished() const { return _next >= _events.size(); }
    // Time of the last event.
    double duration() const { return _events.empty() ? 0.0 : _events.back().t; }
    const std::vector<InputEvent>& events() const { return _events; }

private:
    std::vector<InputEvent> _events;
    std::size_t _next = 0;
    bool _started = false;
    double _startTime = 0.0;
    double _elapsed = 0.0;
};

}  // namespace engine
