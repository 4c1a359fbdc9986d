// Sprite renderer registration and the sprite list.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/ActiveList.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ENGINE_REGISTER(SpriteRenderer, engine::Renderer) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("size", &SpriteRenderer::size);
    type.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    type.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

namespace {
ActiveList<SpriteRenderer>& Sprites() {
    static ActiveList<SpriteRenderer> list;
    return list;
}
}  // namespace

SpriteRenderer::SpriteRenderer() {
    castShadows = false;
    receiveShadows = false;
}

void SpriteRenderer::Awake() {
    // Only an empty first slot gets the default, so a material set before waking is kept.
    if (!materialList.GetSharedMaterial())
        materialList.SetSharedMaterial(RenderAssets::FindMaterial("Sprites-Default"));
}
void SpriteRenderer::OnEnable() {
    Sprites().Add(this);
}
void SpriteRenderer::OnDisable() {
    Sprites().Remove(this);
}
const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return Sprites().Items();
}

// An explicit size counts only when both sides are positive: (2, 0) still falls back to the
// picture. A 256 × 128 picture at 100 pixels per unit gives 2.56 × 1.28; with no picture the size
// is 1 × 1.
glm::vec2 SpriteRenderer::GetWorldSize() const {
    if (size.x > 0.0f && size.y > 0.0f) return size;
    if (!sprite) return glm::vec2(1.0f);
    // Zero or less would divide by zero or mirror the quad, so it reads as 100.
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return glm::vec2(sprite->GetWidth(), sprite->GetHeight()) / ppu;
}

}  // namespace engine

namespace engine {

// The first two columns of the scaled matrix are the quad's width and height as world vectors;
// half of each, made positive and summed, reaches its corners on every axis. A 2 × 1 sprite gives
// extents (1, 0.5, 0), and turned 90° about Z (0.5, 1, 0). The quad is flat, so the third column
// adds nothing, and flips would not change the box.
Bounds SpriteRenderer::bounds() {
    glm::vec2 s = GetWorldSize();
    glm::mat4 m = glm::scale(transform()->localToWorldMatrix(), glm::vec3(s, 1.0f));
    glm::mat3 a(m);
    Bounds b;
    b.center = glm::vec3(m[3]);
    b.extents = glm::abs(a[0]) * 0.5f + glm::abs(a[1]) * 0.5f;
    return b;
}

}  // namespace engine
