// Runs the game: in a window on the wall clock, or headless on the virtual clock. Either way the
// same main loop runs; the window adds drawing, F11 (full screen), F12 (screenshot), resizing
// (remembered in the stored settings) and quitting.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct RunOptions {
    bool window = true;         // false: headless, on the virtual clock
    int frames = -1;            // stop after this many frames (-1: until quit; headless needs a limit)
    std::string screenshot;     // write the frame drawn last (after `frames`, or the first) to this PNG
    std::string screenshotDir;  // where F12 puts its pictures
    float frameSeconds = 1.0f / 60.0f;  // the virtual clock's frame
    // A window's frames a second: -1 takes the stored setting "FrameRate", else the display's
    // refresh rate; 0 draws as fast as it can (benchmarks).
    int framesPerSecond = -1;
    // Asked after every frame: true ends the run (a replay that has reached its end, say).
    std::function<bool()> stopWhen;
    // Headless with a screenshot, only the frame written is drawn; asked before every frame, true
    // draws that frame too (for a tool that writes a picture of its own in it).
    std::function<bool()> drawFrameWhen;
};

// Whether a display is there to open a window on.
bool HasDisplay();

// Answers the process exit status: 0, or 1 when the window or the screenshot failed.
int RunGame(const RunOptions& options);

}  // namespace engine
