/*
 * Stores each node's placement as local position, rotation and scale, and derives world values
 * through the parent chain. The world matrix and its inverse are cached: MarkDirty invalidates
 * them down the subtree, and localToWorldMatrix and worldToLocalMatrix rebuild them when asked.
 * World-space setters convert their input to local values through the parent. SetParent relinks
 * the child lists or scene roots, then lets RefreshActive bring the activity up to date.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine {

// The body is empty because Instancer::Clone copies the three local values itself and leaves the
// Transform out of the field copy.
ENGINE_REGISTER(Transform, Component) {}

Transform::Transform() = default;

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. A tiny negative
    // value can round to 360 itself, which the next line turns into 0.
    if (r < 0.0f) r += 360.0f;
    if (r >= 359.9995f) r = 0.0f;  // rounding just under 360 reads as 0
    return r;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector from right to left: z first, then x, then y. EulerFromQuat reads its
    // angles out of a matrix of this same order, so the two must change together.
    return qy * qx * qz;
}

namespace {
// The heading of a rotation matrix, as EulerFromQuat reads it (in radians): shared so that the
// heading alone is always exactly the y of the three angles.
float HeadingOf(const glm::mat3& m, float sx) {
    auto R = [&](int row, int col) { return m[col][row]; };
    // Normally both arguments carry the cosine of x as a factor. Near x = ±90 degrees that factor
    // vanishes and atan2 would see only rounding noise, so the heading is read from the first
    // column instead.
    return std::fabs(sx) > 0.99999f ? std::atan2(-R(2, 0), R(0, 0)) : std::atan2(R(0, 2), R(2, 2));
}
}  // namespace

glm::vec3 EulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = -R(1, 2);
    float x, y = HeadingOf(m, sx), z;
    if (std::fabs(sx) > 0.99999f) {
        // Looking straight up or down, y and z turn about the same line, so z is set to 0 and y
        // takes the whole turn. The threshold snaps x to ±90 within about 0.26 degrees of it.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        z = 0.0f;
    } else {
        x = std::asin(sx);
        z = std::atan2(R(1, 0), R(1, 1));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float EulerYFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    return Wrap360(glm::degrees(HeadingOf(m, -m[2][1])));
}

// Hierarchy

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    // IsChildOf also answers true for the transform itself, so this refuses self-parenting as well
    // as longer cycles, which would make the walks up the parent chain endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::ErrorF("Transform", "cannot make {} a child of its own descendant {}", name(),
                    newParent->name());
        return;
    }
    // Read before the links change, since all three are worked out through the old parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();

    GameObject* self = gameObject();
    Scene* oldScene = self->scene();
    if (_parent) {
        _parent->RemoveChild(this);
    } else if (self->_scene) {
        self->_scene->RemoveRoot(self);
    }
    _parent = newParent;
    bool parentActive;
    if (newParent) {
        newParent->_children.push_back(this);
        parentActive = newParent->gameObject()->activeInHierarchy();
    } else {
        // An object that leaves its parent becomes a root of the scene it was in, not of the
        // active one; the active scene serves only an object that had none.
        Scene* scene = oldScene ? oldScene : &World::Get().activeScene();
        scene->AddRoot(self);
        parentActive = scene->isLive();
    }
    if (worldPositionStays) {
        if (newParent) {
            glm::quat pr = newParent->rotation();
            glm::vec3 ps = newParent->lossyScale();
            _localPosition = newParent->InverseTransformPoint(worldPos);
            _localRotation = glm::normalize(glm::inverse(pr) * worldRot);
            // Divides out the new parent's scale per axis: a world scale of 2 under a parent scale
            // of 4 gives 0.5. A parent axis of 0 gives 0 rather than a division by zero.
            _localScale =
                glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                          ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    Changed();
    self->RefreshActive(parentActive);
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

// Empty parts are skipped, so "/A//B" reads as "A/B", and an empty path answers this transform.
// The first child of a matching name is taken without backtracking: if only the second of two "A"
// children has a "B", "A/B" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const Scene* s = gameObject()->_scene;
        if (!s) return 0;
        auto& roots = s->GetRootGameObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
    }
    auto& c = _parent->_children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& c = _parent->_children;
    c.erase(std::find(c.begin(), c.end(), this));
    // Clamped after the erase, against the shortened list: moving A to 5 in A, B, C clamps to 2
    // and gives B, C, A. SetAsLastSibling relies on this when it passes the full count.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

// Placement

namespace {
unsigned g_mirroredChanges = 0;
}  // namespace

unsigned Transform::mirroredChanges() {
    return g_mirroredChanges;
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty already, unless someone cleared hasChanged.
    if (_dirty && hasChanged) return;
    _dirty = true;
    _inverseValid = false;
    // Counts only the first change after hasChanged was cleared: three moves in a row add 1.
    if (_mirrored && !hasChanged) ++g_mirroredChanges;
    hasChanged = true;
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    Changed();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    _localRotation = glm::normalize(r);
    Changed();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    Changed();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    _localPosition = p;
    _localRotation = glm::normalize(r);
    Changed();
}
glm::vec3 Transform::localEulerAngles() const {
    return EulerFromQuat(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        // Translation times rotation times scale, written out: the rotation's columns scaled and
        // the position as the last column (two full 4x4 products would give the same figures).
        glm::mat4 local = glm::mat4_cast(_localRotation);
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = glm::vec4(_localPosition, 1.0f);
        // The parent is brought up to date first, so no dirty ancestor stays above a freshly
        // cleaned transform. The early return in MarkDirty depends on that.
        _localToWorld = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    const glm::mat4& m = localToWorldMatrix();
    if (!_inverseValid) {
        // Allocated on the first request, so transforms never asked for their inverse do not carry
        // a second matrix.
        if (!_worldToLocal) _worldToLocal = std::make_unique<glm::mat4>();
        *_worldToLocal = glm::inverse(m);
        _inverseValid = true;
    }
    return *_worldToLocal;
}

glm::vec3 Transform::position() const {
    if (!_dirty) return glm::vec3(_localToWorld[3]);
    // Asked of a transform just moved (a camera placing itself, then looking at its target): the
    // last column of the world matrix without building the rest of it, summed in the order the
    // full product sums it.
    if (!_parent) return _localPosition;
    const glm::mat4& p = _parent->localToWorldMatrix();
    return glm::vec3(p[0] * _localPosition.x + p[1] * _localPosition.y + p[2] * _localPosition.z + p[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Changed();
}

glm::quat Transform::rotation() const {
    glm::quat r = _localRotation;
    // Each ancestor's rotation goes on the left, as it acts after those below it. Scale plays no
    // part, unlike in the world matrix.
    for (const Transform* t = _parent; t; t = t->_parent) r = t->_localRotation * r;
    return r;
}

void Transform::SetRotation(const glm::quat& r) {
    // Takes the parent's turn off the left: under a parent turned 90 degrees about y, a world turn
    // of 120 is stored as 30.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * r : r);
    Changed();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * r : r);
    Changed();
}

glm::vec3 Transform::eulerAngles() const {
    return EulerFromQuat(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
    return s;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // The 1 in w lets the position take part; TransformVector passes 0 to drop it, and
    // TransformDirection uses the rotation alone. For an unrotated root at (5,0,0) with scale 2,
    // (1,0,0) becomes (7,0,0) as a point, (2,0,0) as a vector and (1,0,0) as a direction.
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point and turns the object by the same rotation, so it keeps its
    // face to the point: 90 degrees about y around the origin takes (1,0,0) to (0,0,-1). The axis
    // may have any length but zero.
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation is
    // left as it was.
    if (glm::length(dir) < 1e-6f) return;
    // The left-handed form maps local +z onto the direction, which matches forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
