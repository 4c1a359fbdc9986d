// Image quads: simple, filled and sliced.
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFieldTraits.h"

namespace engine {

// Turns a sprite and its rectangle into textured quads. Populate starts from the full rectangle
// and the sprite's uv range, optionally shrinks the rectangle to the sprite's proportions, then
// emits one cropped quad for a fill, up to nine for a sliced border, or a single plain one. Grey
// drawing swaps the texture before this, so the geometry is the same in both looks.
ENGINE_ENUM(ImageType, {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
ENGINE_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}});

ENGINE_REGISTER(Image, Graphic) {
    type.Field("sprite", &Image::sprite);
    type.Field("imageType", &Image::type);  // "type" names the component in templates
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("fillOrigin", &Image::fillOrigin);
    type.Field("fillAmount", &Image::fillAmount);
    type.Field("preserveAspect", &Image::preserveAspect);
    type.Field("material", &Image::material);
}

// Looks the material up before making it, and registers a new one so that later calls share it.
// Its value of 1 passes the 0.5 threshold in drawsGrey.
MaterialPtr Image::GrayscaleMaterial() {
    if (MaterialPtr m = RenderAssets::FindMaterial("UI/Grayscale")) return m;
    auto m = Material::Create(ShaderKind::Unlit, "UI/Grayscale");
    m->SetFloat("_Grayscale", 1.0f);
    RenderAssets::AddMaterial("UI/Grayscale", m);
    return m;
}

bool Image::drawsGrey() const {
    return material && material->GetFloat("_Grayscale") >= 0.5f;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Both anchors must meet in one point for sizeDelta to be the rectangle's full size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->size();
}

void Image::SetFillAmount(float f) {
    fillAmount = std::clamp(f, 0.0f, 1.0f);
}

void Image::Populate(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UIRect r = rt->rect();
    glm::vec2 a = r.min(), b = r.max();
    const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
    if (tex && drawsGrey()) tex = Sprites::Greyscale(tex);
    glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0.0f),
              uv1 = sprite ? sprite->uvMax() : glm::vec2(1.0f);
    Color c = drawColor();

    // Fits the sprite inside the rectangle, centred. A square sprite in a 200 × 100 rectangle has
    // sa 1 and ra 2, so the height stays and the width becomes 100. Sliced images are left out
    // because they fill the rectangle by stretching their middle.
    if (preserveAspect && sprite && type != ImageType::Sliced) {
        float sa = sprite->rect.z / std::max(sprite->rect.w, 1.0f), ra = r.width / std::max(r.height, 1e-6f);
        glm::vec2 center = r.center();
        glm::vec2 size = r.size();
        if (sa > ra)
            size.y = size.x / sa;
        else
            size.x = size.y * sa;
        a = center - size * 0.5f;
        b = center + size * 0.5f;
    }

    if (type == ImageType::Filled) {
        // Clamped again because fillAmount is a public, registered field that can be set without
        // SetFillAmount.
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Position and uv are cut by the same fraction, so the picture is cropped, not
            // squeezed. At 0.25 from the right, a rectangle from 0 to 200 keeps 150 to 200 and the
            // last quarter of the u range.
            float w = (b.x - a.x) * f, uw = (uv1.x - uv0.x) * f;
            if (fillOrigin == 1) {
                a.x = b.x - w;
                uv0.x = uv1.x - uw;
            } else {
                b.x = a.x + w;
                uv1.x = uv0.x + uw;
            }
        } else {
            // Texture v grows downward while local y grows upward.
            float h = (b.y - a.y) * f, vh = (uv1.y - uv0.y) * f;
            if (fillOrigin == 1) {
                a.y = b.y - h;
                uv1.y = uv0.y + vh;
            } else {
                b.y = a.y + h;
                uv0.y = uv1.y - vh;
            }
        }
        EmitQuad(ctx, a, b, uv0, uv1, tex, c);
        return;
    }

    if (type == ImageType::Sliced && sprite && sprite->border != glm::vec4(0.0f)) {
        // Borders in local units (a sprite pixel is a canvas unit), shrunk when the rectangle is small.
        float l = sprite->border.x, bo = sprite->border.y, rr = sprite->border.z, t = sprite->border.w;
        // Borders of 20 + 20 in a width of 30 scale by 0.75 to 15 each, so the corners meet
        // instead of overlapping. The uv cuts below are not scaled, so a shrunk corner still shows
        // its whole border.
        float sx = std::min(1.0f, (b.x - a.x) / std::max(l + rr, 1e-6f));
        float sy = std::min(1.0f, (b.y - a.y) / std::max(bo + t, 1e-6f));
        float xs[4] = {a.x, a.x + l * sx, b.x - rr * sx, b.x};
        float ys[4] = {a.y, a.y + bo * sy, b.y - t * sy, b.y};
        float tw = float(sprite->texture->GetWidth()), th = float(sprite->texture->GetHeight());
        float us[4] = {uv0.x, uv0.x + l / tw, uv1.x - rr / tw, uv1.x};
        float vs[4] = {uv1.y, uv1.y - bo / th, uv0.y + t / th, uv0.y};  // bottom to top
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Skips parts with no area, such as the middle column when the borders use up the
                // width, or a side whose border is 0.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                EmitQuad(ctx, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]},
                         tex, c);
            }
        return;
    }
    EmitQuad(ctx, a, b, uv0, uv1, tex, c);
}

}  // namespace engine
