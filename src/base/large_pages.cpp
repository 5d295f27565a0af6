#include "base/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace kingdom {
namespace {

constexpr std::size_t kPageSize = 2 << 20;
constexpr std::size_t kSmallestBlock = kPageSize / 8;

std::size_t roundedUp(std::size_t size) {
    return (size + kPageSize - 1) / kPageSize * kPageSize;
}

class LargePages final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t size, std::size_t alignment) override {
        if (size < kSmallestBlock) return std::pmr::new_delete_resource()->allocate(size, alignment);

        // One page more than is needed, so that the block can start on a page's edge; the rest is cut off.
        size = roundedUp(size);
        void* mapped = ::mmap(nullptr, size + kPageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto address = reinterpret_cast<std::uintptr_t>(mapped);
        const std::size_t lead = roundedUp(address) - address;
        char* block = static_cast<char*>(mapped) + lead;
        if (lead > 0) ::munmap(mapped, lead);
        ::munmap(block + size, kPageSize - lead);
        ::madvise(block, size, MADV_HUGEPAGE);  // a wish: without it the block works all the same
        return block;
    }

    void do_deallocate(void* block, std::size_t size, std::size_t alignment) override {
        if (size < kSmallestBlock) return std::pmr::new_delete_resource()->deallocate(block, size, alignment);
        ::munmap(block, roundedUp(size));
    }

    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource* largePages() {
    static LargePages stateless;
    return &stateless;
}

}  // namespace kingdom
