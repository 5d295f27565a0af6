#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace kingdom {

/// The last argument of a command that takes time: what to do once it has succeeded, and what to release when it
/// has not (a refusal, a time-out, a cancelled dialog). The command runs exactly one of the two; both are optional.
/// The player has already been told of a failure when `fail` runs.
class Done {
public:
    using Callback = std::function<void()>;

    Done() = default;
    Done(Callback onSuccess, Callback onFailure) : onSuccess_(std::move(onSuccess)), onFailure_(std::move(onFailure)) {}

    template <class F, class = std::enable_if_t<!std::is_same_v<F, Done> && std::is_invocable_v<F&>>>
    Done(F onSuccess) : onSuccess_(std::move(onSuccess)) {}

    void operator()() const;
    void fail() const;

    /// The same, but `step` runs ahead of the success callback.
    Done after(Callback step) const;
    /// The same, but `step` runs ahead of either callback: the place to lift a lock.
    Done releasing(const Callback& step) const;

private:
    Callback onSuccess_;
    Callback onFailure_;
};

}  // namespace kingdom
