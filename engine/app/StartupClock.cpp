/*
 * Subtracts the process's start time, read from /proc/self/stat, from the time since boot, and
 * answers -1 when either cannot be had.
 */
#include "engine/app/StartupClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine {

double StartupClock::MillisecondsSinceExec() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The command name (field 2) may hold spaces: the fields are counted after its closing ')'.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Nineteen reads skip fields 3 to 21, leaving field 22, the start time in ticks since boot,
    // for the next read.
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / ticksPerSecond;
}

}  // namespace engine
