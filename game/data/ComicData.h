// The pictures of a comic: ComicData sits on the root of a comic's template ("UI/Comic/<name>")
// and lists its ImageData entries in showing order; the comic screen slides them in one by one.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace engine {
class GameObject;
}

namespace game {

struct ImageData {
    ENGINE_RECORD_TYPE(ImageData)

    // The picture that moves, and the object whose local position is where it moves to. Both
    // are UI rectangles; they are kept as objects so that the screen takes their rectangles.
    engine::Ref<engine::GameObject> TextureRect;
    engine::Ref<engine::GameObject> TargetPoint;
    float WaitTime = 0.0f;           // seconds the next picture waits after this one
    float AnimationDuration = 0.0f;  // seconds of this picture's move, at constant speed
};

class ComicData : public engine::Behaviour {
    ENGINE_COMPONENT(ComicData)
public:
    std::vector<ImageData> Datas;
};

}  // namespace game
