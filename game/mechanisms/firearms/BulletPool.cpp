#include "game/mechanisms/firearms/BulletPool.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/firearms/BulletManger.h"

namespace game {

engine::GameObject* BulletPool::Take(const engine::GameObject* source, engine::Transform* parent) {
    if (!source) return nullptr;
    // Bullets destroyed by a reset (or with their parent) leave empty handles: drop them.
    _bullets.erase(std::remove_if(_bullets.begin(), _bullets.end(), [](const auto& b) { return !b; }),
                   _bullets.end());
    for (const engine::Ref<engine::GameObject>& ref : _bullets) {
        engine::GameObject* bullet = ref.Get();
        if (bullet->activeSelf()) continue;  // still flying
        engine::Transform* t = bullet->transform();
        if (t->parent() != parent) t->SetParent(parent, false);
        // Back to the template's own placement; the caller sets what a shot changes.
        const engine::Transform* from = source->transform();
        t->SetLocalPositionAndRotation(from->localPosition(), from->localRotation());
        t->SetLocalScale(from->localScale());
        if (auto* body = bullet->GetComponentInChildren<engine::Rigidbody>(true)) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        return bullet;
    }
    engine::GameObject* bullet = engine::Instantiate(source, parent);
    bullet->SetActive(false);
    bullet->SetLayer(static_cast<int>(ELayerDefine::Bullet));
    bullet->AddComponent<BulletManger>()->Subscribe();
    _bullets.emplace_back(bullet);
    return bullet;
}

}  // namespace game
