// Transform: placement and hierarchy. Local position, rotation (a quaternion; Euler angles read back
// in degrees 0-360) and scale; world values derived through the parents and cached until a change.
// Axes as in the engines the game was written for: left-handed, +X right, +Y up, +Z forward;
// a positive rotation about an axis turns clockwise when looking along the axis.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Scene;

enum class Space { World, Self };

class Transform final : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Transform();

    // Hierarchy
    Transform* parent() const { return _parent; }
    // `worldPositionStays`: keep the world placement (the local values change), else keep the local.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    // A direct child by name, or a descendant by a "/"-separated path ("Part_1/StartPoint").
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Local placement
    const glm::vec3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& r);
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    // World placement
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    glm::vec3 forward() const;  // +Z
    glm::vec3 right() const;    // +X
    glm::vec3 up() const;       // +Y

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;  // rotation and scale

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Set whenever this transform or an ancestor changes; whoever mirrors transforms (physics)
    // clears it after reading.
    bool hasChanged = true;
    // Marks this transform as one a mirror reads (for good: the mark costs nothing to keep).
    void MarkMirrored() { _mirrored = true; }
    // Counts hasChanged turning from false to true on marked transforms. A mirror that cleared
    // all of its transforms and finds the count as it left it knows that none of them changed,
    // without looking at each.
    static unsigned mirroredChanges();
    // Counts changes to this transform's own local values (not its parents').
    unsigned localVersion() const { return _localVersion; }

private:
    friend class GameObject;
    friend class World;
    friend class Instancer;
    friend void MoveToScene(GameObject* object, Scene& scene);
    void MarkDirty();
    void Changed() {
        ++_localVersion;
        MarkDirty();
    }
    void RemoveChild(Transform* child);

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    // The inverse of _localToWorld, made on first use and kept while the transform stays put: a
    // child placed in world space (a ball read back from physics every step) asks its parent for
    // it each time. Only transforms asked for it carry one.
    mutable std::unique_ptr<glm::mat4> _worldToLocal;
    mutable bool _dirty = true;
    mutable bool _inverseValid = false;  // never while _dirty
    bool _mirrored = false;
    unsigned _localVersion = 0;
};

// Euler angles in degrees, applied Z then X then Y (as the engines the game was written for do),
// read back in 0-360.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);
// The y of EulerFromQuat alone (a heading), at a third of the cost.
float EulerYFromQuat(const glm::quat& q);

}  // namespace engine
