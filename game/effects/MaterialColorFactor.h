// A material colour that brightens and dims: each frame the chosen colour property of the object's
// own material is its start colour (or a custom colour) times a factor between minValue and
// maxValue, all four channels. MaterialColorCurve drives the factor along a curve over time; the
// ball's emotions give it curves and colours of their own.
#pragma once

#include <memory>
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace game {

class MaterialColorFactor : public engine::Behaviour {
    ENGINE_COMPONENT(MaterialColorFactor)
public:
    static constexpr const char* _ColorNames[] = {"_EmissionColor", "_Color", "_Tint", "_TintColor"};

    int nameIndex = 0;
    float minValue = 0.8f;
    float maxValue = 1.2f;
    bool IsCustom = false;
    engine::Color CustomColor = engine::Colors::white;
    float value = 1.0f;

    std::shared_ptr<engine::Material> material;
    int colorID = 0;
    engine::Color initColor = engine::Colors::white;

    void Start() override;
    void Update() override;
    // The colour the property gets now.
    engine::Color CurrentColor() const;

protected:
    void StartFactor();
    void ApplyFactor();

private:
    // Someone may give the renderer another material later (a ball changed at a start point or an
    // exchanger): the factor then follows the new one and takes its colour as the start colour.
    void FollowRendererMaterial();
    engine::Ref<engine::Renderer> _renderer;
};

class MaterialColorCurve : public MaterialColorFactor {
    ENGINE_COMPONENT(MaterialColorCurve)
public:
    engine::AnimationCurve factorCurve;
    float minDuration = 0.9f;
    float maxDuration = 1.1f;
    float totalTime = 0.0f;
    bool randomStartValue = true;
    std::optional<engine::AnimationCurve> cutomCurve;

    float speed() const { return _speed; }
    void speed(float value) { _speed = value; }
    float duration() const { return _duration; }
    void duration(float value) { _duration = value; }

    // interval < 0: the curve's own length; > 0: that cycle length; 0: the current one. Starts at
    // interval × offset.
    void SetCurve(const engine::AnimationCurve& curve, float interval, float offset);
    void ResetTime() { totalTime = 0.0f; }

    void Start() override;
    void Update() override;

private:
    const engine::AnimationCurve* CurrentCurve() const;
    float _speed = 1.0f;
    float _duration = 1.0f;
};

}  // namespace game
