/*
 * Holds the arithmetic of camera offsets and the two wrappers that blend them. A wrapper scales
 * the four values of the modifier it holds through SetValues, and its Update returns false once
 * the interval has run out, which ends the wrapper.
 */
#include "game/camera/CameraModifier.h"

#include <algorithm>
#include <cmath>

namespace game {

void CameraModifier::OnDestroy(bool completed) {
    if (!onCompleted) return;
    // Moved out and cleared before the call, so a callback that destroys this modifier again or
    // sets a new onCompleted neither repeats nor loses one.
    auto callback = std::move(onCompleted);
    onCompleted = nullptr;
    callback(completed);
}

void CameraModifier::Reset() {
    target = glm::vec3(0.0f);
    distance = elevation = angleY = 0.0f;
}

void CameraModifier::Overlay(const CameraModifier& other) {
    target += other.target;
    distance += other.distance;
    elevation += other.elevation;
    angleY += other.angleY;
}

CameraModifierPtr CameraModifier::Snapshot() const {
    auto copy = std::make_shared<CameraModifier>();
    copy->SetValues(*this, 1.0f);
    return copy;
}

void CameraModifier::SetValues(const CameraModifier& from, float factor) {
    target = from.target * factor;
    distance = from.distance * factor;
    elevation = from.elevation * factor;
    angleY = from.angleY * factor;
}

// ---- fade in ----

CameraFadeInModifier::CameraFadeInModifier(CameraModifierPtr wrapped, float fadeInterval)
    : modifier(std::move(wrapped)), interval(std::max(0.0f, fadeInterval)) {}

void CameraFadeInModifier::OnEnable() {
    if (!modifier) return;
    modifier->SetPaused(true);
    // Starts at minus the wrapped values, so the pair sums to zero.
    SetValues(*modifier, -1.0f);
}

bool CameraFadeInModifier::Update(CameraModifierStackProvider* provider, float deltaTime) {
    if (!modifier) return false;
    elapse += deltaTime;
    if (elapse < interval) {
        modifier->Update(provider, 0.0f);
        // With distance 4, interval 2 and elapse 0.5 this gives -3, and the pair adds 1. An
        // interval of 0 never gets here, so nothing divides by it.
        SetValues(*modifier, elapse / interval - 1.0f);
        return true;
    }
    Reset();
    modifier->SetPaused(false);
    // Passes on the time beyond the interval, so the wrapped modifier starts without losing part
    // of a frame.
    modifier->Update(provider, elapse - interval);
    return false;
}

void CameraFadeInModifier::OnDestroy(bool completed) {
    modifier = nullptr;
    CameraModifier::OnDestroy(completed);
}

// ---- fade out ----

CameraFadeOutModifier::CameraFadeOutModifier(CameraModifierPtr snapshot, float fadeInterval)
    : modifier(std::move(snapshot)), interval(std::max(0.0f, fadeInterval)) {
    if (modifier) {
        // The shorter way back: the yaw in (-180, 180].
        float a = std::fmod(modifier->angleY, 360.0f);
        // 350 stays 350 here and becomes -10 below; -190 becomes 170.
        if (a < 0.0f) a += 360.0f;
        if (a > 180.0f) a -= 360.0f;
        modifier->angleY = a;
    }
}

void CameraFadeOutModifier::OnEnable() {
    if (modifier) SetValues(*modifier, 1.0f);
}

bool CameraFadeOutModifier::Update(CameraModifierStackProvider*, float deltaTime) {
    elapse += deltaTime;
    if (modifier && elapse < interval) {
        SetValues(*modifier, 1.0f - elapse / interval);
        return true;
    }
    Reset();
    return false;
}

}  // namespace game
