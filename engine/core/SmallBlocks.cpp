// Free lists of small blocks, one per 16-byte size class; larger blocks go straight to the heap.
// A freed block holds the link to the next one, so keeping it costs nothing. Blocks are never
// returned to the heap: the pool is as large as the most records alive at once.
#include "engine/core/SmallBlocks.h"

#include <new>

namespace engine {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;  // 1 .. : class 0 is never used
}

// Under the address sanitizer every block goes back to the heap, so that a use after free is still
// caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* TakeSmallBlock(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = freeLists[c]) {
        freeLists[c] = b->next;
        return b;
    }
    const std::size_t blockSize = c * kGranule;  // the whole class, so that any size of it fits
    return ::operator new(blockSize);
}

void GiveSmallBlock(void* block, std::size_t size) {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = freeLists[c];
    freeLists[c] = b;
}

}  // namespace engine
