// The live instances of one render component class, kept by OnEnable/OnDisable so that the render
// system walks only what can be drawn instead of searching the scene every frame.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class ActiveList {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    // Keeps the order of the others (cameras of equal depth draw in the order they were enabled).
    void Remove(T* item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it != _items.end()) _items.erase(it);
    }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace engine
