// The actions that are made of others: sequences, parallels, repeats and eases.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <numbers>

#include "engine/action/action_runner.h"
#include "engine/action/actions.h"
#include "engine/action/glide.h"
#include "engine/scene/node.h"
#include "engine/scheduler.h"

namespace kingdom::act {
namespace {

using Actions = std::vector<ActionPtr>;
using Curve = std::function<double(double)>;

constexpr double kForever = std::numeric_limits<double>::infinity();
/// Makes the back curves overshoot by a tenth.
constexpr double kOvershoot = 1.70158;

bool hasReached(double time, double end) {
    return time + kTimeTolerance >= end;
}

Actions mapped(const Actions& actions, ActionPtr (Action::*make)() const) {
    Actions results;
    for (const ActionPtr& action : actions) results.push_back((*action.*make)());
    return results;
}

double totalDuration(const Actions& actions) {
    double total = 0;
    for (const ActionPtr& action : actions) total += action->duration();
    return total;
}

double longestDuration(const Actions& actions) {
    double longest = 0;
    for (const ActionPtr& action : actions) longest = std::max(longest, action->duration());
    return longest;
}

/// Plays steps one after another. A step that has finished is not entered again when an ease runs time backwards,
/// and the last one that takes time is left to overshoot; whatever follows it waits for `finish`.
///
/// Its parts are its steps, or a repeat's one round, which is each of its steps. Where they are all plain moves, or all
/// chains of plain moves, as the legs of a swing and the rounds of it are, it begins, seeks and finishes them itself as
/// their own functions would, without calling them: such a step calls out to nothing, so the run stays active and its
/// node alive throughout, and nothing need be asked after each. The hand-over from one leg of a swing to the next,
/// which every moving node makes, then makes no virtual call below the repeat, where it made one for each action on
/// the way down and for each step that it began or finished.
class Chain : public Action {
public:
    void begin(const ActionRun&) final { restart(); }

    // An ease or a parallel that holds the chain has no use for the shortcut, which costs a few sums.
    void seek(const ActionRun& run, double time) final {
        Shortcut discarded;
        seekAndShortcut(run, time, 0, discarded);
    }

    // Until the step that a seek comes to ends, the chain only hands the time on to it, so that the step's shortcut
    // is the chain's. A seek that has passed every step, or turned an empty round, has no step and so none.
    void seekAndShortcut(const ActionRun& run, double time, double start, Shortcut& into) final {
        if (!run.isActive()) {
            into = {};
            return;
        }
        NodeSpot& spot = *run.spot;
        switch (parts_) {
            case Parts::Moves: return walk<Parts::Moves>(run, spot, time, start, into);
            case Parts::ChainsOfMoves: return walk<Parts::ChainsOfMoves>(run, spot, time, start, into);
            case Parts::Any: break;
        }
        walk<Parts::Any>(run, spot, time, start, into);
    }

    void finish(const ActionRun& run) final {
        if (!run.isActive()) return;
        NodeSpot& spot = *run.spot;
        switch (parts_) {
            case Parts::Moves: return finishAll<Parts::Moves>(run, spot);
            case Parts::ChainsOfMoves: return finishAll<Parts::ChainsOfMoves>(run, spot);
            case Parts::Any: return finishAll<Parts::Any>(run, spot);
        }
    }

protected:
    /// A sequence of `steps`.
    explicit Chain(Actions steps) : Action(totalDuration(steps)), actions_(std::move(steps)), steps_(actions_.size()) {
        noteParts();
    }
    /// A repeat of `round`, `times` over, which may be infinite.
    Chain(ActionPtr round, double times)
        : Action(times == kForever ? kForever : round->duration() * times),
          actions_(listOf(std::move(round))),
          steps_(times == kForever ? kEndless : static_cast<std::size_t>(std::max(times, 0.0))) {
        noteParts();
    }
    const Actions& parts() const { return actions_; }

private:
    /// What the parts are, which says how the chain walks them.
    enum class Parts : std::uint8_t {
        Any,
        Moves,          ///< plain moves, each stepped by its `Glide`
        ChainsOfMoves,  ///< chains whose parts are plain moves
    };
    /// The steps of a repeat that never ends.
    static constexpr std::size_t kEndless = std::numeric_limits<std::size_t>::max();

