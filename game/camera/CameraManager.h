// The camera service: the stage camera that follows the ball. For now the shell the start
// sequence creates; the stage-play work fills it in.
#pragma once

#include "game/frame/SingletonTemplate.h"

namespace game {

class CameraManager : public SingletonTemplate<CameraManager> {
public:
    void Init() { _initialised = true; }
    bool initialised() const { return _initialised; }

private:
    friend class SingletonTemplate<CameraManager>;
    CameraManager() = default;
    bool _initialised = false;
};

}  // namespace game
