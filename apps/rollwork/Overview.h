// --overview FILE: a picture of the whole stage from straight above, for designers, reviewers and
// the README, and beside it (FILE with "-camera" before its extension) the stage camera's first
// view of play, both without the screens (HUD, joystick, talks) over them. Headless, drawn
// through EGL.
#pragma once

#include <string>

namespace directplay {

// Arranges for both pictures once play starts; the run ends when the overview is drawn.
void StartOverview(const std::string& path);
bool OverviewOver();
// Whether the coming frame is one a picture is taken of (so it must be drawn).
bool OverviewDrawsThisFrame();
// The second picture's name: "stage.png" -> "stage-camera.png".
std::string CameraViewPath(const std::string& overviewPath);

}  // namespace directplay
