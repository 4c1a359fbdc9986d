// Storage for small records made and freed at a steady rate (tweens and their callback sets,
// timers): freed blocks are kept by size and handed to the next record of that size, so a
// mechanism that makes a new one at every turn allocates nothing once the game is running.
// Main thread only, as the schedulers that use it.
#pragma once

#include <cstddef>

namespace engine {

void* TakeSmallBlock(std::size_t size);
void GiveSmallBlock(void* block, std::size_t size);

// An allocator over the blocks above, for std::allocate_shared and the standard containers.
template <typename T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <typename U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeSmallBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { GiveSmallBlock(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const SmallBlockAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
