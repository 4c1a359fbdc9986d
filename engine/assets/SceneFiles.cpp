// Scene files: assets/Scenes/<name>.json is a template whose root's children become the scene's
// root objects (the root itself only groups them: its placement and components are not used).
// Installed as the SceneManager's builder when the assets library loads.
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
bool BuildScene(const std::string& name, Scene& into) {
    std::string path = "Scenes/" + name;
    AssetStore& store = AssetStore::Get();
    if (!AssetStore::IsValidPath(path)) {
        Log::WarningF("Scenes", "'{}' is not a valid scene name", name);
        return false;
    }
    GameObject* prototype = store.LoadTemplate(path);
    if (!prototype) return false;
    // One copy of the whole tree, so references between the root's children point into the
    // copy; made under a holder in the template scene so that nothing wakes before it is placed.
    GameObject* holder = GameObject::Create("SceneHolder", World::Get().templateScene());
    GameObject* copy = Instantiate(prototype, holder->transform());
    std::vector<Transform*> roots = copy->transform()->children();
    for (Transform* t : roots) MoveToScene(t->gameObject(), into);
    DestroyImmediate(holder);
    // A scene is built once per load: its prototype need not stay in memory.
    store.Unload(path);
    return true;
}

bool SceneExists(const std::string& name) {
    std::string path = "Scenes/" + name;
    return AssetStore::IsValidPath(path) && !AssetStore::Get().Resolve(typeid(GameObject), path).empty();
}

[[maybe_unused]] const bool sceneBuilderInstalled = [] {
    SceneManager::SetSceneBuilder(&BuildScene);
    SceneManager::SetSceneExists(&SceneExists);
    return true;
}();
}  // namespace

}  // namespace engine
