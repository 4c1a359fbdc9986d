#include "engine/app/EngineSystems.h"

#include "engine/app/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

void InstallEngineSystems(const EngineSystemsOptions& options) {
    MainLoop& loop = MainLoop::Get();
    loop.AddHook(LoopPhase::FrameStart, "input",
                 [] { Input::BeginFrame(Time::unscaledTime, Time::unscaledDeltaTime); });
    (void)options;
}

}  // namespace engine
