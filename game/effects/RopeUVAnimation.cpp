/*
 * Slides the second texture of the renderer's shared material sideways, a step at a time. Awake
 * finds the material and the property id, and without a material Update and OnDestroy do nothing.
 */
#include "game/effects/RopeUVAnimation.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(RopeUVAnimation, engine::Behaviour) {
    type.Field("interval", &RopeUVAnimation::interval);
    type.Field("speed", &RopeUVAnimation::speed);
}

void RopeUVAnimation::Awake() {
    auto* renderer = gameObject()->GetComponent<engine::Renderer>();
    mat = renderer ? renderer->sharedMaterial() : nullptr;
    uvTextureID = engine::Material::PropertyToID("_SecondTex");
}

void RopeUVAnimation::Update() {
    if (!mat) return;
    float dt = engine::Time::deltaTime;
    timer += dt;
    if (timer < interval) return;
    timer = 0.0f;
    // Steps from the offset the material holds, not from the field: at speed 1, a frame of 0.02 s
    // takes x from 0 to -0.02.
    offset = {mat->GetTextureOffset(uvTextureID).x - speed * dt, 0.0f};
    mat->SetTextureOffset(uvTextureID, offset);
}

void RopeUVAnimation::OnDestroy() {
    if (mat) mat->SetTextureOffset(uvTextureID, glm::vec2(0.0f));
}

}  // namespace game
