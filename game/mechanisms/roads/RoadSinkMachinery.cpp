/*
 * Plays the whole road as one sequence, started by a message or by the current ball entering the
 * trigger. OnInit computes the poses, Activate puts the pieces at their start, and StartAnimation
 * lays out each piece's movement at its own time in seq. _complete and an active seq both block a
 * second start, until StopAnimation or ResetAsync clears them.
 */
#include "game/mechanisms/roads/RoadSinkMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(RoadSinkMachinery, RoadAnimateMachinery) {
    type.Field("sinkStyle", &RoadSinkMachinery::sinkStyle);
    type.Field("skipBuild", &RoadSinkMachinery::skipBuild);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &RoadSinkMachinery::StartAnimation);
    type.Handler(MachineryMessages::ButtonMachineryPush, &RoadSinkMachinery::StartAnimation);
    type.Handler(MachineryMessages::ButtonMachineryClose, &RoadSinkMachinery::StopAnimation);
}

void RoadSinkMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    RoadAnimateMachinery::OnInit(mgr, pe);
    InitPos();
    // Set after InitPos, so contacts that arrive before the poses exist are ignored.
    _initialised = true;
}

void RoadSinkMachinery::Activate() {
    // The base activation is not run: sound sources under the road stay muted.
    if (!skipBuild) SetStartPos();
}

void RoadSinkMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!_initialised || !other || !IStagePlay::HasInstance()) return;
    BallEntity* ball = IStagePlay::inst().currentBall();
    // Comparing game objects admits the ball now in play and no other object.
    if (ball && other->gameObject() == ball->gameObject()) StartAnimation();
}

void RoadSinkMachinery::StartAnimation() {
    if (_complete || seq.IsActive()) return;
    if (P_destroyStyle == DestroyStyle::None && !RRandom) return;  // nothing to animate
    engine::Sequence s = engine::Tweens::NewSequence();
    for (size_t i = 0; i < _children.size(); ++i) {
        engine::Transform* piece = _children[i].Get();
        if (!piece) continue;
        ElementInfo& info = _elementInfos[i];
        // The index counts missing pieces too, so a gap leaves the timing of the rest unchanged.
        // With the default PerDelay the third piece starts 0.4 s after DelayTime.
        float at = DelayTime + PerDelay * static_cast<float>(i);
        auto [first, second] = CreateRestoreTweener(piece, info);
        if (first) s.Insert(at, first);
        if (second) s.Insert(at, second);
        // The fall begins StayTime after the movement has ended, while later pieces may still be
        // on their way.
        if (sinkStyle == SinkStyle::RestoreFall) InsertFall(s, at + PerTime + StayTime, piece, info);
    }
    // Runs when the longest piece has finished, falls included. Emptying seq drops the handle of
    // the finished sequence.
    s.OnComplete(Bound([this] {
        seq = engine::Tween();
        _complete = true;
    }));
    seq = OwnTween(s);
}

// Closing rewinds the road, unless skipBuild leaves the pieces where they are, and allows it to be
// started again.
void RoadSinkMachinery::StopAnimation() {
    if (!skipBuild) SetStartPos();
    seq.Kill();
    seq = engine::Tween();
    _complete = false;
}

// The pieces are not moved here; Activate is what puts them back at their start.
void RoadSinkMachinery::ResetAsync() {
    seq.Kill();
    seq = engine::Tween();
    _complete = false;
    RoadAnimateMachinery::ResetAsync();
}

void RoadSinkMachinery::Clear() {
    seq.Kill();
    seq = engine::Tween();
    // Turns the trigger off until OnInit has run again.
    _initialised = false;
    RoadAnimateMachinery::Clear();
}

void RoadSinkMachinery::CheckMachineryValid(MachineryReport& report) {
    for (size_t i = 0; i < Roots.size(); ++i)
        if (!Roots[i].transform) report.Problem("Roots/" + std::to_string(i) + "/transform", "no group node");
    // The same condition makes StartAnimation return early, so such a road would stay still
    // without any message during play.
    if (P_destroyStyle == DestroyStyle::None && !RRandom)
        report.Problem("P_destroyStyle", "no offset and no rotation: nothing to animate");
}

}  // namespace game
