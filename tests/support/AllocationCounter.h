// Counts every operator new of the program, for benchmarks and tests that check a steady frame
// allocates nothing. It replaces the global operator new and delete, so include it in exactly one
// source file of a program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace testsupport {
inline std::atomic<long> allocationCount{0};
// Allocations made by the program so far; compare two readings.
inline long AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}
}  // namespace testsupport

void* operator new(std::size_t size) {
    testsupport::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The non-throwing form too (the standard library's temporary buffers use it): left to the
// runtime, a sanitizer's own new would hand out memory that the replaced delete below frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    testsupport::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// The replacement operator new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
