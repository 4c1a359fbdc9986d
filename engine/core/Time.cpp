/*
 * Gives the shared clocks their starting values; ResetAll writes the same values out again, so a
 * changed default has to be edited in both places.
 */
#include "engine/core/Time.h"

namespace engine {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::fixedDeltaTime = 0.02f;
float Time::timeScale = 1.0f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
double Time::fixedTime = 0.0;
std::uint64_t Time::frameCount = 0;
bool Time::inFixedStep = false;

void Time::ResetAll() {
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    time = unscaledTime = fixedTime = 0.0;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace engine
