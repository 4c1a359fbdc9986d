// A list of listeners called in the order added (a button's onClick, a drop-down's
// onValueChanged...). Listeners may add or remove listeners while it is being invoked.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Answers an id for RemoveListener.
    int AddListener(Listener l) {
        _listeners.push_back({_next, std::move(l)});
        return _next++;
    }
    void RemoveListener(int id) {
        for (auto& e : _listeners)
            if (e.first == id) e.second = nullptr;
        _dirty = true;
    }
    void RemoveAllListeners() {
        for (auto& e : _listeners) e.second = nullptr;
        _dirty = true;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& e : _listeners) n += e.second ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        // Copy, so that listeners added now wait for the next call and removals are safe.
        auto snapshot = _listeners;
        for (auto& e : snapshot)
            if (e.second && IsLive(e.first)) e.second(args...);
        if (_dirty) {
            std::erase_if(_listeners, [](auto& e) { return !e.second; });
            _dirty = false;
        }
    }

private:
    bool IsLive(int id) const {
        for (auto& e : _listeners)
            if (e.first == id) return static_cast<bool>(e.second);
        return false;
    }
    std::vector<std::pair<int, Listener>> _listeners;
    int _next = 1;
    bool _dirty = false;
};

}  // namespace engine
