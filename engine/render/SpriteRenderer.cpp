// Sprite renderer registration and the sprite list.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/ActiveList.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(SpriteRenderer, engine::Behaviour) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("size", &SpriteRenderer::size);
    type.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    type.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    type.Field("materials", &SpriteRenderer::materialList);
}

namespace {
ActiveList<SpriteRenderer>& Sprites() {
    static ActiveList<SpriteRenderer> list;
    return list;
}
}  // namespace

void SpriteRenderer::Awake() {
    if (!materialList.GetSharedMaterial()) materialList.SetSharedMaterial(RenderAssets::FindMaterial("Sprites-Default"));
}
void SpriteRenderer::OnEnable() { Sprites().Add(this); }
void SpriteRenderer::OnDisable() { Sprites().Remove(this); }
const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return Sprites().Items(); }

glm::vec2 SpriteRenderer::GetWorldSize() const {
    if (size.x > 0.0f && size.y > 0.0f) return size;
    if (!sprite) return glm::vec2(1.0f);
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return glm::vec2(sprite->GetWidth(), sprite->GetHeight()) / ppu;
}

}  // namespace engine
