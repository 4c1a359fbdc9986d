// ControlRendererMachinery: shows or hides the renderers of its targets' subtrees on an open message
// or when any body rolls in, and puts them back as they were at every reset.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class ControlRendererMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ControlRendererMachinery)
public:
    bool openMode = true;
    std::vector<engine::Ref<engine::GameObject>> targets;

    void Activate() override;
    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void ButtonMachineryOpen();

private:
    template <typename Fn>
    void ForEachObject(Fn&& fn);
};

}  // namespace game
