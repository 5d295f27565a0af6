#include "base/small_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kingdom {
namespace {

/// Larger blocks go to the ordinary heap.
constexpr std::size_t kLargestPooled = 256;
/// The same for `lineBlocks`: a label is about 1 KB.
constexpr std::size_t kLargestLinePooled = 4096;

/// The same for `spotBlocks`, whose blocks are all of one size.
constexpr std::size_t kLargestSpotPooled = 64;

/// The same for `meshBlocks`: a label of a few words takes some hundreds of bytes, a message of a hundred glyphs about
/// 4 KB.
constexpr std::size_t kLargestMeshPooled = 4096;

/// The most blocks in a chunk of the pools of nodes and of meshes, which grow with every row of a list that is built.
/// Left to double, a pool's chunks grew to megabytes (11.8 MB for the pictures of the chat's rows, in a glide through
/// 2,513 rows whose nodes took 41 MB of chunks of 64 MB), most of the last of them unused but for the map of its
/// blocks that the pool keeps at its end, which brings in a fresh huge page. At 128, 96 KB of pictures and 256 KB of
/// buttons, the glide's peak resident set was 162 MB instead of 185, and the frames of the scenes and screens were
/// level with those of pools left to double.
constexpr std::size_t kMostBlocksPerGrowingChunk = 128;

/// The pages that the kernel may back whole, in bytes.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
/// The pools ask for chunks twice as large each time; from this size on they come from regions of huge pages.
constexpr std::size_t kSmallestHugeChunk = std::size_t{64} << 10;

#if defined(__SANITIZE_ADDRESS__)  // GCC
constexpr bool kSanitized = true;
#elif defined(__has_feature)  // Clang
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

/// Where the pools take their larger chunks: regions of whole huge pages, which the kernel is asked to back as such,
/// carved one chunk after another. The nodes of a scene of ten thousand lie across some 5 MB, 1,200 pages of 4 KB, and
/// a frame walks them all: in pages of 2 MB the address translation of the walk needs a few entries instead of one a
/// page, and the frames of such scenes took less time in every run. Smaller chunks, which a pool takes first, come from
/// the ordinary heap. A region goes back when all that was carved from it has: the pools keep their chunks for as long
/// as they live, and only a block too large for any pool is given back.
class HugePageChunks final : public std::pmr::memory_resource {
public:
    std::size_t heldBytes() {
        const std::lock_guard lock(mutex_);
        std::size_t held = 0;
        for (const Region& region : regions_) held += region.size;
        return held;
    }

private:
    struct Region {
        char* begin;
        std::size_t size;
        std::size_t used = 0;
        std::size_t live = 0;  ///< bytes carved from it and not given back
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (bytes < kSmallestHugeChunk) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        const std::lock_guard lock(mutex_);
        Region* region = regions_.empty() ? nullptr : &regions_.back();
        std::size_t at = region ? roundUp(region->used, alignment) : 0;
        if (!region || at > region->size || bytes > region->size - at) {
            region = &addRegion(roundUp(bytes, kHugePage));
            at = 0;
        }
        region->used = at + bytes;
        region->live += bytes;
        return region->begin + at;
    }

    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        if (bytes < kSmallestHugeChunk) return std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
        const std::lock_guard lock(mutex_);
        const auto holder = std::find_if(regions_.begin(), regions_.end(), [block](const Region& region) {
            return block >= region.begin && block < region.begin + region.size;
        });
        if (holder == regions_.end() || (holder->live -= bytes) != 0) return;
        std::free(holder->begin);
        regions_.erase(holder);
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    Region& addRegion(std::size_t size) {
        // No size at all is one too near the largest, which wrapped round when rounded up to whole pages.
        void* begin = size == 0 ? nullptr : std::aligned_alloc(kHugePage, size);
        if (!begin) throw std::bad_alloc();
#if defined(__linux__)
        // Only a wish: where the kernel backs no huge pages, the region is ordinary memory.
        madvise(begin, size, MADV_HUGEPAGE);
#endif
        return regions_.emplace_back(Region{static_cast<char*>(begin), size});
    }

    /// 0 where that would pass the largest size.
    static std::size_t roundUp(std::size_t bytes, std::size_t unit) {
        return bytes > std::numeric_limits<std::size_t>::max() - unit ? 0 : (bytes + unit - 1) / unit * unit;
    }

    std::mutex mutex_;
    std::vector<Region> regions_;
};

/// Never destroyed, as the pools that take from it.
HugePageChunks* hugePageChunks() {
    static auto* const chunks = new HugePageChunks;
    return chunks;
}

/// Pools of blocks that any thread may take and return, under one lock. The standard's synchronized pools keep pools
/// for each thread, which each block taken or returned must first look up under a lock for readers and writers; the
/// scene's nodes are all made on the thread that draws, and a plain lock around one set of pools costs a fraction of
/// that: opening the stickman's board spent 2.8 % of its time in the pools before and 1.1 % after.
class LockedPools final : public std::pmr::memory_resource {
public:
    /// `mostBlocksPerChunk` 0 leaves it to the standard's pools, which double a pool's chunks up to thousands of
    /// blocks.
    LockedPools(std::size_t largestPooled, std::pmr::memory_resource* upstream, std::size_t mostBlocksPerChunk = 0)
        : pools_({.max_blocks_per_chunk = mostBlocksPerChunk, .largest_required_pool_block = largestPooled}, upstream) {
    }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        const std::lock_guard lock(mutex_);
        return pools_.allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        const std::lock_guard lock(mutex_);
        pools_.deallocate(block, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::mutex mutex_;
    std::pmr::unsynchronized_pool_resource pools_;
};

}  // namespace

std::size_t hugePageBytes() {
    return hugePageChunks()->heldBytes();
}

std::pmr::memory_resource* smallBlocks() {
    if constexpr (kSanitized) return std::pmr::new_delete_resource();
    // Never destroyed: objects freed during the program's exit may still return their blocks.
    static auto* const pools = new LockedPools(kLargestPooled, hugePageChunks());
    return pools;
}

std::pmr::memory_resource* lineBlocks() {
    if constexpr (kSanitized) return std::pmr::new_delete_resource();
    // Never destroyed, as above. The pools hand out their blocks aligned to whole lines when asked to.
    static auto* const pools = new LockedPools(kLargestLinePooled, hugePageChunks(), kMostBlocksPerGrowingChunk);
    return pools;
}

std::pmr::memory_resource* spotBlocks() {
    if constexpr (kSanitized) return std::pmr::new_delete_resource();
    // Never destroyed, as above. Only spots are taken from it, so that no other block of their size lies among them.
    static auto* const pools = new LockedPools(kLargestSpotPooled, hugePageChunks());
    return pools;
}

std::pmr::memory_resource* meshBlocks() {
    if constexpr (kSanitized) return std::pmr::new_delete_resource();
    // Never destroyed, as above.
    static auto* const pools = new LockedPools(kLargestMeshPooled, hugePageChunks(), kMostBlocksPerGrowingChunk);
    return pools;
}

}  // namespace kingdom
