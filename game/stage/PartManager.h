// PartManager: the parts of a stage, built from the "Part_" children of the map root in child
// order, and the stage-wide operations over them: activation, reset of the current part, moving
// the checkpoint, snapshots, signals to every mechanism, and clean-up. Also finds the dead areas
// and the end point.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Messages.h"
#include "game/stage/ArticleManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DeadCheck;
class EndPointEntity;
class PartEntity;

class PartManager {
public:
    explicit PartManager(engine::Transform* mapRoot);
    ~PartManager();

    engine::Routine InitAsync();

    PartEntity* currentPart() const { return _currentPart; }
    ArticleManager& articleManager() { return _articleManager; }
    const std::vector<std::unique_ptr<PartEntity>>& parts() const { return _partList; }
    EndPointEntity* endPoint() const;
    std::vector<DeadCheck*> deadAreas() const;
    bool Contains(const PartEntity* entity) const;

    void ResetCurrentPartAsync();
    void Activate(bool allPart);
    bool MoveToNextPart();
    bool MoveToPart(PartEntity* entity);
    void SaveSnapshot();
    void LoadSnapshot();
    void BoardcastMessageToMachinery(const std::string& methodName, const engine::Value& parameter,
                                     engine::SendMessageOptions options);
    void Clear();

private:
    PartEntity* _currentPart = nullptr;
    ArticleManager _articleManager;
    std::vector<std::unique_ptr<PartEntity>> _partList;
    engine::Ref<EndPointEntity> _endPoint;
    std::vector<engine::Ref<DeadCheck>> _deadAreaList;
    engine::Ref<engine::Transform> _mapRoot;
    engine::Ref<engine::GameObject> _mapObj;
    // Lets InitAsync notice that the manager was dropped while it waited.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace game
