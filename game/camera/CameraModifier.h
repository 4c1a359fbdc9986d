// Camera modifiers: offsets of the look-at point, the distance, the pitch and the yaw that
// mechanisms push onto the stage camera's stack (shakes, distance changes, turns). The stack sums
// them every frame; fade-in and fade-out wrappers blend a modifier in and out over a time.
#pragma once

#include <functional>
#include <memory>

#include <glm/vec3.hpp>

namespace game {

class CameraModifier;
using CameraModifierPtr = std::shared_ptr<CameraModifier>;

// What a modifier may push or pop other modifiers through (the stage camera).
class CameraModifierStackProvider {
public:
    virtual ~CameraModifierStackProvider() = default;
    virtual CameraModifierPtr AddModifier(const CameraModifierPtr& modifier, float fadeInterval) = 0;
    virtual CameraModifierPtr RemoveModifier(const CameraModifierPtr& modifier, float fadeInterval) = 0;
};

class CameraModifier {
public:
    virtual ~CameraModifier() = default;

    glm::vec3 target{0.0f};  // added to the look-at point
    float distance = 0.0f;   // added to the camera distance
    float elevation = 0.0f;  // degrees added to the pitch
    float angleY = 0.0f;     // degrees added to the yaw
    std::function<void(bool completed)> onCompleted;

    virtual bool paused() const { return _paused; }
    virtual void SetPaused(bool value) { _paused = value; }
    // One frame; false removes the modifier (it ends itself).
    virtual bool Update(CameraModifierStackProvider* provider, float deltaTime) { return true; }
    virtual void OnEnable() {}
    // Calls onCompleted once, then forgets it.
    virtual void OnDestroy(bool completed);

    void Reset();
    void Overlay(const CameraModifier& other);
    // A plain modifier with a copy of the four values.
    CameraModifierPtr Snapshot() const;
    CameraModifier* OnCompleted(std::function<void(bool)> callback) {
        onCompleted = std::move(callback);
        return this;
    }
    void SetValues(const CameraModifier& from, float factor);

protected:
    bool _paused = false;
};

// Blends `modifier` in: together the pair adds the modifier's values × elapse / interval.
class CameraFadeInModifier : public CameraModifier {
public:
    CameraFadeInModifier(CameraModifierPtr wrapped, float fadeInterval);
    CameraModifierPtr modifier;
    float interval = 0.0f;
    float elapse = 0.0f;

    bool Update(CameraModifierStackProvider* provider, float deltaTime) override;
    void OnEnable() override;
    void OnDestroy(bool completed) override;
};

// Blends a removed modifier's snapshot out to nothing over the interval, then ends itself.
class CameraFadeOutModifier : public CameraModifier {
public:
    CameraFadeOutModifier(CameraModifierPtr snapshot, float fadeInterval);
    CameraModifierPtr modifier;
    float interval = 0.0f;
    float elapse = 0.0f;

    bool Update(CameraModifierStackProvider* provider, float deltaTime) override;
    void OnEnable() override;
};

}  // namespace game
