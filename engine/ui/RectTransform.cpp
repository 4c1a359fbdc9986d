// Rectangle arithmetic: size = parent size × (anchorMax − anchorMin) + sizeDelta; the pivot sits
// at the anchor reference point plus anchoredPosition.
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIComponentLookup.h"

namespace engine {

// The two _synced values are not registered. They start at values that match no real state, so the
// first Sync places the Transform from anchoredPosition.
ENGINE_REGISTER(RectTransform, Component) {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
}

// Looks one level up only: a plain Transform between two UI nodes gives null, and the lower node
// then acts as a root.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? uilookup::Get<RectTransform>(p->gameObject()) : nullptr;
}

UIRect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRect()) return p->rect();
    return UIRect{0.0f, 0.0f, 0.0f, 0.0f};
}

// Nothing is cached; each call climbs to the canvas or the topmost rectangle, so a resized parent
// shows at once. With a parent 400 wide, anchors 0.25 to 0.75 and sizeDelta 20, the width is 200 +
// 20 = 220, and pivot 0.5 puts x at -110.
UIRect RectTransform::rect() const {
    glm::vec2 size;
    if (Canvas* canvas = uilookup::Get<Canvas>(gameObject())) {
        size = canvas->size();
    } else if (RectTransform* p = parentRect()) {
        size = p->rect().size() * (anchorMax - anchorMin) + sizeDelta;
    } else {
        size = sizeDelta;
    }
    return UIRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Between split anchors the pivot picks the spot: anchors 0 and 1 with pivot 0.25 in a parent
// spanning -200 to 200 give -100.
glm::vec2 RectTransform::AnchorReferencePoint() const {
    UIRect pr = ParentRect();
    glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.min() + pr.size() * anchor;
}

void RectTransform::Sync() {
    if (uilookup::Get<Canvas>(gameObject())) {
        // A canvas stays where its object is; its rectangle follows the screen.
        _syncedVersion = transform()->localVersion();
        _syncedAnchored = anchoredPosition;
        return;
    }
    Transform* t = transform();
    glm::vec2 ref = AnchorReferencePoint();
    // The Transform wins only if anchoredPosition is untouched since the last sync. When both
    // changed, anchoredPosition wins.
    if (anchoredPosition == _syncedAnchored && t->localVersion() != _syncedVersion) {
        // Someone moved the Transform: that placement wins.
        anchoredPosition = glm::vec2(t->localPosition()) - ref;
    } else {
        glm::vec3 p = t->localPosition();
        glm::vec2 want = ref + anchoredPosition;
        if (p.x != want.x || p.y != want.y) t->SetLocalPosition({want.x, want.y, p.z});
    }
    _syncedAnchored = anchoredPosition;
    // Taken after the write above, or the next Sync would mistake its own move for someone else's.
    _syncedVersion = t->localVersion();
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    anchoredPosition = p;
    // Makes the comparison in Sync fail, so the new value beats a Transform move still waiting to
    // be picked up.
    _syncedAnchored = {1e30f, 1e30f};
    Sync();
}

// Solves rect()'s formula for sizeDelta: for 300 in a parent of 400 with anchors half apart, it
// stores 300 - 200 = 100.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parent = ParentRect().size()[axis];
    sizeDelta[axis] = size - parent * (anchorMax[axis] - anchorMin[axis]);
}

namespace {
glm::mat4 LocalMatrix(const Transform* t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t->localPosition());
    m *= glm::mat4_cast(t->localRotation());
    return glm::scale(m, t->localScale());
}
}  // namespace

// Stops before the canvas's own Transform is multiplied in. It reads the Transforms, so a changed
// anchoredPosition shows only after Sync.
glm::mat4 RectTransform::CanvasMatrix() const {
    glm::mat4 m(1.0f);
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (uilookup::Get<Canvas>(t->gameObject())) break;
        m = LocalMatrix(t) * m;
    }
    return m;
}

void RectTransform::GetCanvasCorners(glm::vec2 corners[4]) const {
    UIRect r = rect();
    glm::mat4 m = CanvasMatrix();
    glm::vec2 local[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
}

// Shifts the canvas's bottom-left to zero, then scales: with that corner at (-400, -300) and scale
// 2, canvas point (0, 0) becomes (800, 600). Without a canvas the corners stay in canvas units.
void RectTransform::GetScreenCorners(glm::vec2 corners[4]) const {
    GetCanvasCorners(corners);
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!canvas) return;
    float scale = canvas->scaleFactor();
    UIRect cr = canvas->rectTransform() ? canvas->rectTransform()->rect() : UIRect{};
    for (int i = 0; i < 4; ++i) corners[i] = (corners[i] - cr.min()) * scale;
}

}  // namespace engine
