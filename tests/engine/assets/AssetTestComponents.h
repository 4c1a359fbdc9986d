// Small components that the template fixtures under tests/fixtures/templates carry.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace assettest {

enum class LampMode { Steady, Blink };

class TestLamp : public engine::Behaviour {
    ENGINE_COMPONENT(TestLamp)
public:
    float power = 1.0f;
    int count = 0;
    bool lit = false;
    std::string label;
    glm::vec3 offset{0.0f};
    LampMode mode = LampMode::Steady;
    engine::Ref<engine::GameObject> target;
    engine::Ref<TestLamp> peer;
    engine::Ref<engine::GameObject> anchor;

    void Awake() override { ++awakes; }
    static inline int awakes = 0;
};

class TestSwitch : public engine::Behaviour {
    ENGINE_COMPONENT(TestSwitch)
public:
    engine::Ref<TestLamp> lamp;  // written as an object reference: takes the object's TestLamp
    std::vector<engine::Ref<engine::GameObject>> lamps;
    engine::Ref<engine::Transform> bulb;
};

}  // namespace assettest
