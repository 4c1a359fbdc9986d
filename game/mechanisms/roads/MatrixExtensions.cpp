/*
 * Builds 4×4 transforms from scale, rotation and translation, and reads those parts back out of a
 * matrix. The methods are independent and share no state. Products act on column vectors, so each
 * one is read from its last factor to its first.
 */
#include "game/mechanisms/roads/MatrixExtensions.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

glm::vec3 MatrixExtensions::ExtractPosition(const glm::mat4& m) {
    return glm::vec3(m[3]);
}

glm::quat MatrixExtensions::ExtractRotation(const glm::mat4& m) {
    glm::vec3 forward, up;
    // A matrix that flattens an axis has no rotation to give: none is given.
    if (!MathfHelper::TryNormalize(glm::vec3(m[2]), forward) ||
        !MathfHelper::TryNormalize(glm::vec3(m[1]), up))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 right;
    if (!MathfHelper::TryNormalize(glm::cross(up, forward), right)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Forward is kept as it is and up is rebuilt at right angles to it, because quat_cast needs an
    // orthonormal basis and a sheared matrix does not supply one.
    up = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

glm::vec3 MatrixExtensions::ExtractScale(const glm::mat4& m) {
    // Lengths carry no sign: an axis scaled by -2 reads back as 2.
    return {glm::length(m[0]), glm::length(m[1]), glm::length(m[2])};
}

glm::mat4 MatrixExtensions::AffineTransformation(const glm::vec3& scaling, const glm::vec3& rotationOrigin,
                                                 const glm::quat& rotation, const glm::vec3& translation) {
    glm::mat4 s = glm::scale(glm::mat4(1.0f), scaling);
    // With scaling 2, origin (1,0,0), a quarter turn about z and translation (0,0,5), the point
    // (1,0,0) scales to (2,0,0), turns about the origin to (1,1,0) and ends at (1,1,5).
    glm::mat4 r = glm::translate(glm::mat4(1.0f), rotationOrigin) * glm::mat4_cast(rotation) *
                  glm::translate(glm::mat4(1.0f), -rotationOrigin);
    return glm::translate(glm::mat4(1.0f), translation) * r * s;
}

glm::mat4 MatrixExtensions::Transformation(const glm::vec3& scalingOrigin,
                                           const glm::quat& scalingOrientation, const glm::vec3& scaling,
                                           const glm::vec3& rotationOrigin, const glm::quat& rotation,
                                           const glm::vec3& translation) {
    glm::mat4 sc = glm::translate(glm::mat4(1.0f), scalingOrigin);
    glm::mat4 orient = glm::mat4_cast(scalingOrientation);
    // The transpose stands in for the inverse, which holds only while scalingOrientation is a unit
    // quaternion.
    glm::mat4 s = sc * orient * glm::scale(glm::mat4(1.0f), scaling) * glm::transpose(orient) *
                  glm::translate(glm::mat4(1.0f), -scalingOrigin);
    glm::mat4 r = glm::translate(glm::mat4(1.0f), rotationOrigin) * glm::mat4_cast(rotation) *
                  glm::translate(glm::mat4(1.0f), -rotationOrigin);
    return glm::translate(glm::mat4(1.0f), translation) * r * s;
}

}  // namespace game
