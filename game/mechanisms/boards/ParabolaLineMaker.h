// ParabolaLineMaker: keeps the middle of a line in the shape of a sagging parabola between two
// fixed stretches, the tail of which follows a target node (a rope or cable between a fixed point
// and a moving one). Indices that do not fit the line disable the component when it starts, with
// the reason in the log, so that no frame reads outside the points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace game {

class ParabolaLineMaker : public engine::Behaviour {
    ENGINE_COMPONENT(ParabolaLineMaker)
public:
    float depth = 2.0f;  // how far the lowest point lies below the lower end
    int startIndex = 1;  // the curve's first point; the points before it stay as drawn
    int endIndex = 1;    // points after the curve's last point
    engine::Ref<engine::Transform> targetTransoform;  // the node the tail follows
    float dis = 0.05f;  // how far the target moves before the line is recomputed

    struct Roots {
        int count;
        float r1, r2;
    };
    // Solves a·x² + b·x + c = 0.
    static Roots QuadraticEquation(double a, double b, double c);

    void Start() override;
    void Update() override;
    // Recomputes from the line's current points, after the checks (for tooling).
    void CalcParabolaLine();
    void CalcParabolaLine(std::vector<glm::vec3>& points);
    // The first problem with the indices or the line, or none.
    std::optional<std::string> CheckParamesValid() const;

    const std::vector<glm::vec3>& points() const { return _points; }

private:
    engine::Ref<engine::LineRenderer> line;
    glm::vec3 prePosition{0.0f};
    std::vector<glm::vec3> offset;
    std::vector<glm::vec3> _points;
    bool _started = false;
};

}  // namespace game
