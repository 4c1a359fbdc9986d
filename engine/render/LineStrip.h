// The points of a line renderer. The back end turns them into a camera-facing ribbon on the GPU,
// so the uploaded data depends only on the points and is sent again only after they change.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/render/RenderResource.h"

namespace engine {

class LineStrip : public RenderResource {
public:
    LineStrip();
    ~LineStrip();

    int GetPositionCount() const { return static_cast<int>(_positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    // Out-of-range reads give the origin; out-of-range writes are ignored.
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, glm::vec3 position);
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& GetPositions() const { return _positions; }

    bool GetLoop() const { return _loop; }
    void SetLoop(bool loop);

private:
    std::vector<glm::vec3> _positions;
    bool _loop = false;
};

using LineStripPtr = std::shared_ptr<LineStrip>;

}  // namespace engine
