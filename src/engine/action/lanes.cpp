#include "engine/action/lanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kingdom {

namespace {

/// Numbers the doubles in their order, the finite ones and the infinities one after another, both zeros as one.
std::int64_t rankOf(double value) {
    const auto bits = std::bit_cast<std::int64_t>(value);
    return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
}
double ranked(std::int64_t rank) {
    return rank < 0 ? -std::bit_cast<double>(-rank) : std::bit_cast<double>(rank);
}

}  // namespace

double Lanes::stepsBefore(double end) {
    if (!std::isfinite(end)) return end;
    // A sum rounds monotonically, so the times that fall before `end` are all those below one bound, which lies a
    // double or two from `end` less the tolerance, but for an end beside the tolerance, near which doubles are finer:
    // bracketed from that guess by steps that double, then halved down to neighbours.
    const auto falls = [end](std::int64_t rank) { return ranked(rank) + kTimeTolerance < end; };
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::int64_t lowest = rankOf(-kInfinity);
    const std::int64_t highest = rankOf(kInfinity);
    std::int64_t outside = rankOf(end - kTimeTolerance);
    std::int64_t inside = outside;
    if (falls(outside)) {
        for (std::int64_t step = 1; falls(outside = std::min(inside + step, highest)); step *= 2) inside = outside;
    } else {
        for (std::int64_t step = 1; !falls(inside = std::max(outside - step, lowest)); step *= 2) outside = inside;
    }
    while (outside - inside > 1) {
        const std::int64_t middle = inside + (outside - inside) / 2;
        (falls(middle) ? inside : outside) = middle;
    }
    return ranked(outside);
}

void Lanes::takeGlide(std::size_t lane, const Glide& glide, double from, double until, double duration) {
    Lane& taken = lanes_[lane];
    taken.spotAndFlags = (taken.spotAndFlags & ~kFlags) | kGliding | (glide.by ? kMovesBy : 0);
    taken.glideFrom = from;
    taken.glideEnd = stepsBefore(until);
    taken.duration = duration;
    setEnds(taken, glide.from, glide.by ? glide.from + glide.value : glide.value);
    progress_[lane].last = glide.last;
    offsets_[lane] = glide.value;
}

void Lanes::setEnds(Lane& lane, Vec2 from, Vec2 to) {
    lane.from = from;
    lane.to = to;
}

void Lanes::giveBackGlide(std::size_t lane, Glide& glide) {
    Lane& given = lanes_[lane];
    if (!(given.spotAndFlags & kGliding)) return;
    glide.from = startOf(given);
    glide.last = progress_[lane].last;
    given.spotAndFlags &= ~kFlags;
    given.glideEnd = kNever;
}

void Lanes::takeIn(Lane& lane, const Progress& progress, const NodeSpot& spot) {
    if (!(lane.spotAndFlags & kMovesBy)) return;
    const Vec2 from = startOf(lane) + (spot.position - progress.last);
    setEnds(lane, from, from + offsets_[static_cast<std::size_t>(&lane - lanes_.data())]);
}

}  // namespace kingdom
