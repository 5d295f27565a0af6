#pragma once

#include <cstddef>

namespace kingdom {

/// How often this thread has called `operator new`. Link the target `allocation-count` for it,
/// which replaces the allocator of the whole program.
std::size_t allocationCount();

}  // namespace kingdom
