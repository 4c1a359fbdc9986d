// Small components that record what the engine calls on them, shared by the scene tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace scenetest {

// Every hook appends "<name>.<Hook>" to this list.
std::vector<std::string>& Calls();

class Recorder : public engine::Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label = "r";
    int counter = 0;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> peer;
    std::vector<engine::Ref<engine::Transform>> points;

    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void Update() override { Calls().push_back(label + ".Update"); }
    void FixedUpdate() override { Calls().push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { Calls().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }

    // Message handlers of each kind.
    void Ping() { Calls().push_back(label + ".Ping"); }
    void TakeInt(int v) { Calls().push_back(label + ".TakeInt " + std::to_string(v)); }
    void TakeFloat(float v) { Calls().push_back(label + ".TakeFloat " + std::to_string(int(v))); }
    void TakeAny(const engine::Value& v) { Calls().push_back(label + ".TakeAny " + v.ToString()); }
    void TakeObject(engine::GameObject* o) {
        Calls().push_back(label + ".TakeObject " + (o ? o->name() : "null"));
    }
};

// A component without per-frame hooks: never in the update lists.
class Quiet : public engine::Behaviour {
    ENGINE_COMPONENT(Quiet)
public:
    float speed = 1.5f;
};

}  // namespace scenetest
