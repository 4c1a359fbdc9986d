// Line renderer registration and the line list.
#include "engine/render/LineRenderer.h"

#include "engine/render/ActiveList.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(LineRenderer, engine::Behaviour) {
    type.Field("positions", &LineRenderer::points);
    type.Field("startWidth", &LineRenderer::startWidth);
    type.Field("endWidth", &LineRenderer::endWidth);
    type.Field("startColor", &LineRenderer::startColor);
    type.Field("endColor", &LineRenderer::endColor);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("loop", &LineRenderer::loop);
    type.Field("material", &LineRenderer::sharedMaterial);
}

namespace {
ActiveList<LineRenderer>& Lines() {
    static ActiveList<LineRenderer> list;
    return list;
}
}  // namespace

LineRenderer::LineRenderer() : points(std::make_shared<LineStrip>()) {}

void LineRenderer::OnEnable() { Lines().Add(this); }
void LineRenderer::OnDisable() { Lines().Remove(this); }
const std::vector<LineRenderer*>& LineRenderer::All() { return Lines().Items(); }

}  // namespace engine
