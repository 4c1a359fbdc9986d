// Line points with change tracking.
#include "engine/render/LineStrip.h"

namespace engine {

// Stores a line's points and loop flag, and calls MarkChanged only when a setter really alters
// them. Writing the same values again therefore costs no new upload.
LineStrip::LineStrip() : RenderResource(RenderResourceKind::LineStrip) {}
LineStrip::~LineStrip() = default;

void LineStrip::SetPositionCount(int count) {
    // A negative count is taken as 0 and empties the strip.
    count = count < 0 ? 0 : count;
    if (count == GetPositionCount()) return;
    _positions.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
    MarkChanged();
}

glm::vec3 LineStrip::GetPosition(int index) const {
    return index >= 0 && index < GetPositionCount() ? _positions[index] : glm::vec3(0.0f);
}

void LineStrip::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= GetPositionCount()) return;
    if (_positions[index] == position) return;
    _positions[index] = position;
    MarkChanged();
}

void LineStrip::SetPositions(const std::vector<glm::vec3>& positions) {
    // Compares every point, which is cheaper than marking an unchanged strip for upload.
    if (positions == _positions) return;
    _positions = positions;
    MarkChanged();
}

void LineStrip::SetLoop(bool loop) {
    if (loop == _loop) return;
    _loop = loop;
    MarkChanged();
}

}  // namespace engine
