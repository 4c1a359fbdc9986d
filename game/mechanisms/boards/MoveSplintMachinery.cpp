/*
 * Closes two jaws on a ball as a driving node moves along z, then carries the ball off and lets it
 * go. Update turns the node's travel into jaw movement and switches on the splint's collider once
 * the jaws are shut. Trigger callbacks do the rest: SplintStay hangs the ball on the splint,
 * CheckStay starts the carrying, and CheckExit opens the jaws and frees the ball. ballRB links
 * these steps. Activate takes the starting positions that Update and SplintStay measure from.
 */
#include "game/mechanisms/boards/MoveSplintMachinery.h"

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(MoveSplintMachinery, UniversalMachinery) {
    type.Field("boardATS", &MoveSplintMachinery::boardATS);
    type.Field("boardBTS", &MoveSplintMachinery::boardBTS);
    type.Field("targetTS", &MoveSplintMachinery::targetTS);
    type.Field("targetPos", &MoveSplintMachinery::targetPos);
    type.Field("splintTS", &MoveSplintMachinery::splintTS);
}

// Reuses a proxy already on the volume, so a second OnInit adds no other; null passes through for
// a volume that was not found.
static TriggerProxy* ProxyOn(engine::Transform* volume) {
    if (!volume) return nullptr;
    TriggerProxy* proxy = volume->gameObject()->GetComponent<TriggerProxy>();
    return proxy ? proxy : volume->gameObject()->AddComponent<TriggerProxy>();
}

void MoveSplintMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    if (first) {
        // Bound for staying, not entering: a ball may lie in the volume before the jaws have
        // travelled far enough to grip it.
        if (TriggerProxy* splint = ProxyOn(first->Find("Splint")))
            BindProxy(splint, nullptr, [this](engine::Collider* c) { SplintStay(c); });
        if (TriggerProxy* check = ProxyOn(first->Find("Check")))
            BindProxy(
                check, nullptr, [this](engine::Collider* c) { CheckStay(c); },
                [this](engine::Collider* c) { CheckExit(c); });
    }
    engine::Transform* splint = splintTS.Get();
    splintCollider = splint ? splint->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
    if (engine::BoxCollider* box = splintCollider.Get()) box->SetEnabled(false);
}

void MoveSplintMachinery::Activate() {
    UniversalMachinery::Activate();
    engine::Transform* target = targetTS.Get();
    initPos = tmpPos = target ? target->localPosition() : glm::vec3(0.0f);
    isAllowMove = true;
    engine::Transform* a = boardATS.Get();
    engine::Transform* b = boardBTS.Get();
    // The gap at the start sets how fast the jaws close in Update: jaws at x = -1 and x = 1 give a
    // scaling of 2.
    scaling = a && b ? std::fabs(a->localPosition().x - b->localPosition().x) : 0.0f;
    if (engine::BoxCollider* box = splintCollider.Get()) box->SetEnabled(false);
}

bool MoveSplintMachinery::splintBlocks() const {
    engine::BoxCollider* box = splintCollider.Get();
    return box && box->enabled();
}

// Both jaws move by the node's z step times scaling. With scaling 2, a step of 0.1 moves each by
// 0.2, and a gap of 2 falls to 1.6. The step loses its sign, so moving the node back closes the
// jaws too.
void MoveSplintMachinery::Update() {
    engine::Transform* target = targetTS.Get();
    engine::Transform* a = boardATS.Get();
    engine::Transform* b = boardBTS.Get();
    if (!isAllowMove || !target || !a || !b) return;
    glm::vec3 local = target->localPosition();
    if (std::fabs(local.z - tmpPos.z) <= 1e-6f) return;
    // Signed on purpose of the moves below: they bring the jaws together when board B stands on
    // the greater x side.
    double gap = static_cast<double>(b->localPosition().x) - static_cast<double>(a->localPosition().x);
    if (gap > kClosedGap) {
        offsetX = std::fabs(local.z - tmpPos.z);
        glm::vec3 pa = a->localPosition(), pb = b->localPosition();
        pa.x += offsetX * scaling;
        pb.x -= offsetX * scaling;
        a->SetLocalPosition(pa);
        b->SetLocalPosition(pb);
        tmpPos = local;
    } else if (engine::BoxCollider* box = splintCollider.Get()) {
        // Reached by a node movement after the jaws have closed, as the gap is read before the
        // jaws move.
        box->SetEnabled(true);
    }
}

engine::Rigidbody* MoveSplintMachinery::HeldBall() const {
    return ballRB.Get();
}

