// Vertical stacking and content fitting.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentLookup.h"

namespace engine {

ENGINE_RECORD(RectOffset) {
    type.Field("left", &RectOffset::left);
    type.Field("right", &RectOffset::right);
    type.Field("top", &RectOffset::top);
    type.Field("bottom", &RectOffset::bottom);
}
// Each name is paired with the number the enum gives it in the header, so both lists have to
// change together.
ENGINE_ENUM(FitMode, {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});

ENGINE_REGISTER(LayoutController, Behaviour) {}
ENGINE_REGISTER(VerticalLayoutGroup, LayoutController) {
    type.Field("padding", &VerticalLayoutGroup::padding);
    type.Field("spacing", &VerticalLayoutGroup::spacing);
    type.Field("childAlignment", &VerticalLayoutGroup::childAlignment);
    type.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
    type.Field("childControlHeight", &VerticalLayoutGroup::childControlHeight);
    type.Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
    type.Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
}
ENGINE_REGISTER(ContentSizeFitter, LayoutController) {
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    type.Field("verticalFit", &ContentSizeFitter::verticalFit);
}
ENGINE_REGISTER(LayoutElement, Behaviour) {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    type.Field("minWidth", &LayoutElement::minWidth);
    type.Field("minHeight", &LayoutElement::minHeight);
    type.Field("preferredWidth", &LayoutElement::preferredWidth);
    type.Field("preferredHeight", &LayoutElement::preferredHeight);
}

namespace {
// Gives null for a disabled or inactive element as well as a missing one, so switching a
// LayoutElement off returns the node to the sizes its graphics and groups report.
LayoutElement* ElementOf(const GameObject* o) {
    auto* e = uilookup::Get<LayoutElement>(o);
    return e && e->isActiveAndEnabled() ? e : nullptr;
}
bool Ignored(const GameObject* o) {
    LayoutElement* e = ElementOf(o);
    return e && e->ignoreLayout;
}
// The children a group arranges: active, with a rectangle, not ignoring layout.
template <typename F>
void ForLayoutChildren(const Transform* t, F f) {
    // ApplyLayout and preferredSize both walk the children through here, so the size a group
    // reports and the stack it builds count the same nodes in the same order.
    for (Transform* c : t->children()) {
        GameObject* o = c->gameObject();
        if (!o->activeInHierarchy()) continue;
        auto* rt = uilookup::Get<RectTransform>(o);
        if (!rt || Ignored(o)) continue;
        f(rt);
    }
}
}  // namespace

namespace LayoutUtility {
// A preferred size of 0 or more on the element wins over whatever the graphics report, but never
// drops below the minimum: preferredHeight 30 with minHeight 40 gives 40. A negative value, the
// default, means unset and falls through to the components.
float GetPreferredSize(const RectTransform* rect, int axis) {
    const GameObject* o = rect->gameObject();
    if (LayoutElement* e = ElementOf(o)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0.0f) return std::max(v, GetMinSize(rect, axis));
    }
    // Starts at -1, the same "no opinion" value controllers return, and the closing max lifts it
    // to 0 when nothing answers. A nested VerticalLayoutGroup answers by measuring its own
    // children through this function, so one call can descend the whole subtree.
    float best = -1.0f;
    for (auto& c : o->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->GetType().IsA(Graphic::StaticType())) {
            auto* g = static_cast<Graphic*>(c.get());
            best = std::max(best, axis == 0 ? g->preferredWidth() : g->preferredHeight());
        } else if (c->GetType().IsA(LayoutController::StaticType())) {
            best = std::max(best, static_cast<LayoutController*>(c.get())->preferredSize(axis));
        }
    }
    return std::max({best, GetMinSize(rect, axis), 0.0f});
}
// An unset minimum is -1 in the element and comes out as 0, so callers can use the result in a max
// without checking it.
float GetMinSize(const RectTransform* rect, int axis) {
    if (LayoutElement* e = ElementOf(rect->gameObject()))
        return std::max(0.0f, axis == 0 ? e->minWidth : e->minHeight);
    return 0.0f;
}
}  // namespace LayoutUtility

// Along y the children add up, along x the widest one decides. Children 20, 30 and 40 tall with
// spacing 5 and 10 of padding at top and bottom ask for 90 + 10 + 20 = 120.
float VerticalLayoutGroup::preferredSize(int axis) const {
    float total = 0.0f;
    int count = 0;
    ForLayoutChildren(transform(), [&](RectTransform* rt) {
        // A child whose size the group does not control counts with its present rectangle, since
        // ApplyLayout will leave that size alone.
        float s = (axis == 1 ? childControlHeight : childControlWidth)
                      ? LayoutUtility::GetPreferredSize(rt, axis)
                      : rt->rect().size()[axis];
        if (axis == 1)
            total += s;
        else
            total = std::max(total, s);
        ++count;
    });
    // The clamp keeps an empty group from subtracting one spacing; it asks for its padding only.
    if (axis == 1) return total + spacing * std::max(0, count - 1) + padding.top + padding.bottom;
    return total + padding.left + padding.right;
}

