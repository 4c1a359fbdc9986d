// LineSegmentSet: a polyline taken from a line renderer in world space, walked by a parameter
// proportional to the distance travelled (0 = first point, 1 = last, or back to the first on a
// closed line). Repeated points make no segment: a path drawn with a doubled point, or with all
// its points in one place, is walked without dividing by a zero length.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class LineRenderer;
}

namespace game {

class LineSegmentSet {
public:
    // Points closer than this count as one.
    static constexpr float kSamePoint = 1e-5f;

    // False, building nothing, when the line has fewer than 2 points.
    bool InitializeFromLineRender(const engine::LineRenderer& line);
    // The same from points already in world space.
    bool InitializeFromPoints(const std::vector<glm::vec3>& worldPoints, bool closed);
    glm::vec3 GetPosition(float t) const;

    bool loop() const { return _loop; }
    float length() const { return _length; }
    // x, y, z: a vertex; w: the length of the segment from it to the next (0 for the last entry).
    const std::vector<glm::vec4>& positions() const { return _positions; }

private:
    bool _loop = false;
    float _length = 0.0f;
    std::vector<glm::vec4> _positions;
};

}  // namespace game
