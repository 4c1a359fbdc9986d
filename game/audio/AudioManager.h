// The audio service: effect sounds, positional sounds, music, volumes and switches. For now the
// shell the start sequence creates; the sound work fills it in.
#pragma once

#include "game/core/SingletonTemplate.h"

namespace game {

class AudioManager : public SingletonTemplate<AudioManager> {
public:
    void Init() { _initialised = true; }
    bool initialised() const { return _initialised; }

private:
    friend class SingletonTemplate<AudioManager>;
    AudioManager() = default;
    bool _initialised = false;
};

}  // namespace game
