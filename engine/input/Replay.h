// Replay files: recorded or hand-written input as JSON, played by ScriptedInput. One event per
// line, times in unscaled seconds since the replay started:
//
// {"version": 1, "frameSeconds": 0.016666668, "events": [
//   {"t": 0.5, "axis": "Horizontal", "value": 1},
//   {"t": 1.0, "key": "Space", "down": true},
//   {"t": 2, "pointer": "down", "id": 0, "x": 540, "y": 400},
//   {"t": 2, "mouse": "down", "button": 0, "x": 540, "y": 400},
//   {"t": 2, "mouse": "move", "x": 560, "y": 410},
//   {"t": 3, "scroll": [0, 1]},
//   {"t": 3, "text": "abc"},
//   {"t": 4, "focus": false}, {"t": 4, "pause": true}, {"t": 9, "quit": true}
// ]}
//
// "pointer" is a finger (down/move/up/cancel, "id" its fingerId >= 0); "mouse" is the mouse
// (down/up with "button" 0 left, 1 right, 2 middle, default 0; or move). Positions are window pixels
// with the origin at the bottom-left. An "axis" value is the analog axis (as a stick gives it).
// "frameSeconds" is the frame length the replay was made at (default 1/60): played on the virtual
// clock at that length, a replay gives exactly the recorded input frame by frame. A "comment" string
// may sit at the top or in any event. Anything else is an error, so a misspelt member is caught.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct Replay {
    int version = 1;
    float frameSeconds = 1.0f / 60.0f;
    std::vector<InputEvent> events;
};

// Reads `text` (named `sourceName` in messages). On any problem answers false and adds to `errors`
// one line per problem, "<source>: <JSON path>: <what is wrong>", e.g.
// "demo.json: $.events[3].key: unknown key \"Spcae\"". `out` is only written on success.
bool ParseReplay(std::string_view text, std::string_view sourceName, Replay& out,
                 std::vector<std::string>& errors);

// Reads the file; problems (missing file too) are logged as errors and answered with false.
bool LoadReplay(const std::filesystem::path& path, Replay& out);

std::string ReplayToJson(const Replay& replay);
// Writes atomically; the folder must exist. Answers false (and logs) on failure.
bool SaveReplay(const std::filesystem::path& path, const Replay& replay);

}  // namespace engine
