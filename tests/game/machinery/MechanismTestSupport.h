// Shared by the mechanism tests: a target that records every signal message it receives (name,
// value, time on the virtual clock), a fixture with one part on a bare map, and small bodies that
// can be moved into and out of volumes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/stage/PartManager.h"
#include "tests/game/stage/StageTestSupport.h"

namespace mechtest {

struct Received {
    std::string name;
    engine::Value value;
    float time = 0.0f;
};

class SignalRecorder : public game::BaseMachinery {
    ENGINE_COMPONENT(SignalRecorder)
public:
    std::vector<Received> received;
    void Push(const engine::Value& v) { Record("ButtonMachineryPush", v); }
    void Open(const engine::Value& v) { Record("ButtonMachineryOpen", v); }
    void Close(const engine::Value& v) { Record("ButtonMachineryClose", v); }
    void Increment(const engine::Value& v) { Record("ButtonMachineryIncrement", v); }
    void Decrement(const engine::Value& v) { Record("ButtonMachineryDecrement", v); }
    void Summator(const engine::Value& v) { Record("ButtonMachinerySummator", v); }
    void Subtracter(const engine::Value& v) { Record("ButtonMachinerySubtracter", v); }
    void Stop(const engine::Value& v) { Record("ButtonMachineryStop", v); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& r : received) out.push_back(r.name);
        return out;
    }

private:
    void Record(const char* name, const engine::Value& v) {
        received.push_back({name, v, static_cast<float>(engine::Time::time)});
    }
};

class MechanismFixture : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        map = stagetest::Node("MapRoot", nullptr);
        part = stagetest::Part("Part_1", map->transform(), {0, 0, 0});
        component = stagetest::Node("Component", part->transform());
    }
    void Build() {
        manager = std::make_unique<game::PartManager>(map->transform());
        Start(manager->InitAsync());
        RunFrames(2);
        manager->Activate(true);
    }
    SignalRecorder* Recorder(const std::string& name) {
        return stagetest::Node(name, component->transform())->AddComponent<SignalRecorder>();
    }
    // A kinematic sphere with a tag, moved by hand into and out of volumes.
    engine::GameObject* Body(const std::string& name, const std::string& tag, glm::vec3 at) {
        engine::GameObject* go = stagetest::Node(name, nullptr, at);
        go->SetTag(tag);
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        return go;
    }
    engine::GameObject *map = nullptr, *part = nullptr, *component = nullptr;
    std::unique_ptr<game::PartManager> manager;
};

}  // namespace mechtest
