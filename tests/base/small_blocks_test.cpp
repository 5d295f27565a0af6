#include "base/small_blocks.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace kingdom {
namespace {

TEST(SmallBlocks, ABlockTooLargeForAPoolGivesItsHugePagesBack) {
    if (smallBlocks() == std::pmr::new_delete_resource()) GTEST_SKIP() << "the sanitizers' build uses the heap";
    // Larger than a huge page, so that it takes a region of its own, and with a stricter alignment than a chunk's.
    constexpr std::size_t kBytes = (std::size_t{5} << 20) + 4096;
    constexpr std::size_t kAlignment = 4096;
    const std::size_t before = hugePageBytes();
    for (int round = 0; round < 3; ++round) {
        void* block = smallBlocks()->allocate(kBytes, kAlignment);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kAlignment, 0u);
        EXPECT_GE(hugePageBytes(), before + kBytes);
        std::memset(block, round, kBytes);
        smallBlocks()->deallocate(block, kBytes, kAlignment);
        EXPECT_EQ(hugePageBytes(), before);
    }
}

}  // namespace
}  // namespace kingdom
