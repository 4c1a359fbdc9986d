// Graphic: what draws in the UI (Image, Text) and what pointer ray casts hit. The UI system walks
// each canvas in child order and asks every enabled graphic on an active object for its quads.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/anim/AnimationTargets.h"
#include "engine/render/Color.h"
#include "engine/render/FrameDescription.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class Texture2D;

// Where a graphic's quads go and how its local space maps onto the screen.
struct UIDrawContext {
    std::vector<OverlayQuad>* quads = nullptr;
    glm::mat4 localToScreen{1.0f};  // local units to screen pixels, origin top-left, y down
    float pixelScale = 1.0f;        // screen pixels per local unit (canvas scale × node scales)
    float canvasScale = 1.0f;       // screen pixels per canvas unit
    float alpha = 1.0f;             // canvas groups' alpha above it
    bool clip = false;
    glm::vec4 clipRect{0.0f};  // x, y, width, height in screen pixels (top-left origin)
};

// Animation clips drive a graphic's colour as "material._Color" (or "material.color") and its
// alpha alone as "material._Alpha"; a canvas group's alpha as "material.alpha".
class Graphic : public Behaviour, public AnimatedMaterialProperties {
    ENGINE_COMPONENT(Graphic)
public:
    Color color{1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour drawn: color × the tint of a control's state (normal, pressed, disabled...).
    Color drawColor() const { return color * stateTint; }
    Color stateTint{1.0f};

    virtual void Populate(const UIDrawContext& context) {}
    // Layout sizes (vertical layout groups and content size fitters read them); -1: none.
    virtual float preferredWidth() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }

    // The colour and alpha setters that tweens drive.
    void SetColor(const Color& c) { color = c; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    int FindAnimatedProperty(std::string_view name) const override;
    float GetAnimatedFloat(int id) const override { return color.a; }
    void SetAnimatedFloat(int id, float value) override { color.a = value; }
    glm::vec4 GetAnimatedColor(int id) const override { return color; }
    void SetAnimatedColor(int id, const glm::vec4& value) override { color = value; }

protected:
    // A local, axis-aligned rectangle [localMin, localMax] as one quad. uvMin is the texture
    // coordinate of the rectangle's top-left corner (0, 0 is the texture's top left).
    void EmitQuad(const UIDrawContext& context, glm::vec2 localMin, glm::vec2 localMax, glm::vec2 uvMin,
                  glm::vec2 uvMax, const Texture2D* texture, const Color& c) const;
    // A quad already in screen pixels (top-left origin).
    void EmitScreenQuad(const UIDrawContext& context, glm::vec2 topLeft, glm::vec2 size, glm::vec2 uvMin,
                        glm::vec2 uvMax, const Texture2D* texture, const Color& c) const;
};

// Multiplies the alpha of everything below it; can make the controls below non-interactable or
// let pointers pass through them. Final: the lookups of groups above a control, made for every
// control each frame, compare a component's exact type instead of casting it.
class CanvasGroup final : public Behaviour, public AnimatedMaterialProperties {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }

    int FindAnimatedProperty(std::string_view name) const override;
    float GetAnimatedFloat(int id) const override { return alpha; }
    void SetAnimatedFloat(int id, float value) override { alpha = value; }
    glm::vec4 GetAnimatedColor(int id) const override { return glm::vec4(1.0f, 1.0f, 1.0f, alpha); }
    void SetAnimatedColor(int id, const glm::vec4& value) override { alpha = value.a; }

    // What the groups on `object` and its ancestors say together.
    static float AlphaFor(const GameObject* object);
    static bool InteractableFor(const GameObject* object);
    static bool BlocksRaycastsFor(const GameObject* object);
};

// Clips everything below it to its rectangle (scroll areas put one on their viewport).
class RectMask2D : public Behaviour {
    ENGINE_COMPONENT(RectMask2D)
};

}  // namespace engine
