// The walk over each canvas in drawing order, shared by drawing and ray casting.
#include "engine/ui/UISystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentLookup.h"

namespace engine {

namespace {

int g_overlayId = 0;
int g_lastQuads = 0;

glm::mat4 LocalMatrix(const Transform* t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t->localPosition());
    m *= glm::mat4_cast(t->localRotation());
    return glm::scale(m, t->localScale());
}

bool IsNestedCanvas(const Canvas* c) {
    const Transform* p = c->transform()->parent();
    for (; p; p = p->parent())
        if (uilookup::Get<Canvas>(p->gameObject())) return true;
    return false;
}

void LayoutNode(Transform* t) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    if (auto* rt = uilookup::Get<RectTransform>(o)) {
        rt->Sync();
        // Controllers in their order: fitter, then group.
        LayoutController* list[4];
        int n = 0;
        for (auto& c : o->components())
            if (c->GetType().IsA(LayoutController::StaticType()) && c->isActiveAndEnabled() && n < 4)
                list[n++] = static_cast<LayoutController*>(c.get());
        // At most four: an insertion sort, stable like the order on the object.
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && list[j]->layoutOrder() < list[j - 1]->layoutOrder(); --j)
                std::swap(list[j], list[j - 1]);
        for (int i = 0; i < n; ++i) list[i]->ApplyLayout();
        if (n) rt->Sync();
    }
    for (Transform* c : t->children()) LayoutNode(c);
}

struct WalkState {
    glm::mat4 toScreen;  // node space to screen pixels (top-left origin)
    float canvasScale;
    float alpha;
    bool blocks;
    bool clip;
    glm::vec4 clipRect;
};

glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <typename Visit>
void Walk(Transform* t, WalkState s, bool isCanvasRoot, Visit& visit) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    if (!isCanvasRoot) s.toScreen = s.toScreen * LocalMatrix(t);
    for (auto& c : o->components()) {
        if (c->GetType().IsA(CanvasGroup::StaticType()) && c->isActiveAndEnabled()) {
            auto* g = static_cast<CanvasGroup*>(c.get());
            s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
            s.blocks = g->ignoreParentGroups ? g->blocksRaycasts : s.blocks && g->blocksRaycasts;
        }
    }
    auto* rt = uilookup::Get<RectTransform>(o);
    if (rt && uilookup::GetEnabled<RectMask2D>(o)) {
        UIRect r = rt->rect();
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 p :
             {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
            glm::vec2 q(s.toScreen * glm::vec4(p, 0.0f, 1.0f));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        glm::vec4 rect(lo, hi - lo);
        s.clipRect = s.clip ? Intersect(s.clipRect, rect) : rect;
        s.clip = true;
    }
    visit(o, rt, s);
    for (Transform* c : t->children()) Walk(c, s, false, visit);
}

// The canvases of one walk, in lists reused from frame to frame; a walk started inside another
// (a ray cast from a layout controller) takes the next list, so neither disturbs the other.
struct CanvasList {
    static std::deque<std::vector<Canvas*>>&
    Pool() {  // a deque: growing keeps the outer walks' lists in place
        static std::deque<std::vector<Canvas*>> pool;
        return pool;
    }
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
    std::vector<Canvas*>* list;
    CanvasList() {
        if (static_cast<int>(Pool().size()) <= Depth()) Pool().resize(Depth() + 1);
        list = &Pool()[Depth()++];
        Canvas::AllCanvases(*list);
    }
    ~CanvasList() { --Depth(); }
};

template <typename Visit>
void WalkAll(glm::vec2 screen, Visit& visit) {
    CanvasList canvases;
    for (Canvas* canvas : *canvases.list) {
        if (IsNestedCanvas(canvas) || !canvas->gameObject()->activeInHierarchy()) continue;
        float scale = Canvas::ScaleFor(screen, canvas->referenceResolution, canvas->matchWidthOrHeight);
        glm::vec2 size = screen / scale;
        RectTransform* crt = canvas->rectTransform();
        glm::vec2 pivot = crt ? crt->pivot : glm::vec2(0.5f);
        glm::vec2 min = -pivot * size;
        WalkState s;
        s.toScreen = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, screen.y, 0.0f)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(scale, -scale, 1.0f)) *
                     glm::translate(glm::mat4(1.0f), glm::vec3(-min, 0.0f));
        s.canvasScale = scale;
        s.alpha = 1.0f;
        s.blocks = true;
        s.clip = false;
        s.clipRect = glm::vec4(0.0f);
        Walk(canvas->transform(), s, true, visit);
    }
}

bool SameState(const OverlayQuad& a, const OverlayQuad& b) {
    return a.texture == b.texture && a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
}

