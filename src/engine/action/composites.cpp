// The actions that are made of others: sequences, parallels, repeats and eases.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/action/action_runner.h"
#include "engine/action/actions.h"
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
class Chain : public Action {
public:
    void begin(const ActionRun&) final {
        index_ = 0;
        stepStart_ = 0;
        current_ = nullptr;
    }

    // An ease or a parallel that holds the chain has no use for the shortcut, which costs a few sums.
    void seek(const ActionRun& run, double time) final { seekAndShortcut(run, time); }

    // Until the step that a seek comes to ends, the chain only hands the time on to it, so that the step's shortcut
    // is the chain's. A seek that has passed every step, or turned an empty round, has no step and so none.
    Shortcut seekAndShortcut(const ActionRun& run, double time) final {
        while (run.isActive() && (current_ || hasStep(index_))) {
            Action& current = enterStep(run);
            const double end = stepStart_ + current.duration();
            if (!hasReached(std::max(time, 0.0), end) || hasReached(end, duration())) {
                return through(current,
                               current.seekAndShortcut(run, stepStart_ > 0 ? std::max(0.0, time - stepStart_) : time));
            }
            finishStep(run);
            // Endless rounds that take no time get one turn a frame.
            if (current.duration() == 0 && repeatsForever()) return {};
        }
        return {};
    }

    void finish(const ActionRun& run) final {
        while (run.isActive() && hasStep(index_)) finishStep(run);
    }

protected:
    using Action::Action;

private:
    virtual bool hasStep(std::size_t index) const = 0;
    virtual Action& step(std::size_t index) const = 0;
    virtual bool repeatsForever() const { return false; }

    /// The shortcut `inner` of `current`, the step that has begun, as a shortcut of the whole.
    Shortcut through(const Action& current, Shortcut inner) const {
        if (!inner.action) return {};
        const double end = stepStart_ + current.duration();
        inner.from += stepStart_;
        inner.until += stepStart_;
        // The last step that takes time is left to overshoot.
        if (!hasReached(end, duration())) inner.until = std::min(inner.until, end);
        return inner;
    }

    Action& enterStep(const ActionRun& run) {
        if (!current_) {
            current_ = &step(index_);
            current_->begin(run);
        }
        return *current_;
    }

    void finishStep(const ActionRun& run) {
        Action& current = enterStep(run);
        ++index_;
        stepStart_ += current.duration();
        current_ = nullptr;
        current.finish(run);
    }

    std::size_t index_ = 0;
    double stepStart_ = 0;
    /// The step at `index_` once it has begun, kept so that each frame goes straight to it.
    Action* current_ = nullptr;
};

class Sequence final : public Chain {
public:
    explicit Sequence(Actions steps) : Chain(totalDuration(steps)), steps_(std::move(steps)) {}

    ActionPtr clone() const override { return sequence(mapped(steps_, &Action::clone)); }
    ActionPtr reversed() const override {
        Actions back = mapped(steps_, &Action::reversed);
        std::reverse(back.begin(), back.end());
        return sequence(std::move(back));
    }

private:
    bool hasStep(std::size_t index) const override { return index < steps_.size(); }
    Action& step(std::size_t index) const override { return *steps_[index]; }

    Actions steps_;
};

class Repeat final : public Chain {
public:
    /// `times` may be infinite.
    Repeat(ActionPtr round, double times)
        : Chain(times == kForever ? kForever : round->duration() * times), round_(std::move(round)), times_(times) {}

    ActionPtr clone() const override { return std::make_unique<Repeat>(round_->clone(), times_); }
    ActionPtr reversed() const override { return std::make_unique<Repeat>(round_->reversed(), times_); }

private:
    bool hasStep(std::size_t index) const override { return static_cast<double>(index) < times_; }
    Action& step(std::size_t) const override { return *round_; }
    bool repeatsForever() const override { return times_ == kForever; }

    ActionPtr round_;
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
