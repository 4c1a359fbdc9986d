/*
 * Create copies the template and stores the place and lifetime; Start then applies them, and
 * Update turns and blinks the marker until the timed destroy removes it. The turn follows elapsed
 * time, while the blink counts frames.
 */
#include "game/machinery/framework/ShowAlert.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(ShowAlert, engine::Behaviour) {
    type.Field("destroyTime", &ShowAlert::destroyTime);
    type.Field("alertPos", &ShowAlert::alertPos);
    type.Field("spriteRenderer", &ShowAlert::spriteRenderer);
}

namespace {
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

ShowAlert* ShowAlert::Create(const engine::GameObject* alertTemplate, const glm::vec3& point,
                             float alertTime) {
    if (!alertTemplate) return nullptr;
    engine::Transform* parent = nullptr;
    // Without a running stage the copy is made with no parent.
    if (IStagePlay::HasInstance()) parent = IStagePlay::inst().bulletRoot();
    engine::GameObject* copy = engine::Instantiate(alertTemplate, parent);
    ShowAlert* alert = copy->GetComponent<ShowAlert>();
    if (!alert) alert = copy->AddComponent<ShowAlert>();
    // Start reads both fields, so they must be set before it runs.
    alert->destroyTime = alertTime;
    alert->alertPos = point;
    return alert;
}

void ShowAlert::Start() {
    engine::Transform* t = transform();
    t->SetPosition(alertPos);
    t->SetRotation(engine::QuatFromEuler(glm::vec3(90.0f, 0.0f, 0.0f)));
    t->SetLocalScale(glm::vec3(0.3f));
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    if (auto* s = spriteRenderer.Get()) s->color = kWhite;
    checkTime = 0.0f;
    // The lifetime counts from here, not from Create.
    engine::Destroy(gameObject(), destroyTime);
}

void ShowAlert::Update() {
    // 180 degrees a second, a full turn in two seconds at any frame rate.
    transform()->Rotate(glm::vec3(0.0f, 0.0f, 180.0f * engine::Time::deltaTime), engine::Space::Self);
    checkTime += 1.0f;
    // The count reaches 4 on the fourth frame, the first value above 3, then starts over; at 60
    // frames a second that is 15 colour changes.
    if (checkTime > 3.0f) {
        if (auto* s = spriteRenderer.Get()) s->color = s->color == kWhite ? kRed : kWhite;
        checkTime = 0.0f;
    }
}

}  // namespace game
