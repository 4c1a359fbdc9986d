/*
 * Watches the ball each frame once opened by a message or by contact, and schedules pieces in
 * strict index order. Update offers nearby pieces to AddTrans, which either parks them in
 * tempChild or starts a run of consecutive ones, each with its own sequence in childMoveSequences.
 * curIndex is the last piece scheduled, -1 before the first, and it moves on one index at a time.
 * Scheduling the last piece ends the watching.
 */
#include "game/mechanisms/roads/RoadGatherMachinery.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/Tweens.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(RoadGatherMachinery, RoadAnimateMachinery) {
    type.Field("Distance", &RoadGatherMachinery::Distance);
    type.Field("restoreFall", &RoadGatherMachinery::restoreFall);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &RoadGatherMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryPush, &RoadGatherMachinery::ButtonMachineryOpen);
}

void RoadGatherMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    RoadAnimateMachinery::OnInit(mgr, pe);
    tempChild.clear();
    childMoveSequences.clear();
    // internalSinkStyle is RestoreFall here, so fall positions are drawn even when restoreFall is
    // off; switching that flag leaves the scatter of a seed unchanged.
    InitPos();
    SetStartPos();
}

void RoadGatherMachinery::KillSequences() {
    for (auto& [index, s] : childMoveSequences) s.Kill();
    childMoveSequences.clear();
    tempChild.clear();
}

void RoadGatherMachinery::ResetAsync() {
    RoadAnimateMachinery::ResetAsync();
    curIndex = -1;
    _complete = update = false;
    // Sequences are killed before the pieces are put back, so that none goes on moving a piece
    // away from its start pose.
    KillSequences();
    SetStartPos();
}

void RoadGatherMachinery::Clear() {
    KillSequences();
    update = false;
    RoadAnimateMachinery::Clear();
}

void RoadGatherMachinery::ButtonMachineryOpen() {
    // Repeated messages and contacts have no effect while gathering, or after completion until a
    // reset.
    if (!_complete && !update) update = true;
}

void RoadGatherMachinery::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->tag() == "Ball") ButtonMachineryOpen();
}

bool RoadGatherMachinery::Contain(engine::Transform* node) const {
    return node && std::any_of(Roots.begin(), Roots.end(),
                               [node](const GroupData& g) { return g.transform.Get() == node; });
}

void RoadGatherMachinery::Update() {
    if (!update || !IStagePlay::HasInstance()) return;
    BallEntity* ball = IStagePlay::inst().currentBall();
    if (!ball) return;
    glm::vec3 b = ball->transform()->position();
    // Starting at curIndex offers the last scheduled piece again, which AddTrans ignores. Testing
    // update in the condition leaves the loop as soon as the last piece is scheduled.
    for (int i = std::max(curIndex, 0); i < static_cast<int>(_children.size()) && update; ++i) {
        // The distance is taken to where the piece belongs, since the piece itself is scattered.
        // Height is ignored and the limit is strict: offsets of 1.5 and 2 are exactly 2.5 apart,
        // which is not yet in reach of the default.
        const glm::vec3& at = _elementInfos[static_cast<size_t>(i)].initPosition;
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(b.x, b.z)) < Distance)
            AddTrans(_children[static_cast<size_t>(i)].Get());
    }
}

// Suppose nothing is scheduled and pieces 1 and 2 are offered: both wait. When piece 0 comes, all
// three are scheduled at DelayTime plus 0, 0.2 and 0.4 with the default PerDelay, and curIndex
// becomes 2.
void RoadGatherMachinery::AddTrans(engine::Transform* piece) {
    const int last = static_cast<int>(_children.size()) - 1;
    if (!piece || curIndex >= last) return;
    auto it = std::find_if(_children.begin(), _children.end(),
                           [piece](const engine::Ref<engine::Transform>& c) { return c.Get() == piece; });
    if (it == _children.end()) return;
    const int k = static_cast<int>(it - _children.begin());
    if (k > curIndex + 1) {
        // A piece in reach is offered again every frame; emplace leaves an entry that is already
        // waiting alone.
        tempChild.emplace(k, piece);  // waits for its predecessors
        return;
    }
    if (k != curIndex + 1) return;
    tempChild[k] = piece;
    const double now = engine::Time::time;
    double wait = 0.0;
    if (allDelayTime <= now)
        allDelayTime = now;
    else
        wait = allDelayTime - now;
    int expected = k;
    size_t j = 0;
    // Indices are gathered first and erased after the loop, because erasing the current map entry
    // would invalidate the iterator in use.
    std::vector<int> scheduled;
    for (auto& [m, ref] : tempChild) {
        if (m < k) continue;
        if (m != expected) break;  // a gap: the rest wait on
        ++j;
        ++expected;
        scheduled.push_back(m);
        float at = k == 0 ? DelayTime + PerDelay * static_cast<float>(m - k)
                          : static_cast<float>(wait) + PerDelay * static_cast<float>(m - k);
        engine::Transform* p = ref.Get();
        // A piece that no longer exists gets no sequence but still advances curIndex, so its
        // successors are not held up.
        if (p) {
            ElementInfo& info = _elementInfos[static_cast<size_t>(m)];
            auto [first, second] = CreateRestoreTweener(p, info);
            bool any = first || second;
            engine::Sequence s = engine::Tweens::NewSequence();
            if (first) s.Insert(at, first);
            if (second) s.Insert(at, second);
            if (restoreFall) {
                // With the default times a piece that starts at 0 arrives at 1, falls from 3 and
                // comes to rest at 7.
                InsertFall(s, at + PerTime + StayTime, p, info);
                any = true;
            }
            if (any)
                childMoveSequences[m] = OwnTween(s);
            else
                s.Kill();
        }
        curIndex = m;
        if (j == tempChild.size()) allDelayTime += at;
        if (m == last) {
            // Complete means that everything is scheduled; the last pieces may still be moving.
            _complete = true;
            update = false;
        }
    }
    for (int m : scheduled) tempChild.erase(m);
}

void RoadGatherMachinery::CheckMachineryValid(MachineryReport& report) {
    for (size_t i = 0; i < Roots.size(); ++i)
        if (!Roots[i].transform) report.Problem("Roots/" + std::to_string(i) + "/transform", "no group node");
}

}  // namespace game
