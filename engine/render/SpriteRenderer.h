// SpriteRenderer: a tinted picture on a quad in the world, facing its object's −Z (toward a camera
// in front of it), sized by the picture (pixelsPerUnit) unless a size is given.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    TexturePtr sprite;
    Color color{1.0f};
    bool flipX = false;
    bool flipY = false;
    glm::vec2 size{0.0f};  // world units; zero: the picture's pixels / pixelsPerUnit
    float pixelsPerUnit = 100.0f;
    int sortingOrder = 0;
    // Materials: the default sprite material when none is given. Sprites cast and receive no shadows.

    SpriteRenderer();
    glm::vec2 GetWorldSize() const;
    Bounds bounds() override;
    static const std::vector<SpriteRenderer*>& All();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
