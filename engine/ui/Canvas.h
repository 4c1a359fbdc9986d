// Canvas: the root of a UI tree, drawn over the 3D frame. It scales its reference resolution
// (portrait 1080 × 1920 by default) to the screen: the scale factor is
// 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight), and the canvas's own
// rectangle is the screen size divided by that factor, centred on its pivot. Its children draw in
// child order (later on top); canvases draw in rising sortingOrder, then in the order enabled.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0: width decides the scale, 1: height
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas's size in canvas units for the current screen.
    glm::vec2 size() const;
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

    // The screen the UI is laid out for: the render system's size unless overridden (tests).
    static glm::vec2 ScreenSize();
    static void SetScreenSizeOverride(glm::vec2 size);  // (0, 0) clears it

    // Enabled canvases on active objects, in drawing order.
    static std::vector<Canvas*> AllCanvases();
    static void AllCanvases(std::vector<Canvas*>& out);  // into a reused list

    RectTransform* rectTransform() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
