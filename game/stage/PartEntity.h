// PartEntity: one part of a stage (a "Part_" node). Finds its start point and its mechanisms,
// keeps them in priority order, and hands the mechanism lifecycle to those that belong to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/scene/Messages.h"
#include "game/stage/ArticleManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseMachinery;
class BallExchangerBase;
class PartManager;
class StartPointEntity;

class PartEntity {
public:
    PartEntity(engine::GameObject* rootGo, PartManager* parent);
    ~PartEntity();
    PartEntity(const PartEntity&) = delete;
    PartEntity& operator=(const PartEntity&) = delete;

    // Start point, mechanisms (sorted by priority) and their OnInit.
    void OnInit();
    // Adds a mechanism to the reset list when it is not there.
    void ForceReset(BaseMachinery* machinery);
    // Takes a mechanism out of both lists.
    void RemoveMachinery(BaseMachinery* machinery);
    glm::vec3 GetStartPosition() const;

    void ResetAsync();
    void Activate();
    void OnPartLeave();
    void OnPartEnter();
    void BoardcastMessageToMachinery(const std::string& methodName, const engine::Value& parameter,
                                     engine::SendMessageOptions options);
    void SaveSnapshot();
    void LoadSnapshot();
    void Clear();

    void LootArticle(engine::Transform* target, int articleId, int indexDebris);
    void UseArticle(engine::Transform* target, int articleId, int count);
    bool UseArticle(engine::Transform* target, const ArticleUseConditional& conditional);

    PartManager* parent() const { return _parent; }
    engine::GameObject* rootGo() const { return _rootGo.Get(); }
    StartPointEntity* startEntity() const;
    ArticleManager& articleManager() { return _articleManager; }
    const std::vector<engine::Ref<BallExchangerBase>>& ballBarrel() const { return _ballBarrel; }
    const std::vector<engine::Ref<BaseMachinery>>& machineryAll() const { return _machineryAll; }
    const std::vector<engine::Ref<BaseMachinery>>& machineryReset() const { return _machineryReset; }
    bool isActived() const { return _isActived; }

    PartEntity* prev = nullptr;
    PartEntity* next = nullptr;
    bool arrived = false;

private:
    void CollectMachinery(engine::Transform* node);
    // The mechanisms of `list` that still exist and belong to this part, as of now.
    std::vector<BaseMachinery*> Owned(const std::vector<engine::Ref<BaseMachinery>>& list) const;
    // Runs `call` on each mechanism of `list` that still belongs to this part, as of each call.
    template <typename Call>
    void ForEachOwned(const std::vector<engine::Ref<BaseMachinery>>& list, Call call);

    engine::Ref<engine::GameObject> _rootGo;
    PartManager* _parent = nullptr;
    engine::Ref<StartPointEntity> _startEntity;
    ArticleManager _articleManager;
    std::vector<engine::Ref<BallExchangerBase>> _ballBarrel;
    std::vector<engine::Ref<BaseMachinery>> _machineryAll;
    bool _isActived = false;
    std::vector<engine::Ref<BaseMachinery>> _machineryReset;
    // Lets a signal in progress notice that a handler destroyed this part.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace game
