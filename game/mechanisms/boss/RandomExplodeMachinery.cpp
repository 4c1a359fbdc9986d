/*
 * OnInit flattens the two piece lists into the nodes at and below each root, and a trigger entry
 * starts a delay tween that ends in StartExplode. That method gives each node its own random
 * flight or spin and then turns the trigger box off. The tweens started here also go into
 * tweenerList, through which ResetAsync and Clear stop them; only OnInit empties that list and
 * turns the box on.
 */
#include "game/mechanisms/boss/RandomExplodeMachinery.h"

#include <functional>

#include "engine/anim/Tweens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/play/PlayRandom.h"

namespace game {

ENGINE_REGISTER(RandomExplodeMachinery, BaseMachinery) {
    type.Field("moveTime", &RandomExplodeMachinery::moveTime);
    type.Field("rotateTime", &RandomExplodeMachinery::rotateTime);
    type.Field("durationTime", &RandomExplodeMachinery::durationTime);
    type.Field("distance", &RandomExplodeMachinery::distance);
    type.Field("rotate", &RandomExplodeMachinery::rotate);
    type.Field("direction", &RandomExplodeMachinery::direction);
    type.Field("movePList", &RandomExplodeMachinery::movePList);
    type.Field("rotatePList", &RandomExplodeMachinery::rotatePList);
}

namespace {
// Walks each root depth first and skips empty ones. The output is cleared first, so a second
// OnInit does not add the nodes again, but a node reached from two roots is listed twice and gets
// two tweens.
void Collect(const std::vector<engine::Ref<engine::Transform>>& roots,
             std::vector<engine::Ref<engine::Transform>>& out) {
    out.clear();
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        out.emplace_back(t);
        for (engine::Transform* c : t->children()) walk(c);
    };
    for (const auto& r : roots)
        if (engine::Transform* t = r.Get()) walk(t);
}
}  // namespace

void RandomExplodeMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    rotateAngle = glm::vec3(0.0f);
    tweenerList.clear();
    Collect(movePList, moveTSList);
    Collect(rotatePList, rotateTSList);
    if (auto* box = gameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void RandomExplodeMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // The collider may be gone when the delay ends; StartExplode then gets null and does nothing.
    engine::Ref<engine::Collider> collider(other);
    // A move to where the node already is serves as the delay, one for every collider that enters.
    tweener = OwnTween(engine::Tweens::Move(transform(), transform()->position(), durationTime)
                           .OnComplete(Bound([this, collider] { StartExplode(collider.Get()); })));
    tweenerList.push_back(tweener);
}

void RandomExplodeMachinery::StartExplode(engine::Collider* collider) {
    // The player test comes after the delay, and a failed one leaves the box on, so the ball can
    // still set off the blast later.
    if (!collider || !MachineryTests::IsPlayer(collider)) return;
    engine::Random& random = PlayRandom();
    // Bounds are ordered by the generator, so a flight time below the least one still draws.
    for (const auto& ref : moveTSList) {
        engine::Transform* t = ref.Get();
        if (!t) continue;
        // With distance 10, a piece flies 5 to 10 times direction, which is not normalised here,
        // plus the scatter on each axis.
        const float d = random.Range(distance * 0.5f, distance);
        const glm::vec3 scatter(static_cast<float>(random.Range(-5, 5)),
                                static_cast<float>(random.Range(-5, 5)),
                                static_cast<float>(random.Range(-5, 5)));
        const glm::vec3 to = t->position() + direction * d + scatter;
        duration = random.Range(0.1f, moveTime);
        tweenerList.push_back(OwnTween(engine::Tweens::Move(t, to, duration).SetTarget(t)));
    }
    for (const auto& ref : rotateTSList) {
        engine::Transform* t = ref.Get();
        if (!t) continue;
        rotateAngle =
            glm::vec3(random.Range(0.0f, rotate), random.Range(0.0f, rotate), random.Range(0.0f, rotate));
        duration = random.Range(0.1f, rotateTime);
        tweenerList.push_back(OwnTween(engine::Tweens::LocalRotate(t, rotateAngle, duration).SetTarget(t)));
    }
    if (auto* box = gameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void RandomExplodeMachinery::ResetAsync() {
    // Entries stay (as none) so the list keeps its length; every user of the list skips them.
    for (engine::Tween& t : tweenerList) {
        t.Kill();
        t = engine::Tween();
    }
    // OnTriggerEnter put this same tween in the list, so the loop has already killed it and only
    // the handle is left to drop.
    tweener = engine::Tween();
    BaseMachinery::ResetAsync();
}

void RandomExplodeMachinery::Clear() {
    BaseMachinery::Clear();
    tweener.Kill();
    for (engine::Tween& t : tweenerList)
        if (t) t.Kill();
}

}  // namespace game
