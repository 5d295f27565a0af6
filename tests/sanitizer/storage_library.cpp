// A library with thread storage of its own, loaded at run time as the GL driver is: its block is allocated on the
// first touch from each thread.
#include <cstdlib>

namespace {
thread_local void* kept = nullptr;
}

// Keeps a new block of `size` bytes in the library's thread storage alone, and gives that storage's address.
extern "C" void* keepInThreadStorage(std::size_t size) {
    kept = std::malloc(size);
    return &kept;
}
