// EventList: the callback lists that services raise (StateChanged, BarrelChanged, ControlPaused,
// ArticleChanged...). Listeners run synchronously in the order they were added; a listener may add
// or remove listeners while the event runs (the pass goes over a copy).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class EventList {
public:
    using Callback = std::function<void(Args...)>;

    // Answers an id for Remove.
    int Add(Callback callback) {
        if (!callback) return 0;
        int id = ++_nextId;
        _listeners.push_back({id, std::move(callback)});
        return id;
    }
    void Remove(int id) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (it->id == id) {
                _listeners.erase(it);
                return;
            }
    }
    void Clear() { _listeners.clear(); }
    std::size_t Count() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        std::vector<Entry> copy = _listeners;
        for (const Entry& e : copy)
            if (Contains(e.id)) e.callback(args...);
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    bool Contains(int id) const {
        for (const Entry& e : _listeners)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

}  // namespace game
