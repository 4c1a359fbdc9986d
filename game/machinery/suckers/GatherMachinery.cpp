/*
 * Flies a set of objects to their target poses in one tween sequence when the player enters the
 * trigger. The sequence doubles as the state: while it plays, entries are ignored; once it has
 * finished but is still active, the next entry rewinds it and gathers afresh; when it is inactive,
 * gathering starts directly.
 */
#include "game/machinery/suckers/GatherMachinery.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/play/PlayRandom.h"

namespace game {

ENGINE_RECORD(GatherData) {
    type.Field("Obj", &GatherData::Obj);
    type.Field("StartPosition", &GatherData::StartPosition);
    type.Field("StartEuler", &GatherData::StartEuler);
    type.Field("TargetPosition", &GatherData::TargetPosition);
    type.Field("TargetEuler", &GatherData::TargetEuler);
    type.Field("Time", &GatherData::Time);
    type.Field("DelayTime", &GatherData::DelayTime);
}

ENGINE_REGISTER(GatherMachinery, BaseMachinery) {
    type.Field("gatherDatas", &GatherMachinery::gatherDatas);
}

namespace {
// The default ease, linear, and the in, out and in-out forms of the ten curve families.
engine::Ease RandomEase() {
    return static_cast<engine::Ease>(PlayRandom().Range(0, engine::kEaseCount));
}
}  // namespace

void GatherMachinery::CheckMachineryValid(MachineryReport& report) {
    for (std::size_t i = 0; i < gatherDatas.size(); ++i) {
        // Gives report paths such as gatherDatas/2/Obj, counted from 0.
        const std::string at = "gatherDatas/" + std::to_string(i);
        if (!gatherDatas[i].Obj) report.Problem(at + "/Obj", "is not set");
        if (gatherDatas[i].Time < 0.0f) report.Problem(at + "/Time", "is negative");
    }
}

void GatherMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other)) return;
    if (seq.IsActive()) {
        if (seq.IsPlaying()) return;
        seq.Rewind();  // the objects jump back to where they were when it was built
        seq.Kill();
    }
    // The sequence is built anew for each run, so the eases are drawn again.
    Gather();
}

void GatherMachinery::Gather() {
    seq = engine::Tweens::NewSequence();
    for (const GatherData& data : gatherDatas) {
        engine::GameObject* go = data.Obj.Get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        // Insert places a tween at a time within the sequence, so flights can overlap: DelayTime
        // 0.5 with Time 1 runs from 0.5 to 1.5 seconds. Move and turn share that span but draw
        // their eases separately.
        seq.Insert(data.DelayTime,
                   engine::Tweens::Move(t, data.TargetPosition, data.Time).SetEase(RandomEase()));
        seq.Insert(data.DelayTime,
                   engine::Tweens::Rotate(t, data.TargetEuler, data.Time).SetEase(RandomEase()));
    }
    // Every object ends exactly in place, whatever its drawn ease gave on the last frame.
    seq.OnComplete(Bound([this] {
        for (const GatherData& data : gatherDatas)
            if (engine::GameObject* go = data.Obj.Get())
                go->transform()->SetPositionAndRotation(data.TargetPosition,
                                                        glm::quat(glm::radians(data.TargetEuler)));
    }));
    // Keeps the finished sequence active for OnTriggerEnter to rewind; otherwise a second run
    // would start from the targets instead of where the objects first stood.
    seq.SetAutoKill(false);
    seq = engine::Sequence(OwnTween(seq));
}

}  // namespace game
