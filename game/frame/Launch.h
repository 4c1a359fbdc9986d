// Launch: the scene entry component, placed in the main scene and in stage scenes that can be
// played directly. The first one to wake is the only one that ever acts; the main scene's survives
// scene changes. It starts the game manager and forwards the frame, late and fixed calls to it.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Launch : public engine::Behaviour {
    ENGINE_COMPONENT(Launch)
public:
    bool isMainScene = false;
    int stageID = 0;

    // The first Launch that woke; only it acts.
    static engine::Ref<Launch> mainLaunch;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    bool IsMain() const { return mainLaunch.Get() == this; }
};

}  // namespace game
