#include "base/small_blocks.h"

namespace kingdom {
namespace {

/// Larger blocks go to the ordinary heap.
constexpr std::size_t kLargestPooled = 256;
/// The same for `lineBlocks`: a label is about 1 KB.
constexpr std::size_t kLargestLinePooled = 4096;

#if defined(__SANITIZE_ADDRESS__)  // GCC
constexpr bool kSanitized = true;
#elif defined(__has_feature)  // Clang
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

std::pmr::memory_resource* smallBlocks() {
    if constexpr (kSanitized) return std::pmr::new_delete_resource();
    // Never destroyed: objects freed during the program's exit may still return their blocks.
    static auto* const pools =
        new std::pmr::synchronized_pool_resource({.largest_required_pool_block = kLargestPooled});
    return pools;
}

std::pmr::memory_resource* lineBlocks() {
    if constexpr (kSanitized) return std::pmr::new_delete_resource();
    // Never destroyed, as above. The pools hand out their blocks aligned to whole lines when asked to.
    static auto* const pools =
        new std::pmr::synchronized_pool_resource({.largest_required_pool_block = kLargestLinePooled});
    return pools;
}

}  // namespace kingdom
