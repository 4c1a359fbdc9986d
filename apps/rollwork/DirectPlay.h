// Replays and recordings of a stage played directly from the command line. Both are timed from the
// stage's first frame of play, so a replay recorded in a window plays back the same way headless.
#pragma once

#include <string>

namespace directplay {

// Loads a replay file and arranges for it to drive the input from the first frame of play.
// Answers false (with the file's problems in the log) when it cannot be read.
bool StartReplay(const std::string& path, float& frameSeconds);
// Whether a replay run is over: the stage passed, or the script ended and the ball has had a few
// seconds to finish its roll.
bool ReplayOver();

// Records the player's input from the first frame of play; SaveRecording writes it.
void StartRecording(const std::string& path);
bool SaveRecording();

// The one-line JSON result of a direct play:
// {"stage": 1, "state": "Passed", "seconds": 35.250, "failures": {"Fall": 1, ...}}
std::string ResultLine(int stage);
bool StagePassed();

}  // namespace directplay
