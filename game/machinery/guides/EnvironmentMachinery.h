// EnvironmentMachinery: an area that changes the look of the stage while the player is in it:
// the sky, the camera's background, the fog colour and which objects show.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/Material.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class EnvironmentMachinery : public BaseMachinery {
    ENGINE_COMPONENT(EnvironmentMachinery)
public:
    engine::MaterialPtr SkyBox;
    engine::Color BackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color FogColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool RecoverWhenExit = false;
    std::vector<engine::Ref<engine::GameObject>> hideObjects;
    std::vector<engine::Ref<engine::GameObject>> visibleObjects;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool changed() const { return _changed; }

private:
    void ShowObjects(bool entered);

    engine::MaterialPtr oldSkyBox;
    engine::Color oldFogColor{};
    engine::CameraClearFlags oldClearFlags = engine::CameraClearFlags::Skybox;
    engine::Color oldBackgroundColor{};
    bool savedCamera = false;
    bool _changed = false;
};

}  // namespace game
