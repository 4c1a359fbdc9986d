// The route driver: steers a stage's ball along its route file in closed loop, through the same
// input a player gives (the axes "Horizontal" and "Vertical"), while the input recorder taps it;
// the recording is an ordinary replay. Headless runs repeat exactly, so the replay then passes
// the stage open loop just as the driver did.
#pragma once

#include <string>

namespace directplay {

// Reads the route, and arranges for the driver to take the input from the first frame of play,
// recorded. Answers false (with the route's problems in the log) when it cannot be read, or when
// the route is for another stage.
bool StartRoute(const std::string& routePath, int stage);
// The stage was passed and the keys let go, or the driver gave up (a leg's wait for an object
// that does not exist): either way the run is over.
bool RouteOver();
// Writes the recording, with the route's comments beside the events it led to. False when
// nothing was recorded, the route was not completed, or the file could not be written.
bool SaveRouteRecording(const std::string& replayPath);

}  // namespace directplay
