/*
 * Answers a ball's hit with a vibration and, if elasticity is positive, a change of the ball's
 * velocity. The vibration comes first, so a wall without bounce still gives it.
 */
#include "game/machinery/guides/GuideWallMachinery.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(GuideWallMachinery, engine::Behaviour) {
    type.Field("elasticity", &GuideWallMachinery::elasticity);
}

void GuideWallMachinery::OnCollisionEnter(const engine::Collision& collision) {
    if (!MachineryTests::IsBall(collision.gameObject)) return;
    const double now = engine::Time::unscaledTime;
    // At most one vibration per unscaled second: hits at 0, 0.5 and 1.2 s vibrate at 0 and 1.2.
    // The flag lets the first hit through whatever the clock reads.
    if (!vibratedOnce || now - lastVibrateTime >= 1.0) {
        engine::Input::Vibrate();
        lastVibrateTime = now;
        vibratedOnce = true;
    }
    engine::Rigidbody* rb = collision.rigidbody;
    if (!(elasticity > 0.0f) || !rb) return;
    glm::vec3 sum(0.0f);
    for (const engine::ContactPoint& c : collision.contacts) sum += c.normal;
    const float length = glm::length(sum);
    // Contacts on opposite sides cancel out: there is no way to push back, so push nothing.
    if (!(length > 1e-5f)) {
        engine::Log::WarningF("GuideWallMachinery", "'{}': contact normals cancel out; no bounce",
                              gameObject()->name());
        return;
    }
    // Dividing by the length makes the kick independent of the number of contacts: normals (1, 0,
    // 0) and (0, 1, 0) with elasticity 2 take about 1.41 off x and y.
    rb->SetVelocity(rb->velocity() - sum / length * elasticity);
}

}  // namespace game
