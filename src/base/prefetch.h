#pragma once

#include <cstddef>
#include <cstdint>

namespace kingdom {

inline constexpr std::uintptr_t kCacheLine = 64;

/// Asks the cache for the lines that hold `bytes` bytes from `address`, so that a loop over more data than the cache
/// holds waits for several pieces at once instead of for one after another. Nothing is read: the memory may have
/// been freed, or never been there.
inline void prefetch(std::uintptr_t address, std::size_t bytes = 1) {
    for (std::uintptr_t line = address & ~(kCacheLine - 1); line < address + bytes; line += kCacheLine) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the address is only handed on, never read through.
        __builtin_prefetch(reinterpret_cast<const void*>(line));
        // A loop that only asks, within a loop that may end early, was taken by the compiler for one that does
        // nothing and left out, asks and all. This empty statement is one that it must keep, and so the loop.
        asm volatile("");
    }
}

inline void prefetch(const void* start, std::size_t bytes = 1) {
    prefetch(reinterpret_cast<std::uintptr_t>(start), bytes);
}

/// As `prefetch` of the one line that holds `address`, for a loop that runs too often for a loop of its own.
inline void prefetchLine(const void* address) {
    __builtin_prefetch(address);
}

}  // namespace kingdom
