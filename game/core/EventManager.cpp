// The name-keyed game event manager.
#include "game/core/EventManager.h"

#include <algorithm>

namespace game {

void EventManager::Init() {
    _objectActions.clear();
}

void EventManager::AddListener(const std::string& _eventCommandName, const Handler& _callback) {
    if (!_callback) return;
    auto& list = _objectActions[_eventCommandName];
    if (std::find(list.begin(), list.end(), _callback) != list.end()) return;
    list.push_back(_callback);
}

void EventManager::RemoveListener(const std::string& _eventCommandName, const Handler& _callback) {
    auto it = _objectActions.find(_eventCommandName);
    if (it == _objectActions.end()) return;
    auto& list = it->second;
    auto member = std::find(list.begin(), list.end(), _callback);
    if (member != list.end()) list.erase(member);
    if (list.empty()) _objectActions.erase(it);
}

void EventManager::ClearListener(const std::string& _eventCommandName) {
    _objectActions.erase(_eventCommandName);
}

void EventManager::Dispatch(const std::string& _eventCommandName, const engine::Value& _obj) {
    auto it = _objectActions.find(_eventCommandName);
    if (it == _objectActions.end() || it->second.empty()) return;
    // The listeners of the moment of dispatch are called: a listener that adds or removes
    // listeners (or clears the manager) changes later dispatches, not this one, and does not pull
    // the list out from under the loop.
    const std::vector<Handler> listeners = it->second;
    for (const Handler& listener : listeners) listener(_obj);
}

void EventManager::Clear() {
    _objectActions.clear();
}

std::size_t EventManager::ListenerCount(const std::string& name) const {
    auto it = _objectActions.find(name);
    return it == _objectActions.end() ? 0 : it->second.size();
}

bool EventManager::HasEntry(const std::string& name) const {
    return _objectActions.count(name) != 0;
}

}  // namespace game