void MoveSplintMachinery::SplintStay(engine::Collider* other) {
    if (!entity() && !isAllowMove) return;
    engine::Rigidbody* body = other ? other->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    engine::Transform* target = targetTS.Get();
    engine::Transform* splint = splintTS.Get();
    if (!target || !splint) return;
    // Heavier balls need the jaws further closed before they are gripped.
    float travel = std::fabs(target->localPosition().z - initPos.z);
    const std::string& name = other->gameObject()->name();
    bool stone = name.find("stone") != std::string::npos;
    bool wood = name.find("wood") != std::string::npos;
    // Stone needs more than 2 units of travel and wood more than 1; exactly that much is still
    // refused. A name with neither word is gripped at any travel.
    if (travel <= 2.0f && stone) return;
    if (travel <= 1.0f && (stone || wood)) return;
    ballRB = body;
    // Staying is reported repeatedly, and after the first grip the parent is the splint itself, so
    // the real parent is noted just once.
    if (!_hadParent) {
        ballParent = body->transform()->parent();
        _hadParent = true;
    }
    body->transform()->SetParent(splint, true);
    body->isKinematic = true;
}

void MoveSplintMachinery::CheckStay(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != static_cast<int>(ELayerDefine::UserBall)) return;
    engine::Transform* splint = splintTS.Get();
    // _carried keeps repeated stay calls from starting the sequence over.
    if (!HeldBall() || !splint || _carried) return;
    _carried = true;
    glm::vec3 at = splint->localPosition();
    // Along x, then y, then z, two seconds each, with the tween library's default ease.
    engine::Sequence seq = engine::Tweens::NewSequence();
    // Each leg repeats the coordinates it must not change. From (0, 0, 0) to (3, 2, 1) the splint
    // passes (3, 0, 0) and (3, 2, 0), six seconds in all.
    seq.Append(engine::Tweens::LocalMove(splint, {targetPos.x, at.y, at.z}, 2.0f));
    seq.Append(engine::Tweens::LocalMove(splint, {targetPos.x, targetPos.y, at.z}, 2.0f));
    seq.Append(engine::Tweens::LocalMove(splint, targetPos, 2.0f));
    seq.SetTarget(splint);
    splintTweener = OwnTween(seq);
}

void MoveSplintMachinery::CheckExit(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != static_cast<int>(ELayerDefine::UserBall)) return;
    engine::Transform* a = boardATS.Get();
    engine::Transform* b = boardBTS.Get();
    if (!HeldBall() || !a || !b || _released) return;
    _released = true;
    // The jaws back off 0.5 each in half a second, widening the gap by 1. The release hangs on the
    // second tween's end, so the ball is held until the jaws have opened.
    boardATweener = OwnTween(engine::Tweens::LocalMoveX(a, a->localPosition().x - 0.5f, 0.5f).SetTarget(a));
    boardBTweener = OwnTween(engine::Tweens::LocalMoveX(b, b->localPosition().x + 0.5f, 0.5f)
                                 .SetTarget(b)
                                 .OnComplete(Bound([this] {
                                     if (engine::BoxCollider* box = splintCollider.Get())
                                         box->SetEnabled(false);
                                     // The ball may have gone with a reset: only a live one is let go.
                                     if (engine::Rigidbody* ball = ballRB.Get()) {
                                         ball->isKinematic = false;
                                         ball->transform()->SetParent(ballParent.Get(), true);
                                     }
                                     ballRB = nullptr;
                                     ballParent = nullptr;
                                     // Lets the next grip note a parent of its own.
                                     _hadParent = false;
                                 })));
}

// The two flags are cleared along with the tweens, or the next run would neither carry the ball
// nor open the jaws.
void MoveSplintMachinery::KillMovements() {
    splintTweener.Kill();
    boardATweener.Kill();
    boardBTweener.Kill();
    splintTweener = boardATweener = boardBTweener = engine::Tween();
    _carried = _released = false;
}

void MoveSplintMachinery::ResetAsync() {
    // Matching tmpPos to the node leaves Update no step to make up; clearing isAllowMove below
    // then holds the jaws still until Activate.
    if (engine::Transform* target = targetTS.Get()) tmpPos = target->localPosition();
    KillMovements();
    isAllowMove = false;
    UniversalMachinery::ResetAsync();
}

void MoveSplintMachinery::Clear() {
    UniversalMachinery::Clear();
    KillMovements();
}

void MoveSplintMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!boardATS) report.Problem("boardATS", "no jaw is named");
    if (!boardBTS) report.Problem("boardBTS", "no jaw is named");
    if (!targetTS) report.Problem("targetTS", "no driving node is named");
    engine::Transform* splint = splintTS.Get();
    if (!splint)
        report.Problem("splintTS", "no splint is named");
    else if (!splint->gameObject()->GetComponent<engine::BoxCollider>())
        report.Problem("splintTS", "the splint has no box collider");
    // The same lookup as in OnInit: the volumes are sought under the first child, not under this
    // object.
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    if (!first || !first->Find("Splint") || !first->Find("Check"))
        report.Problem("", "no \"Splint\" and \"Check\" volumes under the first child");
}

}  // namespace game
