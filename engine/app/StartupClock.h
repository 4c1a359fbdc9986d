// How long ago the process started (its exec), for the start-up figures the window run reports:
// the kernel's start time of the process, in its clock ticks (1/100 s here), so the figures carry
// that much uncertainty.
#pragma once

namespace engine {

class StartupClock {
public:
    // Milliseconds since this process was started; negative when the system does not say.
    static double MillisecondsSinceExec();
};

}  // namespace engine
