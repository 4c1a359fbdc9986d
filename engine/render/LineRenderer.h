// LineRenderer: a ribbon through a list of points, turned to face the camera, with widths and
// colours blended from start to end. Points are in world space, or in the object's space when
// useWorldSpace is off.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    LineRenderer();

    LineStripPtr points;  // the template field "positions"
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.0f};
    Color endColor{1.0f};
    bool useWorldSpace = true;
    bool loop = false;
    // Materials: the first one tints the line; none gives plain vertex colours. Lines cast no shadows.

    int positionCount() const { return points->GetPositionCount(); }
    void SetPositionCount(int count) { points->SetPositionCount(count); }
    glm::vec3 GetPosition(int index) const { return points->GetPosition(index); }
    void SetPosition(int index, const glm::vec3& p) { points->SetPosition(index, p); }
    void SetPositions(const std::vector<glm::vec3>& list) { points->SetPositions(list); }
    const std::vector<glm::vec3>& GetPositions() const { return points->GetPositions(); }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    Bounds bounds() override;
    static const std::vector<LineRenderer*>& All();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
