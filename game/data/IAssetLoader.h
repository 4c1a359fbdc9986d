// IAssetLoader: how the game loads assets by kind and short name and makes instances of templates.
// The loads are generic over the asset's class T (engine::TextAsset, engine::GameObject for
// templates, ...); they reach the implementation through the type-erased LoadObject and
// LoadObjectAsync. An asset of another class than T counts as missing.
//
// Failures: synchronous loads of a missing asset give null without a message; a failure raised
// while loading becomes a std::runtime_error "Load asset <path>: <text>"; synchronous instancing of
// a missing template raises "Instance Exception : <name>: <text>". Asynchronous loads never raise
// once started: a missing asset gives null to the callback or an error text in the awaitable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "game/data/EAssetType.h"
#include "game/timing/WaitValue.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;

    virtual void Init() = 0;
    // Empties the loader's own map and asks the engine to unload what nothing uses any more.
    virtual void Clear() = 0;

    template <typename T>
    T* Load(EAssetType kind, const std::string& name) {
        return dynamic_cast<T*>(LoadObject(kind, name, typeid(T)));
    }

    // `callBack(asset or null)` on the main thread when done; may be empty.
    template <typename T>
    void LoadAsync(EAssetType kind, const std::string& name, std::function<void(T*)> callBack) {
        std::function<void(engine::Object*)> erased;
        if (callBack) erased = [callBack](engine::Object* o) { callBack(dynamic_cast<T*>(o)); };
        LoadObjectAsync(kind, name, typeid(T), std::move(erased));
    }

    // Ready with the asset, or with the error "Load file '<name>' failed" when there is none.
    template <typename T>
    std::shared_ptr<WaitValue<T*>> WaitLoadAsync(EAssetType kind, const std::string& name) {
        auto wait = std::make_shared<WaitValue<T*>>();
        LoadAsync<T>(kind, name, [wait, name](T* asset) {
            if (asset)
                wait->SetValue(asset);
            else
                wait->SetError("Load file '" + name + "' failed");
        });
        return wait;
    }

    // A copy of the template, named exactly `name`, a root of the active scene.
    virtual engine::GameObject* Instantiate(EAssetType kind, const std::string& name) = 0;
    // The same, at the world position and rotation, under `parent` (null: a root).
    virtual engine::GameObject* Instantiate(EAssetType kind, const std::string& name,
                                            const glm::vec3& position, const glm::quat& rotation,
                                            engine::Transform* parent) = 0;

    // Asynchronous instancing: ready with the copy, or with the error
    // "Instantiate <kind>: <name> is null" when there is no such template.
    virtual std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind,
                                                                             const std::string& name) = 0;
    // Under `parent`, keeping the template's local placement.
    virtual std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind,
                                                                             const std::string& name,
                                                                             engine::Transform* parent) = 0;
    // Under `parent`; with `worldPositionStays` the template's placement is kept as a world placement.
    virtual std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind,
                                                                             const std::string& name,
                                                                             engine::Transform* parent,
                                                                             bool worldPositionStays) = 0;
    virtual std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind,
                                                                             const std::string& name,
                                                                             const glm::vec3& position,
                                                                             const glm::quat& rotation) = 0;
    virtual std::shared_ptr<WaitValue<engine::GameObject*>> InstantiateAsync(EAssetType kind,
                                                                             const std::string& name,
                                                                             const glm::vec3& position,
                                                                             const glm::quat& rotation,
                                                                             engine::Transform* parent) = 0;

protected:
    // An asset of class `type` at the kind's folder + name, or null.
    virtual engine::Object* LoadObject(EAssetType kind, const std::string& name, std::type_index type) = 0;
    virtual void LoadObjectAsync(EAssetType kind, const std::string& name, std::type_index type,
                                 std::function<void(engine::Object*)> callBack) = 0;
};

}  // namespace game
