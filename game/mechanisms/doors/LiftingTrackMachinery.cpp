/*
 * Moves a track up or down while the player is on one of two trigger pads. OnInit finds the pads
 * and binds both to OnPad, whose flag gives the direction; each accepted call shifts the track by
 * speed.
 */
#include "game/mechanisms/doors/LiftingTrackMachinery.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(LiftingTrackMachinery, UniversalMachinery) {
    type.Field("targetTS", &LiftingTrackMachinery::targetTS);
    type.Field("speed", &LiftingTrackMachinery::speed);
    type.Field("maxHeight", &LiftingTrackMachinery::maxHeight);
    type.Field("minHeight", &LiftingTrackMachinery::minHeight);
}

// Reuses a TriggerProxy already on the pad, so a repeated OnInit does not add a second one. Gives
// null when the pad is absent.
static TriggerProxy* PadProxy(engine::Transform* pads, const char* name) {
    engine::Transform* pad = pads ? pads->Find(name) : nullptr;
    if (!pad) return nullptr;
    TriggerProxy* proxy = pad->gameObject()->GetComponent<TriggerProxy>();
    return proxy ? proxy : pad->gameObject()->AddComponent<TriggerProxy>();
}

void LiftingTrackMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    // The pads sit three levels down: node / first child / first child / first child.
    engine::Transform* pads = transform();
    // A missing level ends the walk with null, which then shows up as missing pads in the warning
    // below.
    for (int level = 0; level < 3 && pads; ++level)
        pads = pads->childCount() > 0 ? pads->GetChild(0) : nullptr;
    _tiggerOpen = PadProxy(pads, "Open");
    _tiggerClose = PadProxy(pads, "Close");
    if (!_tiggerOpen.Get() || !_tiggerClose.Get())
        engine::Log::Warning("LiftingTrackMachinery",
                             gameObject()->name() + ": the \"Open\" or \"Close\" pad is missing");
    BindProxy(_tiggerOpen.Get(), nullptr, [this](engine::Collider* other) { OnPad(other, true); });
    BindProxy(_tiggerClose.Get(), nullptr, [this](engine::Collider* other) { OnPad(other, false); });
}

// Heights are local y, in the space of the track's parent. With speed 0.5 and maxHeight 1.5, a
// track at 1.5 still rises to 2.0 and then stops. Each direction checks only its own limit, so a
// track above the maximum can still be lowered.
void LiftingTrackMachinery::OnPad(engine::Collider* other, bool up) {
    engine::Transform* track = targetTS.Get();
    if (!track || !MachineryTests::IsPlayer(other)) return;
    glm::vec3 p = track->localPosition();
    // Tested before the step, so the track may pass either limit by one step.
    if (up && p.y <= maxHeight)
        p.y += speed;
    else if (!up && p.y >= minHeight)
        p.y -= speed;
    else
        return;
    track->SetLocalPosition(p);
}

}  // namespace game
