// GameAssetLoader: the game's one asset loader. Turns a kind and a short name into a path of the
// engine's asset store ("UI/UITemplate/" + "UISet"), loads through the store (which caches), and
// makes instances of templates renamed to exactly the short name.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "game/data/IAssetLoader.h"

namespace game {

class GameAssetLoader final : public IAssetLoader {
public:
    void Init() override;
    void Clear() override;

    engine::GameObject* Instantiate(EAssetType kind, const std::string& name) override;
    engine::GameObject* Instantiate(EAssetType kind, const std::string& name, const glm::vec3& position,
                                    const glm::quat& rotation, engine::Transform* parent) override;

    std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind,
                                                                     const std::string& name) override;
    std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind, const std::string& name,
                                                                     engine::Transform* parent) override;
    std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind, const std::string& name,
                                                                     engine::Transform* parent,
                                                                     bool worldPositionStays) override;
    std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind, const std::string& name,
                                                                     const glm::vec3& position,
                                                                     const glm::quat& rotation) override;
    std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind, const std::string& name,
                                                                     const glm::vec3& position,
                                                                     const glm::quat& rotation,
                                                                     engine::Transform* parent) override;

protected:
    engine::Object* LoadObject(EAssetType kind, const std::string& name, std::type_index type) override;
    void LoadObjectAsync(EAssetType kind, const std::string& name, std::type_index type,
                         std::function<void(engine::Object*)> callBack) override;

private:
    // Where an asynchronous instance goes.
    struct Placement {
        bool hasParent = false;
        engine::Ref<engine::Transform> parent;
        bool worldPositionStays = false;
        bool hasPose = false;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::shared_ptr<WaitValue<engine::GameObject*>> StartInstantiate(EAssetType kind, const std::string& name,
                                                                     Placement placement);

    // Full path to a loaded asset, consulted before the store. Nothing in the game fills it;
    // the store keeps the cache.
    std::unordered_map<std::string, engine::Ref<engine::Object>> _objectDic;
};

}  // namespace game