    void noteParts() {
        if (actions_.empty()) return;
        first_ = actions_.front().get();
        const auto isMove = [](const ActionPtr& part) { return part->plainMove() != nullptr; };
        const auto isChainOfMoves = [](const ActionPtr& part) {
            const auto* chain = dynamic_cast<const Chain*>(part.get());
            return chain && chain->parts_ == Parts::Moves;
        };
        if (std::ranges::all_of(actions_, isMove)) {
            parts_ = Parts::Moves;
            for (const ActionPtr& part : actions_) {
                Glide* glide = part->plainMove();
                legs_.push_back({part.get(), glide, *glide, part->duration()});
            }
        } else if (std::ranges::all_of(actions_, isChainOfMoves)) {
            parts_ = Parts::ChainsOfMoves;
        }
    }
    void restart() {
        index_ = 0;
        stepStart_ = 0;
        current_ = nullptr;
    }
    bool hasStep(std::size_t index) const { return index < steps_; }
    bool repeatsForever() const { return steps_ == kEndless; }
    /// The part that the step at `index` plays: a repeat's one round is each of its steps.
    std::size_t partOf(std::size_t index) const { return actions_.size() == 1 ? 0 : index; }

    /// Seeks the steps from the one at hand on, as `seekAndShortcut` does for a run that is active, whose node stands
    /// in `spot`, and writes the shortcut into `into`.
    ///
    /// A step's start and end are in the times given: the chain's start and the step's own within the chain, summed
    /// level by level on the way down. The shortcut's `from` is the start of the step that does the work, and its
    /// `until` the least of the ends that the levels test the time against, so that a lane that steps a move in its
    /// place computes what this seek does, to the bit, and hands over in the frame in which it would move on.
    template <Parts kParts>
    void walk(const ActionRun& run, NodeSpot& spot, double time, double start, Shortcut& into) {
        // Only a part of any kind may call out, and so stop the run or remove its node.
        while ((kParts != Parts::Any || run.isActive()) && (current_ || hasStep(index_))) {
            Action& current = enterStep<kParts>(run, spot);
            const double length = lengthOf<kParts>(current);
            const double endWithin = stepStart_ + length;
            const double end = start + endWithin;
            if (!hasReached(std::max(time, start), end) || hasReached(endWithin, duration())) {
                // Never before the step's start once a step has passed, where a hand-over within the tolerance came a
                // hair early; before the first, an ease that overshoots asks for times before the chain's start.
                const double from = start + stepStart_;
                seekStep<kParts>(run, spot, stepStart_ > 0 ? std::max(time, from) : time, from, into);
                // The last step that takes time is left to overshoot.
                if (!hasReached(endWithin, duration())) into.until = std::min(into.until, end);
                return;
            }
            finishStep<kParts>(run, spot);
            // Endless rounds that take no time get one turn a frame; a plain move, and so a chain of them, takes time.
            if (kParts == Parts::Any && length == 0 && repeatsForever()) break;
        }
        into = {};
    }

    template <Parts kParts>
    void finishAll(const ActionRun& run, NodeSpot& spot) {
        while ((kParts != Parts::Any || run.isActive()) && hasStep(index_)) finishStep<kParts>(run, spot);
    }

    // Each of these does what the step's own function does, for parts of the kind `kParts`. A plain move's duration
    // and where it leads are read from its leg, and not from the move, which lies elsewhere in memory; its state is
    // written before it is read.

    /// The duration of `current`, the step at hand.
    template <Parts kParts>
    double lengthOf(const Action& current) const {
        if constexpr (kParts == Parts::Moves) {
            return legs_[partOf(index_)].duration;
        } else {
            return current.duration();
        }
    }

