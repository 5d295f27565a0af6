/*
 * Runs a command's success or failure callback and builds new pairs from old ones, leaving the
 * original unchanged.
 */
#include "tolmmvc/done.h"

namespace kingdom {
namespace {

Done::Callback inTurn(Done::Callback first, Done::Callback second) {
    return [first = std::move(first), second = std::move(second)] {
        // Calling an empty `std::function` throws, so each step is tested and either may be
        // missing.
        if (first) first();
        if (second) second();
    };
}

}  // namespace

void Done::operator()() const {
    if (onSuccess_) onSuccess_();
}

void Done::fail() const {
    if (onFailure_) onFailure_();
}

Done Done::after(Callback step) const {
    return {inTurn(std::move(step), onSuccess_), onFailure_};
}

Done Done::releasing(const Callback& step) const {
    return {inTurn(step, onSuccess_), inTurn(step, onFailure_)};
}

}  // namespace kingdom
