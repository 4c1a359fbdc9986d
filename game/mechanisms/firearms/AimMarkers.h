// AimMarkers: how guns reach the HUD's aim marker, which lives on a floor above them. The screens
// install both callbacks when their library loads; empty means no HUD (a bare stage, a tool), and
// the guns fire just the same without a marker.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

struct AimMarkers {
    // Marks `worldPosition` with a copy of `markerTemplate` for `duration` seconds.
    static std::function<void(const engine::GameObject* markerTemplate, const glm::vec3& worldPosition,
                              float duration)>
        create;
    // Takes down every aim marker shown (a turret reset during its warning).
    static std::function<void()> closeAll;

    static void Create(const engine::GameObject* markerTemplate, const glm::vec3& worldPosition,
                       float duration) {
        if (create && markerTemplate) create(markerTemplate, worldPosition, duration);
    }
    static void CloseAll() {
        if (closeAll) closeAll();
    }
};

}  // namespace game