    template <Parts kParts>
    Action& enterStep(const ActionRun& run, NodeSpot& spot) {
        if (!current_) {
            const std::size_t part = partOf(index_);
            if constexpr (kParts == Parts::Moves) {
                const Leg& leg = legs_[part];
                current_ = leg.move;
                leg.glide->begin(leg.way, spot.position);
                return *current_;
            }
            current_ = part == 0 ? first_ : actions_[part].get();
            if constexpr (kParts == Parts::ChainsOfMoves) {
                static_cast<Chain&>(*current_).restart();
            } else {
                current_->begin(run);
            }
        }
        return *current_;
    }

    /// Seeks the step at hand to `time` less `from`, its start, and writes its shortcut into `into`.
    template <Parts kParts>
    void seekStep(const ActionRun& run, NodeSpot& spot, double time, double from, Shortcut& into) {
        if constexpr (kParts == Parts::Moves) {
            const Leg& leg = legs_[partOf(index_)];
            Glide& glide = *leg.glide;
            glide.show(spot, (time - from) / leg.duration);
            into = {current_, from, kForever, &glide};
        } else if constexpr (kParts == Parts::ChainsOfMoves) {
            static_cast<Chain&>(*current_).walk<Parts::Moves>(run, spot, time, from, into);
        } else {
            current_->seekAndShortcut(run, time, from, into);
        }
    }

    template <Parts kParts>
    void finishStep(const ActionRun& run, NodeSpot& spot) {
        Action& current = enterStep<kParts>(run, spot);
        const std::size_t part = partOf(index_);
        const double length = lengthOf<kParts>(current);
        ++index_;
        stepStart_ += length;
        current_ = nullptr;
        if constexpr (kParts == Parts::Moves) {
            legs_[part].glide->show(spot, 1);
        } else if constexpr (kParts == Parts::ChainsOfMoves) {
            static_cast<Chain&>(current).finishAll<Parts::Moves>(run, spot);
        } else {
            current.finish(run);
        }
    }

    Actions actions_;
    std::size_t steps_;
    Parts parts_ = Parts::Any;
    /// A part that is a plain move: the move, its state, where it leads or how far (`Glide::value` and `by`), and for
    /// how long.
    struct Leg {
        Action* move;
        Glide* glide;
        Glide way;
        double duration;
    };
    /// In `smallBlocks()`, among the actions and the runs, as the chain itself is: from the heap, their first read at a
    /// hand-over was where its samples lay thickest, at ten thousand nodes.
    std::pmr::vector<Leg> legs_{smallBlocks()};
    /// The first part, kept here so that a repeat enters its next round without reading `actions_`, which the heap
    /// holds.
    Action* first_ = nullptr;
    std::size_t index_ = 0;
    double stepStart_ = 0;
    /// The step at `index_` once it has begun, kept so that each frame goes straight to it.
    Action* current_ = nullptr;
};

class Sequence final : public Chain {
public:
    explicit Sequence(Actions steps) : Chain(std::move(steps)) {}

    ActionPtr clone() const override { return sequence(mapped(parts(), &Action::clone)); }
    ActionPtr reversed() const override {
        Actions back = mapped(parts(), &Action::reversed);
        std::reverse(back.begin(), back.end());
        return sequence(std::move(back));
    }
};

class Repeat final : public Chain {
public:
    /// `times` may be infinite.
    Repeat(ActionPtr round, double times) : Chain(std::move(round), times), times_(times) {}

    ActionPtr clone() const override { return std::make_unique<Repeat>(parts().front()->clone(), times_); }
    ActionPtr reversed() const override { return std::make_unique<Repeat>(parts().front()->reversed(), times_); }

private:
    double times_;
};

class Parallel final : public Action {
public:
    explicit Parallel(Actions parts)
        : Action(longestDuration(parts)), parts_(std::move(parts)), finished_(parts_.size()) {}

    void begin(const ActionRun& run) override {
        finished_.assign(parts_.size(), false);
        for (const ActionPtr& part : parts_) part->begin(run);
    }

