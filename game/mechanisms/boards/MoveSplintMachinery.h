// MoveSplintMachinery: a catching splint. Two jaws close in while a driving node moves; a ball in
// the "Splint" volume light enough for the distance travelled is gripped (made a kinematic child of
// the splint), carried away to `targetPos` when it reaches the "Check" volume, and let go when it
// leaves that volume. Once per reset each.
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class BoxCollider;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class TriggerProxy;

class MoveSplintMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(MoveSplintMachinery)
public:
    // Jaws closer than this have closed: the splint's collider then blocks the ball.
    static constexpr double kClosedGap = 1.2;

    engine::Ref<engine::Transform> boardATS, boardBTS;  // the jaws, moving along their local x
    engine::Ref<engine::Transform> targetTS;            // the driving node, travelling along local z
    glm::vec3 targetPos{0.0f, 1.0f, 0.0f};              // where the splint carries the ball, local
    engine::Ref<engine::Transform> splintTS;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void Update() override;
    void CheckMachineryValid(MachineryReport& report) override;

    bool holdsBall() const { return ballRB.Get() != nullptr; }
    bool splintBlocks() const;

    // The volume handlers (public for the proxies and for tests).
    void SplintStay(engine::Collider* other);
    void CheckStay(engine::Collider* other);
    void CheckExit(engine::Collider* other);

private:
    void KillMovements();
    engine::Rigidbody* HeldBall() const;
    glm::vec3 tmpPos{0.0f};
    glm::vec3 initPos{0.0f};
    float offsetX = 0.0f;
    bool isAllowMove = false;
    float scaling = 0.0f;
    engine::Ref<engine::BoxCollider> splintCollider;
    // The caught ball and where it hung before: a reset may destroy either, so both are checked.
    engine::Ref<engine::Transform> ballParent;
    bool _hadParent = false;
    engine::Ref<engine::Rigidbody> ballRB;
    engine::Tween splintTweener, boardATweener, boardBTweener;
    bool _carried = false, _released = false;
};

}  // namespace game
