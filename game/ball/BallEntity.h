// BallEntity: the component of a ball template. The player steers the current one; the ball tells
// its own components and every mechanism when it becomes current ("OnBallActivate"), is made static
// ("OnBallDeactivate") and is destroyed ("OnBallDestroy").
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/ball/BallAttribute.h"
#include "game/ball/EBallType.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class BallEntity : public engine::Behaviour {
    ENGINE_COMPONENT(BallEntity)
public:
    EBallType type = EBallType::Wood;
    std::string sprite;  // the ball's icon in the HUD

    // A copy of `source`'s object (under `parent`, keeping the world placement when asked), with
    // the source's kind, icon and push factor.
    static BallEntity* Instantiate(const BallEntity* source, engine::Transform* parent = nullptr,
                                   bool worldPositionStays = false);

    // Mass, drag and push factor of a kind; makes the ball dynamic.
    void ApplayAttr(const BallAttribute& attr);
    // Static: kinematic, still, deaf to forces ("OnBallDeactivate" is sent). Dynamic again on false.
    void SetStatic(bool flag);
    void SetCurrent();
    // Deactivates and destroys the ball; "OnBallDestroy" first when `broadcastMessage`.
    void Destroy(bool broadcastMessage);

    void AddForce(const glm::vec3& direction);
    void AddAditionalForce(const glm::vec3& force);
    void SetVelocity(const glm::vec3& v);
    glm::vec3 GetVelocity() const;
    // Gives the ball's renderer its own copy of `material`.
    void SetMaterial(const engine::MaterialPtr& material);

    engine::Rigidbody* rigidBody() const;
    float force() const { return _force; }

    void Awake() override;

private:
    // To the ball's own object and everything below it, then to every mechanism of the stage.
    void Signal(const char* name);

    engine::Ref<engine::Rigidbody> _rigidBody;
    float _force = BallAttribute::Wood.Force;
};

}  // namespace game
