/*
 * Registers the sound enums and the fields of the two surface components under the names by which
 * the engine's type system knows them.
 */
#include "game/audio/AudioMaterialDefine.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

// The numbers match the enumerators' values, which BallAudioController uses as clip list
// positions.
ENGINE_ENUM(MaterialType, {{"Metal", 0}, {"Wood", 1}, {"Stone", 2}, {"Paper", 3}});
ENGINE_ENUM(AudioPlayType, {{"NoPlay", 0}, {"PlayThis", 1}, {"PlayBall", 2}});

ENGINE_REGISTER(AudioMaterialDefine, engine::Behaviour) {
    type.Field("material", &AudioMaterialDefine::material);
}

ENGINE_REGISTER(AudioController, engine::Behaviour) {
    type.Field("material", &AudioController::material);
    type.Field("PlayType", &AudioController::PlayType);
    type.Field("hitAudio", &AudioController::hitAudio);
    type.Field("rollAudio", &AudioController::rollAudio);
}

}  // namespace game
