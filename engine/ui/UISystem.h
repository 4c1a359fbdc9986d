// The UI's frame work: the layout pass, drawing every canvas into the render system's overlay
// (one pass over the 3D frame; neighbouring quads of one texture share a draw call) and ray casts
// from screen points to the graphics under them.
//
// The main loop's part: Install() once (it adds the overlay provider, which lays out and draws
// during RenderSystem::RenderFrame), and EventSystem::UpdateAll() in FrameStart after input.
//
// The module: RectTransform (rectangles beside Transforms), Canvas (scaling, drawing order),
// Graphic / Image / Text (what draws and what pointers hit), CanvasGroup and RectMask2D,
// Selectable / Button / BounceButton / Toggle / InputField / Dropdown / ScrollRect (controls),
// VerticalLayoutGroup / ContentSizeFitter / LayoutElement (automatic layout), EventSystem and
// the handler interfaces of EventData.h (routing), RectTransformUtility (conversions), Sprite and
// SpriteAtlas (pictures), FontRegistry / TextLayout / GlyphAtlas (text).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/FrameDescription.h"

namespace engine {

class GameObject;
class Graphic;
class Canvas;

struct UIRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int depth = 0;  // drawing position: higher is on top
};

namespace UISystem {
void Install();
void Uninstall();
bool installed();

// Brings every canvas's rectangles, layout groups and fitters up to date.
void UpdateLayout();
// Lays out and appends the quads of every canvas for a screen of this size.
void Draw(std::vector<OverlayQuad>& quads, int width, int height);
// The ray-cast targets under `screenPoint` (pixels, origin bottom-left), topmost first: enabled
// graphics with raycastTarget on active objects whose canvas groups block ray casts, inside every
// mask above them.
void Raycast(glm::vec2 screenPoint, std::vector<UIRaycastHit>& out);
// Quads appended by the last Draw (benchmarks, tests).
int lastQuadCount();
}  // namespace UISystem

}  // namespace engine
