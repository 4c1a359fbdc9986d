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

class Transform;
struct AnimatedPose;
// The animators' pose writer installed by InstallEngineSystems: kinematic bodies are moved with
// MovePosition/MoveRotation (carrying what rests on them), other transforms placed directly.
void WriteAnimatedPoseThroughPhysics(Transform& transform, const AnimatedPose& pose);

}  // namespace engine
