/*
 * Keeps each scene's list of root objects and runs scene loads, at once or from a queue. AddRoot
 * and RemoveRoot change _roots and the object's _scene together. LoadSceneAsync only queues a
 * name; ProcessPendingLoads later hands it to LoadScene, which replaces the active scene through
 * World and lets the installed builder fill it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Scene::~Scene() {
    while (!_roots.empty()) World::Get().DestroyNow(_roots.back());
}

void Scene::AddRoot(GameObject* o) {
    o->_scene = this;
    _roots.push_back(o);
}

void Scene::RemoveRoot(GameObject* o) {
    auto it = std::find(_roots.begin(), _roots.end(), o);
    if (it != _roots.end()) _roots.erase(it);
    o->_scene = nullptr;
}

namespace {
SceneManager::SceneBuilder& Builder() {
    // Built on first use, so a builder can be installed from another file's static initializer
    // whatever order those run in.
    static SceneManager::SceneBuilder b;
    return b;
}
SceneManager::SceneExists& Exists() {
    static SceneManager::SceneExists e;
    return e;
}
struct PendingLoad {
    std::string name;
    AsyncOperationPtr operation;
};
std::vector<PendingLoad>& PendingLoads() {
    static std::vector<PendingLoad> p;
    return p;
}
}  // namespace

void SceneManager::SetSceneBuilder(SceneBuilder builder) {
    Builder() = std::move(builder);
}

void SceneManager::SetSceneExists(SceneExists exists) {
    Exists() = std::move(exists);
}

Scene& SceneManager::GetActiveScene() {
    return World::Get().activeScene();
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Builder()) {
        Log::ErrorF("SceneManager", "cannot load scene {}: no scene builder is installed", name);
        return false;
    }
    if (Exists() && !Exists()(name)) {
        Log::ErrorF("SceneManager", "scene {} could not be loaded: there is no such scene", name);
        return false;
    }
    Scene& scene = World::Get().ReplaceActiveScene(name);
    if (!Builder()(name, scene)) {
        Log::ErrorF("SceneManager", "scene {} could not be loaded", name);
        return false;
    }
    return true;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    PendingLoads().push_back({name, op});
    return op;
}

void SceneManager::ProcessPendingLoads() {
    if (PendingLoads().empty()) return;
    // The queue is emptied before the loads run: a load that queues another leaves it for the next
    // call instead of growing the list being walked.
    auto loads = std::move(PendingLoads());
    PendingLoads().clear();
    for (auto& load : loads) {
        LoadScene(load.name);
        load.operation->Complete();
    }
}

}  // namespace engine
