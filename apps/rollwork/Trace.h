// --trace FILE: one JSON line per fixed step, written after the physics step:
//   {"step": 12, "t": 0.240, "state": "Playing", "part": 1, "prepareFailure": false,
//    "ball": [0.000, 0.600, 1.234], "velocity": [0.000, 0.000, 2.100]}
// "t" is the scaled time of the fixed steps; "part" counts from 1 (0 before the parts exist);
// "ball" and "velocity" are null while there is no ball.
#pragma once

#include <string>

namespace directplay {

// Opens (replaces) the file; false when it cannot be written.
bool StartTrace(const std::string& path);
void StopTrace();

}  // namespace directplay
