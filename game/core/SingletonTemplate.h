// Base of the game's plain services: one instance of T, created on first use of T::inst().
// Use: `class TimerManager : public SingletonTemplate<TimerManager> { friend class
// SingletonTemplate<TimerManager>; TimerManager(); ... };` The base constructor is protected, so
// only a derived class can be built; the friend lets inst() reach a private constructor.
#pragma once

#include "game/core/SingletonRegistry.h"

namespace game {

template <class T>
class SingletonTemplate {
public:
    // The instance, created with T's parameterless constructor when there is none. Main thread
    // only: there is no lock.
    static T& inst() {
        if (_inst == nullptr) {
            _inst = new T();
            SingletonRegistry::Register(&SingletonTemplate::DestroyInstance);
        }
        return *_inst;
    }

    // True when an instance exists (asks without creating one).
    static bool HasInstance() { return _inst != nullptr; }

    SingletonTemplate(const SingletonTemplate&) = delete;
    SingletonTemplate& operator=(const SingletonTemplate&) = delete;

protected:
    SingletonTemplate() = default;
    ~SingletonTemplate() = default;

private:
    static void DestroyInstance() {
        T* doomed = _inst;
        _inst = nullptr;  // cleared first: the destructor may ask for a fresh instance
        delete doomed;
    }

    inline static T* _inst = nullptr;
};

}  // namespace game
