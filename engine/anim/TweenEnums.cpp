// Templates write loop types, update kinds and rotate modes by name or number.
#include "engine/anim/TweenTypes.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_ENUM(LoopType, {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
ENGINE_ENUM(UpdateKind, {{"Frame", 0}, {"Late", 1}, {"Fixed", 2}, {"Unscaled", 3}});
ENGINE_ENUM(RotateMode, {{"Fast", 0}, {"FastBeyond360", 1}});

}  // namespace engine
