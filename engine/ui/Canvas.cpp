// Canvas scaling and the list of canvases to draw.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentLookup.h"

namespace engine {

ENGINE_REGISTER(Canvas, Behaviour) {
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {
// Raw pointers in the order enabled; OnDisable must take a canvas out before it dies.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
glm::vec2& Override() {
    static glm::vec2 size{0.0f};
    return size;
}
}  // namespace

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A factor of 1 keeps the logarithms defined and size() free of a division by zero.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving as equal and opposite. For a 1080 × 1920
    // reference and match 0.5, a 2160 × 960 screen gives 1 and -1, so the factor is 1; 2160 × 1920
    // gives 1 and 0, so about 1.41.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * match);
}

float Canvas::scaleFactor() const {
    return ScaleFor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    return ScreenSize() / scaleFactor();
}

glm::vec2 Canvas::ScreenSize() {
    // Both sides must be positive; a half-set override is ignored.
    if (Override().x > 0.0f && Override().y > 0.0f) return Override();
    RenderSystem& rs = RenderSystem::Get();
    return {static_cast<float>(rs.GetWidth()), static_cast<float>(rs.GetHeight())};
}

void Canvas::SetScreenSizeOverride(glm::vec2 size) {
    Override() = size;
}

RectTransform* Canvas::rectTransform() const {
    return uilookup::Get<RectTransform>(gameObject());
}

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    AllCanvases(out);
    return out;
}

void Canvas::AllCanvases(std::vector<Canvas*>& out) {
    // Sorting a copy leaves the enabling order intact for ties, and a changed sortingOrder counts
    // from the next call. The strict comparison below keeps equal canvases in that order.
    out.assign(Enabled().begin(), Enabled().end());
    // Insertion sort: stable, allocation-free, and the list is a handful long.
    for (std::size_t k = 1; k < out.size(); ++k)
        for (std::size_t m = k; m > 0 && out[m - 1]->sortingOrder > out[m]->sortingOrder; --m)
            std::swap(out[m - 1], out[m]);
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
