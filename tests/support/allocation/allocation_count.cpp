/*
 * Replaces the global `operator new` and `operator delete` with malloc and free, and counts the
 * calls on each thread apart.
 */
#include "support/allocation/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    // A null from malloc(0) would pass for exhausted memory, so at least one byte is asked for.
    return std::malloc(size > 0 ? size : 1);
}

void* operator new(std::size_t size) {
    // Goes through the form above, which counts the call once.
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

std::size_t kingdom::allocationCount() {
    return allocations;
}
