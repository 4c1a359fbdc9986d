/*
 * Turns a list of points into vertices that carry the length of the segment after them, then finds
 * a position by distance along them. Both builders end in InitializeFromPoints, which fills
 * _positions and _length together, and GetPosition relies on the two agreeing. Without a
 * successful build it returns the origin.
 */
#include "game/mechanisms/boards/LineSegmentSet.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"

namespace game {

bool LineSegmentSet::InitializeFromLineRender(const engine::LineRenderer& line) {
    int n = line.positionCount();
    if (n < 2) return false;
    std::vector<glm::vec3> world;
    world.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        glm::vec3 p = line.GetPosition(i);
        world.push_back(line.useWorldSpace ? p : line.transform()->TransformPoint(p));
    }
    return InitializeFromPoints(world, line.loop);
}

bool LineSegmentSet::InitializeFromPoints(const std::vector<glm::vec3>& worldPoints, bool closed) {
    if (worldPoints.size() < 2) return false;
    _loop = closed;
    _length = 0.0f;
    _positions.clear();
    // Repeated points are dropped here so that no segment has a zero length.
    std::vector<glm::vec3> points;
    // Compared with the last point kept, not the last one read, so a run of tiny steps still adds
    // a point once it has gone far enough.
    for (const glm::vec3& p : worldPoints)
        if (points.empty() || glm::distance(points.back(), p) > kSamePoint) points.push_back(p);
    // A closed line drawn back to its start loses that last point, as the closing segment below
    // adds it again.
    if (closed && points.size() > 1 && glm::distance(points.back(), points.front()) <= kSamePoint)
        points.pop_back();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        float w = glm::distance(points[i], points[i + 1]);
        _positions.emplace_back(points[i], w);
        _length += w;
    }
    if (closed && points.size() > 1) {
        float w = glm::distance(points.back(), points.front());
        _positions.emplace_back(points.back(), w);
        _length += w;
        _positions.emplace_back(points.front(), 0.0f);
    } else {
        _positions.emplace_back(points.back(), 0.0f);
    }
    return true;
}

// With segments of 3 and 1, t = 0.875 gives s = 3.5; the first segment is passed, and the 0.5 left
// lies half way along the second.
glm::vec3 LineSegmentSet::GetPosition(float t) const {
    if (_positions.empty()) return glm::vec3(0.0f);
    float s = std::clamp(t, 0.0f, 1.0f) * _length;
    for (size_t i = 0; i + 1 < _positions.size(); ++i) {
        float w = _positions[i].w;
        if (w <= kSamePoint) continue;  // never built so, but never divided by either
        if (s > w) {
            s -= w;
            continue;
        }
        glm::vec3 a(_positions[i]), b(_positions[i + 1]);
        return a + (b - a) * (s / w);
    }
    // Reached when all points fell into one, or when rounding leaves s a little past the last
    // segment.
    return glm::vec3(_positions.back());
}

}  // namespace game
