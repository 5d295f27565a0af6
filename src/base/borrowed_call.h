#pragma once

#include <type_traits>

namespace kingdom {

/// A callable borrowed for the length of one call, for a function that calls what it is given and keeps nothing of
/// it: a `std::function` copies a lambda that captures more than two pointers into memory of its own, as the frame's
/// record paid for in a list's glide once for each run of rows added and each row's stencil whose content it draws
/// apart. The callable must outlive the call.
template <class... Args>
class BorrowedCall {
public:
    template <class Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, BorrowedCall>)
        BorrowedCall(Callable&& callable)  // NOLINT(google-explicit-constructor): given the lambda itself
        : callable_(static_cast<const void*>(&callable)), call_([](const void* callable, Args... args) {
              (*static_cast<std::remove_reference_t<Callable>*>(const_cast<void*>(callable)))(args...);
          }) {}
    void operator()(Args... args) const { call_(callable_, args...); }

private:
    const void* callable_;
    void (*call_)(const void*, Args...);
};

}  // namespace kingdom
