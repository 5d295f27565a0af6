#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/prefetch.h"
#include "engine/action/glide.h"
#include "engine/scene/node_spot.h"
#include "engine/scheduler.h"

namespace kingdom {

/// What a frame reads and writes of each run of an `ActionRunner`: one lane a run, kept in arrays in the order in
/// which the runner steps its runs. While a run's step is a plain move, its lane holds the move's state and steps it
/// in the move's place, so that most frames read nothing of a run but its lane and its node's spot, and call nothing.
///
/// What a step only reads is kept apart from what it writes: 48 bytes that change only where the run hands over to
/// its next step or another hand moves the node, and 16 that a step writes: the run's time, and where the move last
/// put the node.
class Lanes {
public:
    std::size_t size() const { return lanes_.size(); }

    /// A lane for a run whose node stands in `spot`, or one that has ended already where the run has lost its node.
    /// Gives its index.
    std::size_t add(NodeSpot* spot) {
        lanes_.push_back({.spotAndFlags = reinterpret_cast<std::uintptr_t>(spot)});
        progress_.emplace_back();
        offsets_.emplace_back();
        return lanes_.size() - 1;
    }

    /// The lane's run has ended: the lane steps no more, and tells so to the next frame, which lets it go.
    void end(std::size_t lane) { lanes_[lane].spotAndFlags = 0; }

    /// Seconds into the lane's run: the frames' times since it began, those in which its node was out of the scene
    /// left out.
    double time(std::size_t lane) const { return progress_[lane].time; }

    /// Steps `glide` in its move's place while the run's time lies before `until` seconds, the move having begun at
    /// `from` seconds and lasting `duration`.
    void takeGlide(std::size_t lane, const Glide& glide, double from, double until, double duration);
    /// Gives the move that the lane stepped its state back, for the actions that hold it to go on, if the lane stepped
    /// one. The lane then steps nothing until it takes a glide again.
    void giveBackGlide(std::size_t lane, Glide& glide);

    /// Steps each lane for a frame `dt` seconds long. A lane whose run must be stepped otherwise than by its glide is
    /// handed to `stepRun`, which may add lanes and end any, and whose lanes added are not stepped in this frame.
    /// Tells whether a lane had ended.
    template <class StepRun>
    bool step(double dt, StepRun&& stepRun);

    /// Puts the lane at `from` in the place of the one at `to`, which has gone, as the runs are.
    void moveLane(std::size_t from, std::size_t to) {
        lanes_[to] = lanes_[from];
        progress_[to] = progress_[from];
        offsets_[to] = offsets_[from];
    }
    /// Keeps the first `count` lanes.
    void resize(std::size_t count) {
        lanes_.resize(count);
        progress_.resize(count);
        offsets_.resize(count);
    }

    /// The least time that does not fall before `end` within the tolerance, as the runner's hand-over asks: for every
    /// time `t`, `t + kTimeTolerance < end` exactly where `t < stepsBefore(end)`, so that a step compares once.
    static double stepsBefore(double end);

private:
    /// Once the nodes outgrow the cache, each step waits on memory for its node's spot. Asking for the spot this many
    /// lanes ahead lets those waits overlap; the lanes themselves are read in order, which the core foresees.
    static constexpr std::size_t kLanesAhead = 16;
    /// The end of a lane's glide while it has none.
    static constexpr double kNever = -std::numeric_limits<double>::infinity();

    // Flags kept in the bits that the spot's alignment leaves free in its address.
    /// The lane holds the state of a move, which the move is to take back when its run is stepped otherwise.
    static constexpr std::uintptr_t kGliding = 1;
    /// That move is by an offset, and takes in whatever else moved the node.
    static constexpr std::uintptr_t kMovesBy = 2;
    static constexpr std::uintptr_t kFlags = kGliding | kMovesBy;
    static_assert(alignof(NodeSpot) > kFlags);

    /// What a step reads and does not write, 48 bytes, packed: the lanes are read in order, and the fewer lines they
    /// take, the fewer a frame of thousands of runs waits on.
    struct Lane {
        /// The address of the spot of the run's node and the flags above; 0 once the run has ended.
        std::uintptr_t spotAndFlags = 0;
        /// While the run's step is a plain move, the lane steps it alone, from `glideFrom` seconds into the run while
        /// the run's time stays below `glideEnd`, which `stepsBefore` gives for the end of the move's window (never
        /// while it has none). A seek of the whole subtracts the same `glideFrom` from the run's time, once, whatever
        /// holds the move.
        double glideFrom = 0;
        double glideEnd = kNever;
        /// The move's duration, which a step divides by as the move's own seek does: a product with one over it now and
        /// then stands a hair off where the seek puts the node, such as beside the origin.
        double duration = 0;
        /// Where the move began and where it leads (for a move by an offset, its start plus the offset, summed as
        /// `Glide::advance` sums them), as floats: a step widens them and takes the way between in doubles, as `blend`
        /// does, which is what a way kept in doubles held, to the bit, in twice the bytes. Set again only where another
        /// hand moves the node and so the move's start.
        Vec2 from;
        Vec2 to;
    };
    static_assert(sizeof(Lane) == 48);

