#pragma once

#include <cstddef>
#include <memory>

#include "base/small_blocks.h"

namespace kingdom {

class Node;
struct ActionRun;

inline constexpr int kNoTag = -1;

class Action;
struct Glide;

/// A way for the frames of a run to go straight to the action that does the work, past those that hold it: from
/// `from` seconds into the run until just before `until`, seeking the whole comes down to seeking `action` at the
/// run's time less `from`, to the bit.
struct Shortcut {
    Action* action = nullptr;
    double from = 0;
    double until = 0;
    /// The state of `action` when it is a plain move, which the runner may then step without calling it.
    Glide* glide = nullptr;
};

/// A change of a node over time. The functions of "engine/action/actions.h" make them; `Node::runAction` plays one.
/// Each play is one `begin`, any number of `seek`s and one `finish`.
class Action {
public:
    virtual ~Action() = default;

    /// In `smallBlocks()`, beside the other actions and the runs that each frame visits.
    static void* operator new(std::size_t size) { return smallBlocks()->allocate(size); }
    static void operator delete(void* block, std::size_t size) { smallBlocks()->deallocate(block, size); }

    /// In seconds; infinite for an endless action.
    double duration() const { return duration_; }

    virtual void begin(const ActionRun&) {}
    /// Shows the state `time` seconds in. An ease that overshoots asks for times outside the duration.
    virtual void seek(const ActionRun&, double /*time*/) {}
    /// Lands exactly on the end state.
    virtual void finish(const ActionRun&) {}
    /// Seeks to `time` less `start`, where the action began, and tells how the seeks that follow may be cut short, in
    /// the same times as `time`: not at all, unless the action only passes the time on to one of its parts or does the
    /// work itself. The runner steps a run by this whenever the run's shortcut has run out, which makes one call for
    /// each action on the way down a sequence or repeat. What it gives is worth nothing once the run is no longer
    /// active.
    ///
    /// A sequence or repeat hands a part the time as it was given, with the part's start in those times, so that the
    /// action that does the work subtracts the starts of all the levels above it at once, as a step by the shortcut
    /// does: one after the other, they came a last bit apart from the shortcut's `from`, which sums them.
    ///
    /// The shortcut is written into `into`, where each level above narrows its `until` in place. Handed up by value,
    /// it was copied at every level and read back in pieces wider than those it had been written in, which the core
    /// cannot forward from its pending stores: each copy waited for them to reach the cache.
    virtual void seekAndShortcut(const ActionRun& run, double time, double start, Shortcut& into) {
        seek(run, time - start);
        into = {};
    }
    /// The state of the action when it is a plain move that takes time, whose `begin`, `seek` and `finish` then only
    /// do what the same of its `Glide` does, and call out to nothing; null for any other action.
    virtual Glide* plainMove() { return nullptr; }

    virtual std::unique_ptr<Action> clone() const = 0;
    /// The way back. An action that leads to a fixed value has none, and gives a copy of itself.
    virtual std::unique_ptr<Action> reversed() const { return clone(); }

protected:
    explicit Action(double duration) : duration_(duration > 0 ? duration : 0) {}

private:
    double duration_;
};

using ActionPtr = std::unique_ptr<Action>;

}  // namespace kingdom
