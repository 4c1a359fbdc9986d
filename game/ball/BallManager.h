// BallManager: the balls of one stage. Makes balls from the ball templates under the stage's
// "BallRoot", keeps the current ball, replaces it when mechanisms switch, swap or consume it, and
// keeps the barrel: the ordered exchangers holding spare balls, with its checkpoint snapshot.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UIEvent.h"
#include "game/ball/EBallType.h"

namespace engine {
class Transform;
}

namespace game {

class BallEntity;
class BallExchangerBase;

class BallManager {
public:
    using Exchanger = engine::Ref<BallExchangerBase>;

    explicit BallManager(engine::Transform* ballParent);

    // Makes the first ball at the current part's start point, then waits one frame.
    engine::Routine InitAsync();
    void Reset(float angleY);
    void Activate() {}
    void Clear();

    BallEntity* currentBall() const { return _currentBall.Get(); }
    const std::vector<Exchanger>& ballBarrel() const { return _ballBarrel; }
    const std::vector<Exchanger>& snapshotBarrel() const { return _snapshotBarrel; }
    const std::vector<Exchanger>& allBallBarrel() const { return _allBallBarrel; }
    engine::Transform* ballParent() const { return _ballParent.Get(); }

    // Raised with (added, removed), each an exchanger or null.
    engine::UIEvent<BallExchangerBase*, BallExchangerBase*> BarrelChanged;

    // Barrel.
    void SaveSnapshot();
    void LoadSnapshot();
    void ClearBarrel();
    void InitializeBarrel(BallExchangerBase* _exchanger);
    void AddBarrel(BallExchangerBase* _exchanger);
    void RemoveBarrel(BallExchangerBase* _exchanger);
    // Puts the exchangers holding the wanted kinds first, in the wanted order (None: any kind).
    void OrderBall(const std::vector<EBallType>& balls);

    // Ball changes.
    BallEntity* SwapCurrentBall(BallExchangerBase* _exchange, BallEntity* _ball);
    BallEntity* ConsumeCurrentBall(float delay);
    void EndConsumeBall(BallExchangerBase* _exchanger, BallEntity* _ball);
    BallEntity* SwitchBall(BallEntity* _ball, bool keepRotate);
    BallEntity* SwitchBall(EBallType _type);

    // A new ball of a kind (None makes a wooden one), set up as the stage's.
    BallEntity* GetNewBall(EBallType type);
    // Under the ball root, tagged "Ball", with its kind's attributes (dynamic).
    BallEntity* SetNewBall(BallEntity* ball);

private:
    int IndexInBarrel(const BallExchangerBase* e) const;

    engine::Ref<engine::Transform> _ballParent;
    std::vector<Exchanger> _ballBarrel;
    std::vector<Exchanger> _snapshotBarrel;
    std::vector<Exchanger> _allBallBarrel;
    engine::Ref<BallEntity> _currentBall;
};

}  // namespace game