    /// What a step writes, 16 bytes.
    struct Progress {
        /// Seconds since the run's first step, those in which its node was out of the scene left out.
        double time = 0;
        /// Where the move last put the node. A move by an offset takes in where the node stands apart from it; a move
        /// to a place writes it too, so that every step asks the same of it, and does nothing more where it differs.
        Vec2 last;
    };
    static_assert(sizeof(Progress) == 16);

    static NodeSpot* spotOf(const Lane& lane) {
        return reinterpret_cast<NodeSpot*>(lane.spotAndFlags & ~kFlags);  // NOLINT(performance-no-int-to-ptr)
    }

    /// Steps the lanes from `first` to just before `last`, asking for the spots of those `kLanesAhead` further on
    /// where `kAsksAhead`. Tells whether one of them had ended.
    template <bool kAsksAhead, class StepRun>
    bool stepLanes(std::size_t first, std::size_t last, double dt, StepRun& stepRun);

    /// Shows the lane's glide at its run's time, as the move's own step would; short of its end, which a hand-over
    /// shows.
    void glide(Lane& lane, Progress& progress, NodeSpot& spot) {
        if (std::bit_cast<std::uint64_t>(spot.position) != std::bit_cast<std::uint64_t>(progress.last)) [[unlikely]] {
            takeIn(lane, progress, spot);
        }
        progress.last = placeAlong(lane, (progress.time - lane.glideFrom) / lane.duration);
        spot.setPosition(progress.last);
    }
    /// `blend` of the move's ends, and never before the move's start either, where a hand-over that came a hair early,
    /// within the tolerance, left it for a frame that takes no time.
    static Vec2 placeAlong(const Lane& lane, double along) {
#if defined(__SSE2__)
        // Both coordinates at once; the progress held at 0 with no branch.
        const __m128d progress = _mm_max_pd(_mm_set1_pd(along), _mm_setzero_pd());
        const auto widened = [](const Vec2& point) {
            return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&point))));
        };
        const __m128d from = widened(lane.from);
        const __m128d to = widened(lane.to);
        const __m128d placed = _mm_add_pd(from, _mm_mul_pd(_mm_sub_pd(to, from), progress));
        return std::bit_cast<Vec2>(_mm_cvtsd_f64(_mm_castps_pd(_mm_cvtpd_ps(placed))));
#else
        const double progress = std::max(0.0, along);
        const auto between = [progress](double start, double end) {
            return static_cast<float>(start + (end - start) * progress);
        };
        return {between(lane.from.x, lane.to.x), between(lane.from.y, lane.to.y)};
#endif
    }
    /// Where the lane's move began.
    static Vec2 startOf(const Lane& lane) {
        return lane.from;
    }
    /// Sets where the lane's move begins and where it leads.
    static void setEnds(Lane& lane, Vec2 from, Vec2 to);
    /// Where the node stands apart from where the lane last put it, moved by another hand or left where it stood to
    /// the sign of a zero: as `Glide::advance`, a move by an offset adds the difference to its start, which is seldom
    /// and so written seldom. A move to a place goes on as it was.
    [[gnu::noinline]] void takeIn(Lane& lane, const Progress& progress, const NodeSpot& spot);

    std::vector<Lane> lanes_;
    /// Side by side with `lanes_`.
    std::vector<Progress> progress_;
    /// Side by side with `lanes_`: the offset of a lane's move by one, which a step reads only where another hand has
    /// moved the node.
    std::vector<Vec2> offsets_;
};

template <class StepRun>
bool Lanes::step(double dt, StepRun&& stepRun) {
    // The last lanes have no lanes that far ahead to ask for, and are stepped apart, so that the others need not ask
    // whether they have.
    const std::size_t count = lanes_.size();
    const std::size_t asking = count > kLanesAhead ? count - kLanesAhead : 0;
    const bool ended = stepLanes<true>(0, asking, dt, stepRun);
    return stepLanes<false>(asking, count, dt, stepRun) || ended;
}

template <bool kAsksAhead, class StepRun>
bool Lanes::stepLanes(std::size_t first, std::size_t last, double dt, StepRun& stepRun) {
    bool ended = false;
    // Kept apart from the vectors, which a step's writes of the spot's marks could otherwise alias: found again only
    // after a run has been stepped otherwise, which may add lanes.
    Lane* lane = lanes_.data() + first;
    Lane* end = lanes_.data() + last;
    Progress* progress = progress_.data() + first;
    for (; lane != end; ++lane, ++progress) {
        // A step of a move reads and writes only the node's spot: whether it is in the scene, its marks and where it
        // stands. A dead lane's spot is null, which is only handed on. The flags fall within the line of the spot's
        // first bytes.
        if constexpr (kAsksAhead) {
            prefetchLine(reinterpret_cast<const void*>(lane[kLanesAhead].spotAndFlags));  // NOLINT
        }
        NodeSpot* spot = spotOf(*lane);
        if (!spot) {
            ended = true;
            continue;
        }
        if (!spot->inScene) continue;
        progress->time += dt;
        if (progress->time < lane->glideEnd) [[likely]] {
            glide(*lane, *progress, *spot);
        } else {
            const auto index = static_cast<std::size_t>(lane - lanes_.data());
            stepRun(index);
            lane = &lanes_[index];
            progress = &progress_[index];
            end = lanes_.data() + last;
        }
    }
    return ended;
}

}  // namespace kingdom
