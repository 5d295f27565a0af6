#pragma once

#include <memory_resource>

namespace kingdom {

/// Memory for blocks of megabytes that are filled at once. The system charges for each page when it is first touched,
/// which can cost more than the filling, so these blocks lie in 2 MB pages where it grants them.
/// Small blocks come from the ordinary heap.
std::pmr::memory_resource* largePages();

}  // namespace kingdom
