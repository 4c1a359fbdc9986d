// MatrixExtensions: affine matrix compositions (4×4, acting on column vectors, translation in the
// fourth column) and the pose read back from such a matrix.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace game {

class MatrixExtensions {
public:
    static glm::vec3 ExtractPosition(const glm::mat4& m);
    // The look rotation with forward = the third column and up = the second.
    static glm::quat ExtractRotation(const glm::mat4& m);
    static glm::vec3 ExtractScale(const glm::mat4& m);
    // p ↦ q·(S∘p − O) + O + T: scale, then rotate about O, then translate.
    static glm::mat4 AffineTransformation(const glm::vec3& scaling, const glm::vec3& rotationOrigin,
                                          const glm::quat& rotation, const glm::vec3& translation);
    // p ↦ q·(r·(S∘(r⁻¹·(p − Sc))) + Sc − O) + O + T: scale about Sc along the axes turned by r,
    // then rotate about O, then translate.
    static glm::mat4 Transformation(const glm::vec3& scalingOrigin, const glm::quat& scalingOrientation,
                                    const glm::vec3& scaling, const glm::vec3& rotationOrigin,
                                    const glm::quat& rotation, const glm::vec3& translation);
};

}  // namespace game
