// Image: a sprite (or a plain colour) in its rectangle, tinted by its colour. Simple, sliced
// (field "imageType" in templates; nine parts, the sprite's border unstretched) or filled (horizontally or
// vertically, from `fillOrigin`, by `fillAmount`). A material whose "_Grayscale" is 1 (the UI's
// "UI/Grayscale") draws the sprite in grey.
#pragma once

#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    MaterialPtr material;  // null: the default look

    // The material named "UI/Grayscale" (made on first use and registered under that name).
    static MaterialPtr GrayscaleMaterial();
    bool drawsGrey() const;

    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    // The rectangle's size becomes the sprite's size in pixels.
    void SetNativeSize();
    void SetFillAmount(float f);

    void Populate(const UIDrawContext& context) override;
    float preferredWidth() const override { return sprite ? sprite->rect.z : 0.0f; }
    float preferredHeight() const override { return sprite ? sprite->rect.w : 0.0f; }
};

}  // namespace engine
