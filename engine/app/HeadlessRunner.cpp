#include "engine/app/HeadlessRunner.h"

#include <cmath>

#include "engine/app/MainLoop.h"

namespace engine {

void HeadlessRunner::RunFrames(int n) {
    for (int i = 0; i < n; ++i) MainLoop::Get().Frame(_frame);
}

void HeadlessRunner::RunSeconds(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / _frame - 1e-4));
    RunFrames(frames);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, float limitSeconds) {
    if (done()) return true;
    int frames = static_cast<int>(std::ceil(limitSeconds / _frame - 1e-4));
    for (int i = 0; i < frames; ++i) {
        MainLoop::Get().Frame(_frame);
        if (done()) return true;
    }
    return false;
}

}  // namespace engine
