// Storage for tween records: blocks of freed tweens (and of their callback sets) are kept by size
// and handed to the next tween of that size, so a mechanism that makes a new tween at every turn
// allocates nothing once the game is running. Main thread only, as the tween scheduler.
#pragma once

#include <cstddef>

namespace engine::detail {

void* TakeTweenBlock(std::size_t size);
void GiveTweenBlock(void* block, std::size_t size);

}  // namespace engine::detail
