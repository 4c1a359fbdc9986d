#include "engine/app/HeadlessRunner.h"

#include <cmath>

#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"

namespace engine {

namespace {
// On the virtual clock, work handed to worker threads in one frame is finished before the next:
// frames take no real time, so otherwise a load would finish after a number of frames that
// depends on the machine.
void Frame(float seconds) {
    if (!WaitForWorkers(10.0))
        Log::Warning("HeadlessRunner", "worker threads still busy after 10 s; going on");
    MainLoop::Get().Frame(seconds);
}
}  // namespace

void HeadlessRunner::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame(_frame);
}

void HeadlessRunner::RunSeconds(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / _frame - 1e-4));
    RunFrames(frames);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, float limitSeconds) {
    if (done()) return true;
    int frames = static_cast<int>(std::ceil(limitSeconds / _frame - 1e-4));
    for (int i = 0; i < frames; ++i) {
        Frame(_frame);
        if (done()) return true;
    }
    return false;
}

}  // namespace engine
