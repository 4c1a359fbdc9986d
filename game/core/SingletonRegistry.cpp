// Teardown list of the plain singletons.
#include "game/core/SingletonRegistry.h"

#include <vector>

namespace game {

namespace {
std::vector<SingletonRegistry::Destroyer>& Destroyers() {
    static std::vector<SingletonRegistry::Destroyer> list;
    return list;
}
}  // namespace

void SingletonRegistry::Register(Destroyer destroyer) {
    Destroyers().push_back(destroyer);
}

void SingletonRegistry::DestroyAll() {
    auto& list = Destroyers();
    // One at a time from the back: a destructor may create (and so register) another singleton.
    // The bound stops two destructors that keep recreating each other from looping for ever.
    for (std::size_t guard = 0; !list.empty() && guard < 100000; ++guard) {
        Destroyer destroy = list.back();
        list.pop_back();
        destroy();
    }
}

std::size_t SingletonRegistry::Count() {
    return Destroyers().size();
}

}  // namespace game
