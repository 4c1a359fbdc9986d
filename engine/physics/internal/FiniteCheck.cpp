/*
 * Tells whether a transform's world pose, or pose and scale, is free of NaN and infinity, and
 * writes the error line for a refused value, showing '?' for a null object.
 */
#include "engine/physics/internal/FiniteCheck.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {

bool IsFinitePose(const Transform& t) {
    return IsFinite(t.position()) && IsFinite(t.rotation());
}

bool IsFinitePlacement(const Transform& t) {
    return IsFinitePose(t) && IsFinite(t.lossyScale());
}

void LogRefused(const GameObject* object, std::string_view what) {
    Log::ErrorF("Physics", "refused a non-finite {} on '{}'", what,
                object ? object->name() : std::string("?"));
}

}  // namespace engine::physics_detail