    void seek(const ActionRun& run, double time) override {
        for (std::size_t index = 0; index < parts_.size() && run.isActive(); ++index) {
            const double end = parts_[index]->duration();
            if (hasReached(time, end) && end < duration()) {
                finishPart(run, index);
            } else if (!finished_[index]) {
                parts_[index]->seek(run, time);
            }
        }
    }

    void finish(const ActionRun& run) override {
        for (std::size_t index = 0; index < parts_.size() && run.isActive(); ++index) finishPart(run, index);
    }

    ActionPtr clone() const override { return parallel(mapped(parts_, &Action::clone)); }
    ActionPtr reversed() const override {
        Actions back;
        for (const ActionPtr& part : parts_) {
            back.push_back(sequence(delay(duration() - part->duration()), part->reversed()));
        }
        return parallel(std::move(back));
    }

private:
    void finishPart(const ActionRun& run, std::size_t index) {
        if (finished_[index]) return;
        finished_[index] = true;
        parts_[index]->finish(run);
    }

    Actions parts_;
    std::vector<bool> finished_;
};

/// The curve that runs `curve` backwards: an ease in becomes an ease out.
Curve mirrored(Curve curve) {
    return [curve = std::move(curve)](double t) { return 1 - curve(1 - t); };
}

/// `in` over the first half, and its mirror over the second.
Curve inAndOut(Curve in) {
    return [in = std::move(in)](double t) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; };
}

Curve backIn(double overshoot) {
    return [overshoot](double t) { return t * t * ((overshoot + 1) * t - overshoot); };
}

double sineIn(double t) {
    return 1 - std::cos(t * std::numbers::pi / 2);
}

Curve power(double rate) {
    return [rate](double t) { return rate > 0 ? std::pow(t, rate) : t; };
}

class Ease final : public Action {
public:
    Ease(ActionPtr inner, Curve curve)
        : Action(inner->duration()), inner_(std::move(inner)), curve_(std::move(curve)) {}

    void begin(const ActionRun& run) override { inner_->begin(run); }
    void seek(const ActionRun& run, double time) override {
        const bool bends = time > 0 && time < duration() && duration() != kForever;
        inner_->seek(run, bends ? curve_(time / duration()) * duration() : time);
    }
    void finish(const ActionRun& run) override { inner_->finish(run); }

    ActionPtr clone() const override { return ease(inner_->clone(), curve_); }
    ActionPtr reversed() const override { return ease(inner_->reversed(), mirrored(curve_)); }

private:
    ActionPtr inner_;
    Curve curve_;
};

}  // namespace

ActionPtr sequence(std::vector<ActionPtr> steps) {
    std::erase(steps, nullptr);
    return std::make_unique<Sequence>(std::move(steps));
}

ActionPtr parallel(std::vector<ActionPtr> parts) {
    std::erase(parts, nullptr);
    return std::make_unique<Parallel>(std::move(parts));
}

ActionPtr repeat(ActionPtr action, int times) {
    return std::make_unique<Repeat>(std::move(action), times);
}

ActionPtr repeatForever(ActionPtr action) {
    return std::make_unique<Repeat>(std::move(action), kForever);
}

ActionPtr ease(ActionPtr action, std::function<double(double)> curve) {
    return std::make_unique<Ease>(std::move(action), std::move(curve));
}

ActionPtr easeBackIn(ActionPtr action) {
    return ease(std::move(action), backIn(kOvershoot));
}

ActionPtr easeBackOut(ActionPtr action) {
    return ease(std::move(action), mirrored(backIn(kOvershoot)));
}

ActionPtr easeSineIn(ActionPtr action) {
    return ease(std::move(action), sineIn);
}

ActionPtr easeSineOut(ActionPtr action) {
    return ease(std::move(action), mirrored(sineIn));
}

ActionPtr easeSineInOut(ActionPtr action) {
    return ease(std::move(action), inAndOut(sineIn));
}

ActionPtr easeIn(ActionPtr action, double rate) {
    return ease(std::move(action), power(rate));
}

ActionPtr easeOut(ActionPtr action, double rate) {
    return ease(std::move(action), power(rate > 0 ? 1 / rate : 1));
}

}  // namespace kingdom::act
