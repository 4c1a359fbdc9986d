// Scenes: each owns its root objects. One is active (new objects go there); a hidden one keeps the
// objects that survive scene changes, another the templates held by the asset store (never live).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, bool live = true) : _name(std::move(name)), _live(live) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    // Objects of a scene that is not live are never active and never updated (templates).
    bool isLive() const { return _live; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend class Instancer;
    friend void DontDestroyOnLoad(GameObject* object);
    friend void MoveToScene(GameObject* object, Scene& scene);
    void AddRoot(GameObject* o);
    void RemoveRoot(GameObject* o);
    std::string _name;
    bool _live;
    std::vector<GameObject*> _roots;
};

namespace SceneManager {
// Builds a scene's objects from its name (the asset store installs the builder that reads
// assets/Scenes/<name>.json). Answers false when there is no such scene.
using SceneBuilder = std::function<bool(const std::string& name, Scene& into)>;
void SetSceneBuilder(SceneBuilder builder);
// Answers whether there is a scene of that name (installed beside the builder), so that a load of
// a missing scene can leave the loaded one in place.
using SceneExists = std::function<bool(const std::string& name)>;
void SetSceneExists(SceneExists exists);

Scene& GetActiveScene();
// Loads a scene by name on a later frame, replacing the loaded scene: its objects are destroyed
// (except those kept across scene changes) and the new one becomes active. A missing scene logs
// an error and completes the operation with the old scene still loaded.
AsyncOperationPtr LoadSceneAsync(const std::string& name);
// The main loop runs the loads asked for, at the start of the next frame.
void ProcessPendingLoads();
// Loads at once (tests, start-up).
bool LoadScene(const std::string& name);
}  // namespace SceneManager

}  // namespace engine
