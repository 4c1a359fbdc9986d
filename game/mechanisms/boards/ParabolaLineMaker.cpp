/*
 * Start records how far the last endIndex + 1 points lie from the target, in world space, and sets
 * _started, without which Update does nothing. Once the target has moved far enough, Update puts
 * those points back at the same offsets and passes _points to CalcParabolaLine, which recomputes
 * the points between the curve's two ends and writes the whole line to the renderer. The overload
 * without arguments starts from the renderer's own points instead and stores the result in
 * _points, from which Update goes on.
 */
#include "game/mechanisms/boards/ParabolaLineMaker.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(ParabolaLineMaker, engine::Behaviour) {
    type.Field("depth", &ParabolaLineMaker::depth);
    type.Field("startIndex", &ParabolaLineMaker::startIndex);
    type.Field("endIndex", &ParabolaLineMaker::endIndex);
    type.Field("targetTransoform", &ParabolaLineMaker::targetTransoform);
    type.Field("dis", &ParabolaLineMaker::dis);
}

// The count tells whether the roots can be used: with 0 they are just 0 and 1. A linear equation
// reports 2 with the same root twice, because CalcParabolaLine needs a count of at least 2 and
// takes this path when both ends are at equal height.
ParabolaLineMaker::Roots ParabolaLineMaker::QuadraticEquation(double a, double b, double c) {
    if (a == 0.0 && b == 0.0) return {0, 0.0f, 1.0f};
    if (a == 0.0) return {2, static_cast<float>(-c / b), static_cast<float>(-c / b)};
    double d = b * b - 4.0 * a * c;
    if (d < 0.0) return {0, 0.0f, 1.0f};
    double s = std::sqrt(d);
    return {d > 0.0 ? 2 : 1, static_cast<float>((s - b) / a * 0.5), static_cast<float>((-b - s) / a * 0.5)};
}

std::optional<std::string> ParabolaLineMaker::CheckParamesValid() const {
    engine::LineRenderer* l = line.Get();
    if (!l) l = gameObject()->GetComponent<engine::LineRenderer>();
    if (!l) return std::string("缺少'LineRenderer'组件");
    int n = l->positionCount();
    if (n < 3) return std::string("至少需要预先设定三个顶点");
    if (startIndex < 0 || startIndex >= n) return std::string("'起始节点'范围无效");
    if (endIndex < 0 || endIndex >= n) return std::string("'结束节点'范围无效");
    if (startIndex + endIndex >= n) return std::string("'起始节点'+'结束节点'的和不能大于顶点数");
    return std::nullopt;
}

void ParabolaLineMaker::Start() {
    engine::Transform* target = targetTransoform.Get();
    if (!target) return;
    line = gameObject()->GetComponent<engine::LineRenderer>();
    // Every frame indexes the points by these values: a line they do not fit is refused here.
    if (std::optional<std::string> problem = CheckParamesValid()) {
        engine::Log::Error("ParabolaLineMaker", gameObject()->name() + ": " + *problem);
        SetEnabled(false);
        return;
    }
    engine::LineRenderer* l = line.Get();
    prePosition = target->position();
    _points = l->GetPositions();
    int n = static_cast<int>(_points.size());
    offset.clear();
    // The loop includes endIndex itself, so the curve's last point moves with the tail. offset[0]
    // belongs to the line's last point, and Update relies on this backward order.
    for (int a = 0; a <= endIndex; ++a) {
        glm::vec3 p = _points[static_cast<size_t>(n - 1 - a)];
        glm::vec3 world = l->useWorldSpace ? p : transform()->TransformPoint(p);
        offset.push_back(world - prePosition);
    }
    _started = true;
}

void ParabolaLineMaker::Update() {
    engine::Transform* target = targetTransoform.Get();
    engine::LineRenderer* l = line.Get();
    if (!_started || !target || !l) return;
    glm::vec3 p = target->position();
    glm::vec3 moved = p - prePosition;
    // prePosition changes only past this test, so small moves add up until they reach dis.
    if (glm::dot(moved, moved) < dis * dis) return;
    prePosition = p;
    int n = static_cast<int>(_points.size());
    for (size_t i = 0; i < offset.size(); ++i) {
        glm::vec3 world = p + offset[i];
        _points[static_cast<size_t>(n - 1) - i] =
            l->useWorldSpace ? world : transform()->InverseTransformPoint(world);
    }
    CalcParabolaLine(_points);
}

void ParabolaLineMaker::CalcParabolaLine() {
    if (!line) line = gameObject()->GetComponent<engine::LineRenderer>();
    if (!line || CheckParamesValid()) return;
    std::vector<glm::vec3> pts = line->GetPositions();
    CalcParabolaLine(pts);
    _points = pts;
}

void ParabolaLineMaker::CalcParabolaLine(std::vector<glm::vec3>& pts) {
    const int n = static_cast<int>(pts.size());
    const int s = startIndex, e = endIndex;
    const int d = n - s - e - 1;  // segments of the curve
    if (s < 0 || e < 0 || d < 1 || s + d >= n) return;
    glm::vec3 p0 = pts[static_cast<size_t>(s)];
    glm::vec3 v = pts[static_cast<size_t>(s + d)] - p0;
    double dy = v.y;
    // With y = b·m + a·m² and m running from 0 to 1, the lowest point u solves dy·u² - 2h·u + h =
    // 0. For depth 2 and dy 6, h is -2, u is 1/3, b is -12 and a is 18, which gives -2 at u and 6
    // at the end.
    double h = dy > 0.0 ? -static_cast<double>(depth) : dy - depth;  // the apex, relative to P0
    Roots roots = QuadraticEquation(dy, -2.0 * h, h);
    // These values give a straight line, which is kept when there are not two roots, as with depth
    // 0.
    double a = 0.0, b = dy;
    if (roots.count >= 2) {
        double u = (roots.r1 > 0.0f && roots.r1 < 1.0f) ? roots.r1 : roots.r2;
        if (u != 0.0) {
            b = 2.0 * h / u;
            a = dy - b;
        }
    }
    for (int k = 1; k < d; ++k) {
        double m = static_cast<double>(k) / d;
        pts[static_cast<size_t>(s + k)] =
            p0 + glm::vec3(static_cast<float>(m * v.x), static_cast<float>(b * m + a * m * m),
                           static_cast<float>(m * v.z));
    }
    if (engine::LineRenderer* l = line.Get()) l->SetPositions(pts);
}

}  // namespace game
