// The default pose writer and the hook that replaces it.
#include "engine/anim/AnimationTargets.h"

#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Applies animated poses to transforms through one replaceable function, shared by the whole
// program. Null in this pointer stands for the direct writer, and the getter resolves it, so
// callers always receive a function they can call.
AnimatedPoseWriter gWriter = nullptr;
}

void WriteAnimatedPoseDirectly(Transform& t, const AnimatedPose& pose) {
    // Position and rotation go over in one call when both are animated.
    if (pose.localPosition && pose.localRotation)
        t.SetLocalPositionAndRotation(*pose.localPosition, *pose.localRotation);
    else if (pose.localPosition)
        t.SetLocalPosition(*pose.localPosition);
    else if (pose.localRotation)
        t.SetLocalRotation(*pose.localRotation);
    if (pose.localScale) t.SetLocalScale(*pose.localScale);
}

void SetAnimatedPoseWriter(AnimatedPoseWriter writer) {
    gWriter = writer;
}
AnimatedPoseWriter GetAnimatedPoseWriter() {
    return gWriter ? gWriter : &WriteAnimatedPoseDirectly;
}

}  // namespace engine
