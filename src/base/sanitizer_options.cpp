// The sanitizer runtime's defaults for every program of a sanitizer build. The runtime calls this before main; the
// link pulls it in from this library (see cmake/toolchain.cmake), and ASAN_OPTIONS still overrides it.
//
// intercept_tls_get_addr=0: the runtime records the thread storage that a library loaded at run time (the software GL
// driver's) gets from __tls_get_addr, so that the leak check can read it. It takes the block's bounds from a header
// that glibc placed before such a block long ago and no longer does. Where the block happens to begin 16 bytes into a
// page, which a small block does once in every hundred or so, the runtime takes the allocator's own bookkeeping before
// it for that header, and the leak check then reads an address that makes no sense and fails itself ("Tracer caught
// signal 11") after every test has passed. Whether a block lands there depends on everything allocated before it, so
// the same program failed every time on one machine and never on another. Without the record the check still reads
// those blocks: glibc allocates them, and its table of them hangs from the thread's own storage, which is read.

#if defined(__SANITIZE_ADDRESS__)
#define KINGDOM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KINGDOM_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef KINGDOM_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
