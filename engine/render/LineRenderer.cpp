// Line renderer registration and the line list.
#include "engine/render/LineRenderer.h"

#include "engine/render/ActiveList.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine {

// Ties a line component to its template fields, to the list of enabled lines and to a world-space
// box. The points live in a separate LineStrip that the constructor creates, so the accessors and
// bounds() can use it without a null check as long as nobody clears the pointer. Enabling and
// disabling add and remove the object in the list that All() returns.
ENGINE_REGISTER(LineRenderer, engine::Renderer) {
    type.Field("positions", &LineRenderer::points);
    type.Field("startWidth", &LineRenderer::startWidth);
    type.Field("endWidth", &LineRenderer::endWidth);
    type.Field("startColor", &LineRenderer::startColor);
    type.Field("endColor", &LineRenderer::endColor);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("loop", &LineRenderer::loop);
}

namespace {
ActiveList<LineRenderer>& Lines() {
    // Built on first use, so it exists by the time the first line is enabled.
    static ActiveList<LineRenderer> list;
    return list;
}
}  // namespace

LineRenderer::LineRenderer() : points(std::make_shared<LineStrip>()) {
    castShadows = false;
    receiveShadows = false;
}

Bounds LineRenderer::bounds() {
    Bounds b;
    const auto& p = points->GetPositions();
    if (p.empty()) {
        // With no points there is nothing to enclose; the box sits at the object with its default
        // extents.
        b.center = transform()->position();
        return b;
    }
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform()->localToWorldMatrix();
    // Starting from the first point rather than zero keeps the world origin out of the box.
    glm::vec3 lo(m * glm::vec4(p[0], 1.0f)), hi = lo;
    for (const auto& q : p) {
        glm::vec3 w(m * glm::vec4(q, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    b.center = (lo + hi) * 0.5f;
    // Pads every axis by half the larger width, because the ribbon can turn any way: widths 0.1
    // and 0.4 add 0.2 on each side.
    b.extents = (hi - lo) * 0.5f + glm::vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

void LineRenderer::OnEnable() {
    Lines().Add(this);
}
void LineRenderer::OnDisable() {
    Lines().Remove(this);
}
const std::vector<LineRenderer*>& LineRenderer::All() {
    return Lines().Items();
}

}  // namespace engine
