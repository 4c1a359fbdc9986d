// The name-keyed game event manager: lists of listeners per event name, called synchronously in the
// order in which they were added.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Value.h"
#include "game/core/SingletonTemplate.h"

namespace game {

// One listener: a callable plus its identity, the target object and the function it calls. Two
// handlers are equal when both the target and the function are the same, so adding the same
// member function of the same object twice keeps one listener, and removing needs no token.
class Handler {
public:
    using Callback = std::function<void(const engine::Value& param)>;

    Handler() = default;

    // A member function of `target` (of its class or a base), taking the event's value by value
    // or by const reference.
    template <class T, class C, class M, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    Handler(T* target, M C::*method)
        : _target(static_cast<const void*>(static_cast<C*>(target))), _functionType(typeid(method)) {
        static_assert(sizeof(method) <= sizeof(_function), "member function pointer too large");
        std::memcpy(_function, &method, sizeof(method));
        C* object = target;
        if (object != nullptr && method != nullptr)
            _call = [object, method](const engine::Value& param) { (object->*method)(param); };
    }

    // A free (or static member) function.
    Handler(void (*function)(const engine::Value&)) : _functionType(typeid(function)) {
        std::memcpy(_function, &function, sizeof(function));
        if (function != nullptr) _call = function;
    }

    // A missing handler (no callable) is what AddListener ignores.
    explicit operator bool() const { return static_cast<bool>(_call); }
    void operator()(const engine::Value& param) const { _call(param); }

    const void* Target() const { return _target; }

    friend bool operator==(const Handler& a, const Handler& b) {
        return a._target == b._target && a._functionType == b._functionType &&
               std::memcmp(a._function, b._function, sizeof(a._function)) == 0;
    }

private:
    struct Unknown;
    const void* _target = nullptr;
    std::type_index _functionType = typeid(void);
    // The function's identity as bytes: member function pointers of different classes have no
    // common type to compare through, but the same pointer always has the same bytes.
    alignas(void*) unsigned char _function[2 * sizeof(void(Unknown::*)())] = {};
    Callback _call;
};

class EventManager : public SingletonTemplate<EventManager> {
public:
    void Init();
    void AddListener(const std::string& _eventCommandName, const Handler& _callback);
    void RemoveListener(const std::string& _eventCommandName, const Handler& _callback);
    void ClearListener(const std::string& _eventCommandName);
    void Dispatch(const std::string& _eventCommandName, const engine::Value& _obj = {});
    void Clear();

    // Shorthands: AddListener(name, this, &Door::OnOpen), RemoveListener(name, this, &Door::OnOpen).
    template <class T, class C, class M>
    void AddListener(const std::string& name, T* target, M C::*method) {
        AddListener(name, Handler(target, method));
    }
    template <class T, class C, class M>
    void RemoveListener(const std::string& name, T* target, M C::*method) {
        RemoveListener(name, Handler(target, method));
    }

    // Number of listeners of a name (0 when it has no entry), and whether it has an entry.
    std::size_t ListenerCount(const std::string& name) const;
    bool HasEntry(const std::string& name) const;

private:
    friend class SingletonTemplate<EventManager>;
    EventManager() = default;

    std::map<std::string, std::vector<Handler>, std::less<>> _objectActions;
};

}  // namespace game