bool Overlap(const OverlayQuad& a, const OverlayQuad& b) {
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

// Reorders quads so that neighbours share a texture and clip (one draw call) wherever that cannot
// change the picture: a quad's depth is one more than that of any earlier, overlapping quad of
// another state (the same as that of an overlapping quad of its own state), and quads are sorted
// by depth, then by state. Quads of one depth and different states never overlap, so their order
// does not matter; the state's first appearance keeps the order repeatable.
void Batch(std::vector<OverlayQuad>& quads, std::size_t begin) {
    constexpr float kCell = 64.0f;
    constexpr int kMaxCells = 64;  // per axis; quads beyond are clamped into the edge cells
    static std::vector<int> depth, stateOf, order;
    static std::vector<std::size_t> firstOfState;
    static std::vector<OverlayQuad> sorted;
    static std::vector<std::vector<int>> cells(kMaxCells * kMaxCells);
    static std::vector<int> usedCells, seen;
    std::size_t n = quads.size() - begin;
    if (n < 3) return;
    depth.assign(n, 0);
    stateOf.assign(n, 0);
    seen.assign(n, -1);
    firstOfState.clear();
    auto cellRange = [&](const OverlayQuad& q, int& x0, int& y0, int& x1, int& y1) {
        x0 = std::clamp(static_cast<int>(std::floor(q.position.x / kCell)), 0, kMaxCells - 1);
        y0 = std::clamp(static_cast<int>(std::floor(q.position.y / kCell)), 0, kMaxCells - 1);
        x1 = std::clamp(static_cast<int>(std::floor((q.position.x + q.size.x) / kCell)), 0, kMaxCells - 1);
        y1 = std::clamp(static_cast<int>(std::floor((q.position.y + q.size.y) / kCell)), 0, kMaxCells - 1);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const OverlayQuad& q = quads[begin + i];
        int state = -1;
        for (std::size_t k = 0; k < firstOfState.size() && state < 0; ++k)
            if (SameState(quads[begin + firstOfState[k]], q)) state = static_cast<int>(k);
        if (state < 0) {
            state = static_cast<int>(firstOfState.size());
            firstOfState.push_back(i);
        }
        stateOf[i] = state;
        // Earlier quads that may overlap: those registered in the cells this one covers.
        int x0, y0, x1, y1, d = 0;
        cellRange(q, x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                auto& cell = cells[cy * kMaxCells + cx];
                for (int j : cell) {
                    if (seen[j] == static_cast<int>(i)) continue;
                    seen[j] = static_cast<int>(i);
                    if (Overlap(quads[begin + j], q))
                        d = std::max(d, depth[j] + (stateOf[j] == state ? 0 : 1));
                }
                if (cell.empty()) usedCells.push_back(cy * kMaxCells + cx);
                cell.push_back(static_cast<int>(i));
            }
        depth[i] = d;
    }
    for (int c : usedCells) cells[c].clear();
    usedCells.clear();
    if (firstOfState.size() < 2) return;
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    // A total order (the index breaks ties), so std::sort is repeatable and needs no buffer.
    std::sort(order.begin(), order.end(), [](int a, int b) {
        if (depth[a] != depth[b]) return depth[a] < depth[b];
        return stateOf[a] != stateOf[b] ? stateOf[a] < stateOf[b] : a < b;
    });
    sorted.clear();
    for (int i : order) sorted.push_back(quads[begin + i]);
    std::copy(sorted.begin(), sorted.end(), quads.begin() + static_cast<std::ptrdiff_t>(begin));
}

}  // namespace

namespace UISystem {

void Install() {
    if (g_overlayId) return;
    Image::GrayscaleMaterial();
    g_overlayId = RenderSystem::Get().AddOverlayProvider(
        [](std::vector<OverlayQuad>& quads, int w, int h) { Draw(quads, w, h); });
}

void Uninstall() {
    if (!g_overlayId) return;
    RenderSystem::Get().RemoveOverlayProvider(g_overlayId);
    g_overlayId = 0;
}

bool installed() {
    return g_overlayId != 0;
}

void UpdateLayout() {
    CanvasList canvases;
    for (Canvas* canvas : *canvases.list)
        if (!IsNestedCanvas(canvas)) LayoutNode(canvas->transform());
}

void Draw(std::vector<OverlayQuad>& quads, int width, int height) {
    UpdateLayout();
    std::size_t before = quads.size();
    auto visit = [&](GameObject* o, RectTransform* rt, const WalkState& s) {
        if (!rt) return;
        UIDrawContext ctx;
        ctx.quads = &quads;
        ctx.localToScreen = s.toScreen;
        // Pixels per local unit: the area scale of the mapping (exact for uniform scales).
        ctx.pixelScale =
            std::sqrt(std::abs(s.toScreen[0][0] * s.toScreen[1][1] - s.toScreen[0][1] * s.toScreen[1][0]));
        ctx.canvasScale = s.canvasScale;
        ctx.alpha = s.alpha;
        ctx.clip = s.clip;
        ctx.clipRect = s.clipRect;
        if (ctx.alpha <= 0.0f) return;
        for (auto& c : o->components())
            if (c->GetType().IsA(Graphic::StaticType()) && c->isActiveAndEnabled())
                static_cast<Graphic*>(c.get())->Populate(ctx);
    };
    WalkAll(glm::vec2(width, height), visit);
    GlyphAtlas::Flush();
    Batch(quads, before);
    g_lastQuads = static_cast<int>(quads.size() - before);
}

void Raycast(glm::vec2 screenPoint, std::vector<UIRaycastHit>& out) {
    out.clear();
    glm::vec2 screen = Canvas::ScreenSize();
    glm::vec2 tl(screenPoint.x, screen.y - screenPoint.y);  // the walk works top-left down
    int depth = 0;
    auto visit = [&](GameObject* o, RectTransform* rt, const WalkState& s) {
        if (!rt) return;
        ++depth;
        if (!s.blocks) return;
        if (s.clip && (tl.x < s.clipRect.x || tl.y < s.clipRect.y || tl.x > s.clipRect.x + s.clipRect.z ||
                       tl.y > s.clipRect.y + s.clipRect.w))
            return;
        for (auto& c : o->components()) {
            if (!c->GetType().IsA(Graphic::StaticType())) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            glm::mat4 inv = glm::inverse(s.toScreen);
            glm::vec2 local(inv * glm::vec4(tl, 0.0f, 1.0f));
            if (rt->rect().Contains(local)) {
                out.push_back({g, o, depth});
                break;
            }
        }
    };
    UpdateLayout();
    WalkAll(screen, visit);
    std::reverse(out.begin(), out.end());
}

int lastQuadCount() {
    return g_lastQuads;
}

}  // namespace UISystem
}  // namespace engine
