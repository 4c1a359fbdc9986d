// The game state machine.
#include "game/frame/FSMSystem.h"

#include "engine/core/Log.h"

namespace game {

namespace {
constexpr const char* kTag = "FSM";
}

void FSMSystem::AddState(std::shared_ptr<IFSMState> state) {
    if (!state) return;
    // The name is read once, here, and becomes the key for every later lookup.
    std::string name = state->Name();
    if (_stateDict.count(name) != 0) {
        engine::Log::ErrorF(kTag, "重复注册状态 : {0}", name);
        return;
    }
    _stateDict.emplace(std::move(name), std::move(state));
}

void FSMSystem::AddStates(const std::vector<std::shared_ptr<IFSMState>>& states) {
    for (const auto& state : states) AddState(state);
}

void FSMSystem::Switch(const std::string& name, const std::vector<engine::Value>& param) {
    // Restarting the current state takes a detour through another one, since this return skips
    // both Exit and Enter.
    if (_currentState && _currentState->Name() == name) return;
    auto it = _stateDict.find(name);
    if (it == _stateDict.end()) {
        engine::Log::Error(kTag, "can't find the state : " + name);
        return;
    }
    // Held here so the state outlives its own Enter even if the machine changes meanwhile.
    std::shared_ptr<IFSMState> next = it->second;
    // Asked before Exit, so a refusal leaves the current state running.
    if (!next->CheckValid()) {
        engine::Log::Error(kTag, "enter the state check valid false : " + name);
        return;
    }
    if (_currentState) {
        _currentState->Exit();
        _lastState = _currentState;
    }
    // Set before Enter runs, so a Switch made from inside Enter exits this state and records it as
    // the last one. Exit above still saw the old state as current.
    _currentState = next;
    next->Enter(param);
}

std::string FSMSystem::GetLastState() const {
    return _lastState ? _lastState->Name() : std::string();
}

bool FSMSystem::IsInState(const std::string& name) const {
    return _currentState && _currentState->Name() == name;
}

void FSMSystem::Update() {
    // A state that switches away inside its own Update stays alive, as _stateDict still owns it.
    if (_currentState) _currentState->Update();
}

IFSMState* FSMSystem::FindState(const std::string& name) const {
    auto it = _stateDict.find(name);
    return it == _stateDict.end() ? nullptr : it->second.get();
}

}  // namespace game
