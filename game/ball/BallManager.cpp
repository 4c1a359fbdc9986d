/*
 * Owns the choice of the current ball and the barrel, an ordered list of exchangers that hold
 * spare balls. Reset() rebuilds the ball at the current start point and restores the barrel from
 * its snapshot; exchangers swap balls in through SwapCurrentBall() and hand them back through
 * ConsumeCurrentBall() and EndConsumeBall(). SwitchBall() replaces the ball where it stands. Each
 * path that brings in a ball sets _currentBall before SetCurrent(), so receivers of the activation
 * message find the new ball.
 */
#include "game/ball/BallManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallAttribute.h"
#include "game/ball/BallEntity.h"
#include "game/core/CommonEx.h"
#include "game/data/StageAssets.h"
#include "game/machinery/framework/BallExchangerBase.h"
#include "game/play/IStagePlay.h"

namespace game {

namespace {
const glm::vec3 kBallLocalEuler(0.0f, 180.0f, 0.0f);
}

BallManager::BallManager(engine::Transform* ballParent) : _ballParent(ballParent) {}

engine::Routine BallManager::InitAsync() {
    Reset(0.0f);
    co_await engine::NextFrame{};
}

BallEntity* BallManager::GetNewBall(EBallType type) {
    // None has no template name, so it must become Wood before the lookup.
    if (type == EBallType::None) type = EBallType::Wood;
    engine::GameObject* go = StageAssets::InstantiateMachineryBase(BallTypeEx::GetModuleName(type));
    if (!go) return nullptr;
    auto* ball = go->GetComponent<BallEntity>();
    if (!ball) {
        engine::Log::ErrorF("BallManager", "template '{}' has no BallEntity",
                            BallTypeEx::GetModuleName(type));
        // The instance is already in the scene and would be left behind without this.
        engine::DestroyImmediate(go);
        return nullptr;
    }
    return SetNewBall(ball);
}

BallEntity* BallManager::SetNewBall(BallEntity* ball) {
    if (!ball) return nullptr;
    // The ball keeps its world placement while moving under the ball parent.
    if (auto* root = _ballParent.Get()) ball->transform()->SetParent(root, true);
    ball->gameObject()->SetTag("Ball");
    ball->ApplayAttr(BallTypeEx::GetAttr(ball->type));
    return ball;
}

void BallManager::Reset(float /*angleY*/) {
    // The barrel returns to its state at the last SaveSnapshot(), undoing later swaps and uses.
    LoadSnapshot();
    // Mechanisms hear of the old ball's end before the parent is emptied and a new ball is made.
    if (auto* ball = _currentBall.Get()) ball->Destroy(true);
    _currentBall = nullptr;
    CommonEx::ClearAllChild(_ballParent.Get());

    std::optional<BallStartPoint> start = IStagePlay::inst().currentStartPoint();
    BallEntity* ball = nullptr;
    if (!start) {
        engine::Log::Error("BallManager", "the current part has no start point");
        // The old ball is already gone, so the stage is left with no current ball.
        return;
    }
    if (BallEntity* kept = start->startBall) {
        // The kept ball serves as a pattern: a copy is played, so the same start can be used again
        // at the next reset. The copy takes its name and is switched on in case the pattern is
        // inactive.
        ball = BallEntity::Instantiate(kept, _ballParent.Get(), false);
        if (ball) {
            ball->gameObject()->SetTag("Ball");
            ball->ApplayAttr(BallTypeEx::GetAttr(ball->type));
            ball->gameObject()->SetName(kept->gameObject()->name());
            ball->gameObject()->SetActive(true);
        }
    } else {
        ball = GetNewBall(start->ballType == EBallType::None ? EBallType::Wood : start->ballType);
        if (ball && start->ballMaterial) ball->SetMaterial(start->ballMaterial);
    }
    if (!ball) return;
    ball->transform()->SetPosition(start->position);
    ball->transform()->SetLocalEulerAngles(kBallLocalEuler);
    _currentBall = ball;
    ball->SetCurrent();
}

void BallManager::Clear() {
    _ballBarrel.clear();
    _snapshotBarrel.clear();
    // No destroy message is sent here, unlike in Reset() and SwitchBall().
    if (auto* ball = _currentBall.Get()) ball->Destroy(false);
    _currentBall = nullptr;
    _allBallBarrel.clear();
    BarrelChanged.RemoveAllListeners();
}

// ---- barrel ----

int BallManager::IndexInBarrel(const BallExchangerBase* e) const {
    // Handles are compared by the object they point to; -1 means not listed.
    for (std::size_t i = 0; i < _ballBarrel.size(); ++i)
        if (_ballBarrel[i].Get() == e) return static_cast<int>(i);
    return -1;
}

void BallManager::SaveSnapshot() {
    _snapshotBarrel = _ballBarrel;
}

void BallManager::LoadSnapshot() {
    _ballBarrel = _snapshotBarrel;
    // Two nulls announce a change of the whole barrel rather than of one exchanger.
    BarrelChanged.Invoke(nullptr, nullptr);
}

void BallManager::ClearBarrel() {
    _ballBarrel.clear();
    // The snapshot goes too, or the next Reset() would bring the old entries back.
    _snapshotBarrel.clear();
    BarrelChanged.Invoke(nullptr, nullptr);
}

void BallManager::InitializeBarrel(BallExchangerBase* _exchanger) {
    if (!_exchanger) return;
    _allBallBarrel.emplace_back(_exchanger);
    // Goes into the snapshot, not the live barrel; it appears there with the next LoadSnapshot(),
    // which Reset() calls.
    if (_exchanger->StartsInBarrel()) _snapshotBarrel.emplace_back(_exchanger);
}

void BallManager::AddBarrel(BallExchangerBase* _exchanger) {
    if (!_exchanger) return;
    int i = IndexInBarrel(_exchanger);
    if (i >= 0) {
        // An exchanger is listed once: adding it again moves it to the end, and the event then
        // carries it in both arguments.
        _ballBarrel.erase(_ballBarrel.begin() + i);
        _ballBarrel.emplace_back(_exchanger);
        BarrelChanged.Invoke(_exchanger, _exchanger);
    } else {
        _ballBarrel.emplace_back(_exchanger);
        BarrelChanged.Invoke(_exchanger, nullptr);
    }
}

void BallManager::RemoveBarrel(BallExchangerBase* _exchanger) {
    int i = IndexInBarrel(_exchanger);
    if (i < 0) return;
    _ballBarrel.erase(_ballBarrel.begin() + i);
    BarrelChanged.Invoke(_exchanger, _exchanger);
}

void BallManager::OrderBall(const std::vector<EBallType>& balls) {
    // Each wanted kind takes the first remaining exchanger that holds it, and None takes the first
    // that holds any ball. With wood A, stone B and paper C, the order {Stone, None} gives B, A,
    // C.
    std::vector<Exchanger> working = std::move(_ballBarrel);
    _ballBarrel.clear();
    for (EBallType wanted : balls) {
        for (auto it = working.begin(); it != working.end(); ++it) {
            BallExchangerBase* e = it->Get();
            if (!e) continue;
            EBallType held = e->HeldBallType();
            if (held == EBallType::None) continue;
            if (wanted == EBallType::None || held == wanted) {
                _ballBarrel.push_back(*it);
                working.erase(it);
                // The erase has invalidated the iterator, so the inner loop must end here; one
                // exchanger is taken per wanted entry.
                break;
            }
        }
    }
    // Exchangers not asked for, empty or gone keep their relative order at the end, so none is
    // lost.
    for (auto& e : working) _ballBarrel.push_back(e);
    BarrelChanged.Invoke(nullptr, nullptr);
}

// ---- ball changes ----

BallEntity* BallManager::SwapCurrentBall(BallExchangerBase* _exchange, BallEntity* _ball) {
    BallEntity* old = _currentBall.Get();
    // The old ball is frozen, not destroyed, because the exchanger keeps it for later.
    if (old) old->SetStatic(true);
    if (_exchange) _exchange->HoldBall(old);
    SetNewBall(_ball);
    _currentBall = _ball;
    if (_ball) _ball->SetCurrent();
    AddBarrel(_exchange);
    return old;
}

BallEntity* BallManager::ConsumeCurrentBall(float delay) {
    if (_ballBarrel.empty()) return nullptr;
    BallExchangerBase* first = _ballBarrel.front().Get();
    // The front of the barrel is used first. Its entry stays listed until EndConsumeBall() removes
    // it.
    BallEntity* ball = first ? first->TakeCurrentBall(delay) : nullptr;
    _currentBall = ball;
    return ball;
}

void BallManager::EndConsumeBall(BallExchangerBase* _exchanger, BallEntity* _ball) {
    // Setting up again restores the kind's physics and the parent after the ball's time in the
    // exchanger.
    SetNewBall(_ball);
    if (_ball) {
        _ball->SetStatic(false);
        _currentBall = _ball;
        _ball->SetCurrent();
    }
    int i = IndexInBarrel(_exchanger);
    if (i >= 0) _ballBarrel.erase(_ballBarrel.begin() + i);
    BarrelChanged.Invoke(nullptr, _exchanger);
}

BallEntity* BallManager::SwitchBall(BallEntity* _ball, bool keepRotate) {
    if (!_ball) return nullptr;
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (BallEntity* old = _currentBall.Get()) {
        // The placement is read before the old ball is destroyed; with no old ball the new one
        // starts at the origin.
        position = old->transform()->position();
        rotation = old->transform()->rotation();
        old->Destroy(true);
    }
    SetNewBall(_ball);
    _currentBall = _ball;
    _ball->transform()->SetPosition(position);
    if (keepRotate)
        _ball->transform()->SetRotation(rotation);
    else
        _ball->transform()->SetLocalEulerAngles(kBallLocalEuler);
    _ball->SetStatic(false);
    _ball->SetCurrent();
    return _ball;
}

BallEntity* BallManager::SwitchBall(EBallType _type) {
    glm::vec3 position(0.0f);
    if (BallEntity* old = _currentBall.Get()) {
        position = old->transform()->position();
        old->Destroy(true);
    }
    // Cleared first, so a failed creation leaves no current ball rather than the destroyed one.
    _currentBall = nullptr;
    BallEntity* ball = GetNewBall(_type);
    if (!ball) return nullptr;
    _currentBall = ball;
    ball->transform()->SetPosition(position);
    ball->transform()->SetLocalEulerAngles(kBallLocalEuler);
    ball->SetStatic(false);
    ball->SetCurrent();
    return ball;
}

}  // namespace game
