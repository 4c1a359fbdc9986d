// Automatic layout: a vertical layout group stacks its active children top to bottom; a content
// size fitter sizes its own rectangle to what it holds; a layout element overrides the sizes a
// node reports. The UI system runs them once a frame before drawing (and before pointer events),
// from the canvas down: a node's fitter, then its group, then its children.
#pragma once

#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    ENGINE_RECORD_TYPE(RectOffset)
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Something that lays out during the layout pass; lower layoutOrder runs first on a node.
class LayoutController : public Behaviour {
    ENGINE_COMPONENT(LayoutController)
public:
    virtual int layoutOrder() const { return 0; }
    virtual void ApplyLayout() {}
    // What this node asks for along an axis (0 x, 1 y); -1 when it has no opinion.
    virtual float preferredSize(int axis) const { return -1.0f; }
};

class VerticalLayoutGroup : public LayoutController {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    int layoutOrder() const override { return 1; }
    void ApplyLayout() override;
    // The children's preferred heights, the spacing and the padding.
    float preferredSize(int axis) const override;

private:
    std::vector<std::pair<RectTransform*, float>> _items;  // reused by every pass
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public LayoutController {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    int layoutOrder() const override { return 0; }
    void ApplyLayout() override;
};

class LayoutElement : public Behaviour {
    ENGINE_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
};

namespace LayoutUtility {
// The size a node asks for along an axis: its layout element's, else the largest its graphics and
// layout groups report, else 0.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetMinSize(const RectTransform* rect, int axis);
}  // namespace LayoutUtility

}  // namespace engine
