// Plugs the engine's modules into the main loop's phases, in the order the loop's rules need.
// The game program calls it once at start; the headless game fixture calls it for every test.
#pragma once

namespace engine {

struct EngineSystemsOptions {
    // Draw frames (a window or an offscreen GL context). Off for tests that do not look.
    bool render = false;
};

// Does nothing when the hooks are installed already (until MainLoop::ClearHooks).
void InstallEngineSystems(const EngineSystemsOptions& options = {});

}  // namespace engine
