// The teardown list of every plain singleton: each registers when created, and DestroyAll destroys
// them newest first. Test fixtures call it between tests so each test starts from fresh services;
// the game itself never does.
#pragma once

#include <cstddef>

namespace game {

class SingletonRegistry {
public:
    using Destroyer = void (*)();

    // Called by SingletonTemplate once an instance is fully constructed, so a service whose
    // constructor reaches another service is registered after it and destroyed before it.
    static void Register(Destroyer destroyer);

    // Destroys every registered singleton in reverse order of creation. A singleton created by a
    // destructor during the teardown is destroyed as well. The next inst() creates a fresh one.
    static void DestroyAll();

    static std::size_t Count();
};

}  // namespace game