// Works in two passes over the children: the first settles widths and collects heights, the second
// places each child once the stack's total is known. The group's own rectangle is read once at the
// start, so a fitter on the same node has to have run before.
void VerticalLayoutGroup::ApplyLayout() {
    auto* self = uilookup::Get<RectTransform>(gameObject());
    if (!self) return;
    UIRect r = self->rect();
    float innerWidth = r.width - padding.left - padding.right;
    float innerHeight = r.height - padding.top - padding.bottom;
    // Heights first, as the stack's total decides where a centred or bottom-aligned stack starts.
    auto& items = _items;
    items.clear();
    float total = 0.0f;
    ForLayoutChildren(transform(), [&](RectTransform* rt) {
        if (childControlWidth) {
            // Width first: a text's preferred height depends on it.
            rt->anchorMin.x = rt->anchorMax.x = 0.0f;
            rt->sizeDelta.x = childForceExpandWidth
                                  ? innerWidth
                                  : std::min(innerWidth, LayoutUtility::GetPreferredSize(rt, 0));
        }
        float h = childControlHeight ? LayoutUtility::GetPreferredSize(rt, 1) : rt->rect().height;
        items.emplace_back(rt, h);
        total += h;
    });
    // Besides saving work, this protects the next line: size() is unsigned, so size() - 1 would
    // wrap to a huge number for an empty list.
    if (items.empty()) return;
    total += spacing * (items.size() - 1);
    // Spare height is shared out equally, not in proportion. With 200 inside, children of 40 and
    // 60 and spacing 10, the total is 110, so each gains 45 and they become 85 and 105. This needs
    // childControlHeight, because only then is the new height written to the child.
    if (childControlHeight && childForceExpandHeight && total < innerHeight) {
        float extra = (innerHeight - total) / items.size();
        for (auto& it : items) it.second += extra;
        total = innerHeight;
    }
    // The anchor's value counts row by row with three columns to a row: 5 gives row 1 and column
    // 2, which is centred vertically and aligned right.
    int row = static_cast<int>(childAlignment) / 3, column = static_cast<int>(childAlignment) % 3;
    // A stack taller than the inner height makes the difference negative, so a centred or
    // bottom-aligned one starts above the padding: 120 in 100, centred, starts 10 higher.
    float y = padding.top + (row == 0 ? 0.0f : row == 1 ? (innerHeight - total) * 0.5f : innerHeight - total);
    for (auto& [rt, h] : items) {
        // Anchored at the parent's top-left, as the group positions children from there.
        rt->anchorMin.y = rt->anchorMax.y = 1.0f;
        if (!childControlWidth) rt->anchorMin.x = rt->anchorMax.x = 0.0f;
        if (childControlHeight) rt->sizeDelta.y = h;
        // Read only after the anchors and sizeDelta are final, since rect() computes the width
        // from them.
        UIRect cr = rt->rect();
        float x = padding.left + (column == 0   ? 0.0f
                                  : column == 1 ? (innerWidth - cr.width) * 0.5f
                                                : innerWidth - cr.width);
        // Here y counts downward from the parent's top while the UI's y axis points up, hence the
        // minus sign. The pivot is what gets placed: a child 40 tall at y 10 with pivot 0.5 lands
        // at -(10 + 20) = -30.
        glm::vec2 pos(x + cr.width * rt->pivot.x, -(y + h * (1.0f - rt->pivot.y)));
        // The parent's rectangle may not start at its pivot: offsets count from its top-left.
        if (rt->anchoredPosition != pos) rt->SetAnchoredPosition(pos);
        y += h + spacing;
    }
}

// The x axis goes first so that a text's preferred height is asked for at its new width. The
// fitter is itself among the components GetPreferredSize visits, but it keeps the base class's -1
// and so doesn't influence its own result.
void ContentSizeFitter::ApplyLayout() {
    auto* self = uilookup::Get<RectTransform>(gameObject());
    if (!self) return;
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(self, axis)
                                              : LayoutUtility::GetPreferredSize(self, axis);
        // Goes through the anchors, so the final size is right even on a node that stretches with
        // its parent.
        self->SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace engine
