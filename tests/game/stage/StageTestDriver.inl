// The registrations and builders of StageTestSupport.h; included by exactly one file of each test
// program.
#include "engine/scene/TypeBuilder.h"
#include "game/stage/PartEntity.h"
#include "game/stage/StageRoot.h"
#include "game/stage/StartPointEntity.h"
#include "tests/game/stage/StageTestSupport.h"

namespace stagetest {

ENGINE_REGISTER(StageTestDriver, engine::Behaviour) {
    type.ExecutionOrder(-1000);
}

ENGINE_REGISTER(TestMachinery, game::BaseMachinery) {
    type.Handler("TestSignal", &TestMachinery::OnSignal);
}

ENGINE_REGISTER(FakeExchanger, game::BallExchangerBase) {}

void TestMachinery::OnInit(game::PartManager* mgr, game::PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    ++inits;
    if (journal) journal->push_back("init " + gameObject()->name());
    if (forceReset) pe->ForceReset(this);
}

void TestMachinery::ResetAsync() {
    BaseMachinery::ResetAsync();
    ++resets;
    if (journal) journal->push_back("reset " + gameObject()->name());
}

void TestMachinery::Activate() {
    BaseMachinery::Activate();
    ++activates;
    if (journal) journal->push_back("activate " + gameObject()->name());
}

void TestMachinery::Clear() {
    ++clears;
    BaseMachinery::Clear();
}

engine::Transform* MapNode(const std::string& path) {
    game::StageRoot* root = game::StageManager::inst().stageRoot();
    engine::Transform* map = root ? root->mapRoot.Get() : nullptr;
    return map ? map->Find(path) : nullptr;
}

engine::GameObject* Node(const std::string& name, engine::Transform* parent, glm::vec3 position) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

engine::GameObject* Floor(engine::Transform* parent, glm::vec3 centerTop, glm::vec3 size) {
    engine::GameObject* go = Node("Floor", parent, centerTop - glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
}

engine::GameObject* TriggerBox(const std::string& name, engine::Transform* parent, glm::vec3 position,
                               glm::vec3 size) {
    engine::GameObject* go = Node(name, parent, position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go;
}

engine::GameObject* Part(const std::string& name, engine::Transform* map, glm::vec3 position, float yaw) {
    engine::GameObject* part = Node(name, map);
    engine::GameObject* startNode = Node("StartPoint", part->transform());
    engine::GameObject* start =
        TriggerBox("Start", startNode->transform(), position + glm::vec3(0, 1, 0), glm::vec3(4, 2, 2));
    engine::GameObject* born = Node("BornPoint", start->transform(), glm::vec3(0.0f, -0.4f, 0.0f));
    born->transform()->SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    auto* sp = start->AddComponent<game::StartPointEntity>();
    sp->_bornPoint = born->transform();
    return part;
}

}  // namespace stagetest
