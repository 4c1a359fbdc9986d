// Graphic base, canvas groups and rectangle masks.
#include "engine/ui/Graphic.h"

#include <cmath>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentLookup.h"

namespace engine {

// Turns local rectangles into quads in screen pixels and combines the canvas groups above an
// object into one alpha or flag. EmitQuad maps a rectangle through ctx.localToScreen and hands its
// bounding box to EmitScreenQuad, which fades it, rejects what cannot show and appends the rest to
// ctx.quads. The group queries share ForGroups, which climbs the transform parents on each call
// and caches nothing.
ENGINE_REGISTER(Graphic, Behaviour) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

ENGINE_REGISTER(CanvasGroup, Behaviour) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

ENGINE_REGISTER(RectMask2D, Behaviour) {}

// Id 0 is the whole colour and id 1 the alpha alone; -1 means the name is unknown. The float
// accessors in the header ignore the id and touch color.a either way.
int Graphic::FindAnimatedProperty(std::string_view name) const {
    if (name == "_Color" || name == "color") return 0;
    if (name == "_Alpha" || name == "alpha") return 1;
    return -1;
}

int CanvasGroup::FindAnimatedProperty(std::string_view name) const {
    return name == "alpha" || name == "_Alpha" ? 0 : -1;
}

RectTransform* Graphic::rectTransform() const {
    return uilookup::Get<RectTransform>(gameObject());
}

void Graphic::EmitQuad(const UIDrawContext& ctx, glm::vec2 a, glm::vec2 b, glm::vec2 uvMin, glm::vec2 uvMax,
                       const Texture2D* texture, const Color& c) const {
    // The corners on the screen, in the order top-left, top-right, bottom-right, bottom-left of
    // the picture. Local y may point up while screen y points down (a mirrored map): then the
    // picture's top is the local b.y edge.
    const glm::mat4& m = ctx.localToScreen;
    // The sign of the 2×2 determinant tells whether the map flips. Scale (1, -1) gives 1 × -1 =
    // -1, so local b.y becomes the top edge.
    bool mirrored = m[0][0] * m[1][1] - m[1][0] * m[0][1] < 0.0f;
    glm::vec2 local[4];
    if (mirrored) {
        local[0] = {a.x, b.y}, local[1] = {b.x, b.y}, local[2] = {b.x, a.y}, local[3] = {a.x, a.y};
    } else {
        local[0] = {a.x, a.y}, local[1] = {b.x, a.y}, local[2] = {b.x, b.y}, local[3] = {a.x, b.y};
    }
    glm::vec2 screen[4];
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        screen[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
        lo = glm::min(lo, screen[i]);
        hi = glm::max(hi, screen[i]);
    }
    // EmitScreenQuad may drop the quad. Without this count, back() could be an earlier graphic's
    // quad, which would then get these corners.
    std::size_t before = ctx.quads->size();
    EmitScreenQuad(ctx, lo, hi - lo, uvMin, uvMax, texture, c);
    // A turned node keeps its shape: the quad carries its corners (the box is for batching).
    bool turned = std::abs(m[1][0]) > 1e-4f * std::abs(m[0][0]) + 1e-6f ||
                  std::abs(m[0][1]) > 1e-4f * std::abs(m[1][1]) + 1e-6f;
    if (turned && ctx.quads->size() > before) {
        OverlayQuad& q = ctx.quads->back();
        q.rotated = true;
        for (int i = 0; i < 4; ++i) q.corners[i] = screen[i];
    }
}

void Graphic::EmitScreenQuad(const UIDrawContext& ctx, glm::vec2 lo, glm::vec2 size, glm::vec2 uvMin,
                             glm::vec2 uvMax, const Texture2D* texture, const Color& c) const {
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    glm::vec2 hi = lo + size;
    OverlayQuad quad;
    quad.position = lo;
    quad.size = size;
    quad.uvMin = uvMin;
    quad.uvMax = uvMax;
    quad.texture = texture;
    quad.color = c;
    quad.color.a *= ctx.alpha;
    if (quad.color.a <= 0.0f) return;
    quad.clip = ctx.clip;
    quad.clipRect = ctx.clipRect;
    // Touching edges count as outside. A quad partly inside goes in whole and carries clipRect
    // with it, as nothing is cut here.
    if (ctx.clip) {
        // Entirely outside the clip: nothing to draw.
        if (hi.x <= ctx.clipRect.x || lo.x >= ctx.clipRect.x + ctx.clipRect.z || hi.y <= ctx.clipRect.y ||
            lo.y >= ctx.clipRect.y + ctx.clipRect.w)
            return;
    }
    ctx.quads->push_back(quad);
}

namespace {
template <typename F>
void ForGroups(const GameObject* object, F f) {
    // Starts at the object itself, so its own group counts. Disabled groups are skipped, and their
    // ignoreParentGroups with them.
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            if (&c->GetType() != &CanvasGroup::StaticType()) continue;  // final: no subclass to miss
            if (auto* g = static_cast<CanvasGroup*>(c.get()); g->isActiveAndEnabled()) {
                f(*g);
                // Stops the climb only after this object's components are done, so the ignoring
                // group itself still counts. A child at 0.5 below a parent at 0.2 gives 0.1, or
                // 0.5 if the child ignores its parents.
                stop = stop || g->ignoreParentGroups;
            }
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject* object) {
    float a = 1.0f;
    ForGroups(object, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

// One group that says no is enough; with no group at all the answer is true.
bool CanvasGroup::InteractableFor(const GameObject* object) {
    bool ok = true;
    ForGroups(object, [&](CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* object) {
    bool ok = true;
    ForGroups(object, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
