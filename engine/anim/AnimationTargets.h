// The points where animation clips reach into other modules, which implement them:
//  - AnimatedMaterialProperties: a component (a renderer, a UI graphic) whose material colours and
//    floats a clip can drive ("material._Color", "material._Cutoff"). The renderer implements it.
//  - AnimatedEnabledFlag: a component whose enabled flag a clip can drive although it is not a
//    Behaviour (Behaviours, colliders among them if they are ones, need nothing).
//  - the pose writer: where animated local placements go. By default straight into the Transform;
//    the physics module installs its own so that an animated kinematic body moves by a kinematic
//    move (carrying what rests on it) instead of a teleport, and collider placements follow.
#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Transform;

class AnimatedMaterialProperties {
public:
    virtual ~AnimatedMaterialProperties() = default;
    // An id for the named property, or -1 when this component has none of that name.
    virtual int FindAnimatedProperty(std::string_view name) const = 0;
    virtual float GetAnimatedFloat(int id) const = 0;
    virtual void SetAnimatedFloat(int id, float value) = 0;
    virtual glm::vec4 GetAnimatedColor(int id) const = 0;
    virtual void SetAnimatedColor(int id, const glm::vec4& value) = 0;
};

class AnimatedEnabledFlag {
public:
    virtual ~AnimatedEnabledFlag() = default;
    virtual bool GetAnimatedEnabled() const = 0;
    virtual void SetAnimatedEnabled(bool enabled) = 0;
};

// What one animator writes to one transform in one update; null parts are not animated.
struct AnimatedPose {
    const glm::vec3* localPosition = nullptr;
    const glm::quat* localRotation = nullptr;
    const glm::vec3* localScale = nullptr;
};
using AnimatedPoseWriter = void (*)(Transform& transform, const AnimatedPose& pose);

// Null restores the default writer (plain local placement). Called for every animated transform
// whose pose changed, during the animator update (AnimatorSystem).
void SetAnimatedPoseWriter(AnimatedPoseWriter writer);
AnimatedPoseWriter GetAnimatedPoseWriter();
void WriteAnimatedPoseDirectly(Transform& transform, const AnimatedPose& pose);

}  // namespace engine
