// Sound materials of scene objects: AudioMaterialDefine says what an object sounds like when hit
// or rolled on; AudioController carries a set of impact and rolling clips of its own and says
// whose clips play on it (its own, the ball's, or none).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/audio/MaterialType.h"

namespace game {

class AudioMaterialDefine : public engine::Behaviour {
    ENGINE_COMPONENT(AudioMaterialDefine)
public:
    MaterialType material = MaterialType::Metal;
};

enum class AudioPlayType { NoPlay = 0, PlayThis = 1, PlayBall = 2 };

class AudioController : public engine::Behaviour {
    ENGINE_COMPONENT(AudioController)
public:
    MaterialType material = MaterialType::Metal;
    AudioPlayType PlayType = AudioPlayType::PlayBall;
    // Clip names under Audio/, indexed by the ball's MaterialType.
    std::vector<std::string> hitAudio;
    std::vector<std::string> rollAudio;
};

}  // namespace game
