// Loads the library named first and makes its thread storage begin 16 bytes into a page, where the sanitizer runtime
// once took the allocator's bookkeeping for the bounds of the block and the leak check failed itself at the end of the
// program (src/base/sanitizer_options.cpp). It must end cleanly: what the storage keeps is no leak. Given a second
// argument, it also drops a block, which the leak check must report.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
// A block of 8 bytes takes a chunk of 32, its bookkeeping before it included; one more begins on the next page.
constexpr std::size_t kSmall = 8;
constexpr std::uintptr_t kBookkeeping = 16;
constexpr std::size_t kMostTries = 1 << 20;

std::uintptr_t placeInPage(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer) % kPage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: late-thread-storage LIBRARY [leak]\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto keep = reinterpret_cast<void* (*)(std::size_t)>(dlsym(library, "keepInThreadStorage"));
    if (!keep) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }

    // Small blocks until the last one ends a page, so that the storage's block, as small, begins the next.
    std::vector<void*> filler;
    filler.reserve(kMostTries);
    while (filler.size() < kMostTries) {
        filler.push_back(std::malloc(kSmall));
        if (placeInPage(filler.back()) == kPage - kBookkeeping) break;
    }
    const void* storage = keep(100);
    for (void* block : filler) std::free(block);
    if (placeInPage(storage) != kBookkeeping) {
        std::fprintf(stderr, "the thread storage begins %zu bytes into its page, not %zu: the test shows nothing\n",
                     static_cast<std::size_t>(placeInPage(storage)), static_cast<std::size_t>(kBookkeeping));
        return 3;
    }
    if (argc > 2) {
        void* volatile dropped = std::malloc(77);
        dropped = nullptr;
        (void)dropped;
    }
    std::printf("thread storage at %p\n", storage);
    return 0;
}
