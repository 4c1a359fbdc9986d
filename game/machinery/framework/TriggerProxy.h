// TriggerProxy and CollisionProxy: forward the trigger or collision events of a child volume to the
// mechanism that owns it, through callbacks the mechanism sets.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class TriggerProxy : public engine::Behaviour {
    ENGINE_COMPONENT(TriggerProxy)
public:
    std::function<void(engine::Collider*)> TriggerEnter;
    std::function<void(engine::Collider*)> TriggerStay;
    std::function<void(engine::Collider*)> TriggerExit;

    // Whether the proxy's collider is a trigger / is enabled; nothing when it has none.
    void SetTiggerFlag(bool flag);
    void SetTiggerEnabled(bool flag);
    engine::Collider* proxyCollider() const;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Ref<engine::Collider> _proxyCollider;
};

class CollisionProxy : public engine::Behaviour {
    ENGINE_COMPONENT(CollisionProxy)
public:
    std::function<void(const engine::Collision&)> CollisionEnter;
    std::function<void(const engine::Collision&)> CollisionStay;
    std::function<void(const engine::Collision&)> CollisionExit;

    // The enabled flag of the first collider on the proxy's object (false when there is none).
    bool enable() const;
    void SetEnable(bool flag);

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    engine::Ref<engine::Collider> _proxyCollider;
};

}  // namespace game
