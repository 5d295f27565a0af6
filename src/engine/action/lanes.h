#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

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
/// its next step, and 16 that a step writes: the run's time, and where a move by an offset last put the node.
class Lanes {
public:
    std::size_t size() const { return lanes_.size(); }

    /// A lane for a run whose node stands in `spot`, or one that has ended already where the run has lost its node.
    /// Gives its index.
    std::size_t add(NodeSpot* spot) {
        lanes_.push_back({.spotAndFlags = reinterpret_cast<std::uintptr_t>(spot)});
        progress_.emplace_back();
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
    }
    /// Keeps the first `count` lanes.
    void resize(std::size_t count) {
        lanes_.resize(count);
        progress_.resize(count);
    }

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

    /// What a step reads and does not write, 48 bytes: four lanes to three lines.
    struct Lane {
        /// The address of the spot of the run's node and the flags above; 0 once the run has ended.
        std::uintptr_t spotAndFlags = 0;
        /// While the run's step is a plain move, the lane steps it alone, from `glideFrom` seconds into the run until
        /// just before `glideUntil` (no time at all while it has none). A seek of the whole subtracts the same
        /// `glideFrom` from the run's time, once, whatever holds the move.
        double glideFrom = 0;
        double glideUntil = kNever;
        /// The move's duration, which a step divides by as the move's own seek does: a product with one over it now and
        /// then stands a hair off where the seek puts the node, such as beside the origin.
        double duration = 0;
        /// The move's `Glide::from` and `Glide::value`: where it began, and where it leads or how far. `from` changes
        /// only where another hand moves the node meanwhile.
        Vec2 from;
        Vec2 value;
    };
    static_assert(sizeof(Lane) == 48);

    /// What a step writes, 16 bytes.
    struct Progress {
        /// Seconds since the run's first step, those in which its node was out of the scene left out.
        double time = 0;
        /// Where a move by an offset last put the node; a move to a place does not read it, nor write it.
        Vec2 last;
    };
    static_assert(sizeof(Progress) == 16);

    static NodeSpot* spotOf(const Lane& lane) {
        return reinterpret_cast<NodeSpot*>(lane.spotAndFlags & ~kFlags);  // NOLINT(performance-no-int-to-ptr)
    }

    /// Shows the lane's glide at its run's time, as the move's own step would; short of its end, which a hand-over
    /// shows.
    static void glide(Lane& lane, Progress& progress, NodeSpot& spot) {
        // Never before the move's start either, where a hand-over that came a hair early, within the tolerance, left
        // it for a frame that takes no time.
        const double along = std::max(0.0, (progress.time - lane.glideFrom) / lane.duration);
        if (lane.spotAndFlags & kMovesBy) {
            // As `Glide::advance`, which adds where the node stands less where the move put it: nothing, but for the
            // sign of a zero, unless another hand moved the node meanwhile, which is seldom and so written seldom.
            if (std::bit_cast<std::uint64_t>(spot.position) != std::bit_cast<std::uint64_t>(progress.last))
                [[unlikely]] {
                lane.from += spot.position - progress.last;
            }
            progress.last = blend(lane.from, lane.from + lane.value, along);
            spot.setPosition(progress.last);
        } else {
            spot.setPosition(blend(lane.from, lane.value, along));
        }
    }

    std::vector<Lane> lanes_;
    /// Side by side with `lanes_`.
    std::vector<Progress> progress_;
};

template <class StepRun>
bool Lanes::step(double dt, StepRun&& stepRun) {
    bool ended = false;
    const std::size_t count = lanes_.size();
    const std::size_t prefetched = count > kLanesAhead ? count - kLanesAhead : 0;
    // Kept apart from the vectors, which a step's writes of the spot's marks could otherwise alias: found again only
    // after a run has been stepped otherwise, which may add lanes.
    Lane* lane = lanes_.data();
    Progress* progress = progress_.data();
    for (std::size_t index = 0; index < count; ++index, ++lane, ++progress) {
        // A step of a move reads and writes only the node's spot: whether it is in the scene, its marks and where it
        // stands. A dead lane's spot is null, which is only handed on. The flags fall within the line of the spot's
        // first bytes.
        if (index < prefetched) {
            prefetchLine(reinterpret_cast<const void*>(lane[kLanesAhead].spotAndFlags));  // NOLINT
        }
        NodeSpot* spot = spotOf(*lane);
        if (!spot) {
            ended = true;
            continue;
        }
        if (!spot->inScene) continue;
        progress->time += dt;
        if (progress->time + kTimeTolerance < lane->glideUntil) [[likely]] {
            glide(*lane, *progress, *spot);
        } else {
            stepRun(index);
            lane = &lanes_[index];
            progress = &progress_[index];
        }
    }
    return ended;
}

}  // namespace kingdom
