/*
 * Makes the single actions, such as moves, fades and callbacks, that change one node. Those built
 * on `Gradual` turn seconds into progress in `seek` and hand it to their `show`; `finish` shows
 * progress 1, whatever the last frame reached. `Instant` does its work in `finish` alone. Starting
 * values are stored in the action by `begin`, so `begin` has to come before the first `seek`, and
 * one object cannot serve two plays at once.
 */
#include "engine/action/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/action/action_runner.h"
#include "engine/action/glide.h"
#include "engine/scene/node.h"

namespace kingdom::act {
namespace {

constexpr float kFullTurn = 360;

/// An action whose state follows from its progress, 0 to 1, which `Self::show(node, progress)` shows: called
/// directly, so that a frame's step of a move is one virtual call.
template <class Self>
class Gradual : public Action {
public:
    explicit Gradual(double seconds) : Action(seconds) {}

    void seek(const ActionRun& run, double time) final {
        // An action of no length shows nothing here, as the progress would be a division by zero;
        // its state appears in `finish`.
        if (duration() > 0) self().show(*run.node, time / duration());
    }
    void finish(const ActionRun& run) final { self().show(*run.node, 1); }
    void seekAndShortcut(const ActionRun& run, double time, double start, Shortcut& into) final {
        seek(run, time - start);
        // The end is left open as infinity, since the action does not know what holds it; the
        // levels above and the runner narrow it.
        into = {this, start, std::numeric_limits<double>::infinity(), plainMove()};
    }
    Glide* plainMove() final { return duration() > 0 ? self().glide() : nullptr; }
    ActionPtr clone() const final { return std::make_unique<Self>(self()); }

protected:
    /// The state of a plain move, for the runner to step in its place; none for any other action.
    Glide* glide() { return nullptr; }

private:
    // The cast holds only while `Self` is the very class that derives from `Gradual<Self>`.
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};

/// Whether an action's value is where it leads, or how far.
enum class Aim { To, By };

class Move final : public Gradual<Move> {
public:
    Move(double seconds, Aim aim, Vec2 value, float height = 0, int jumps = 0)
        : Gradual(seconds), glide_{.value = value, .by = aim == Aim::By}, height_(height), jumps_(jumps) {}

    void begin(const ActionRun& run) override { glide_.begin(run.node->position()); }
    ActionPtr reversed() const override {
        return glide_.by ? std::make_unique<Move>(duration(), Aim::By, -glide_.value, height_, jumps_) : clone();
    }

private:
    // Lets the base call the private `show` and `glide`, which it reaches through `self()` and not
    // through virtual calls.
    friend Gradual;
    void show(Node& node, double progress) {
        glide_.advance(node.position(), progress);
        if (jumps_ > 0) {
            // The place within the current jump, 0 to 1. With two jumps, progress 0.25 gives phase
            // 0.5, where 4 * 0.5 * 0.5 is 1 and the node stands the full height off its path. At
            // progress 1 the phase wraps to 0, so the last jump ends on the path.
            const auto phase = static_cast<float>(std::fmod(progress * jumps_, 1));
            // The arc goes into `glide_.last` itself, so that it stays the position the node is
            // given.
            glide_.last.y += height_ * 4 * phase * (1 - phase);
        }
        node.setPosition(glide_.last);
    }
    /// A jump is not a plain move.
    Glide* glide() { return jumps_ > 0 ? nullptr : &glide_; }

    Glide glide_;
    float height_;
    int jumps_;
};

class Scale final : public Gradual<Scale> {
public:
    Scale(double seconds, Aim aim, Vec2 value) : Gradual(seconds), aim_(aim), value_(value) {}

    void begin(const ActionRun& run) override { from_ = {run.node->scaleX(), run.node->scaleY()}; }
    ActionPtr reversed() const override {
        // The way back from a factor of 2 is a factor of 0.5. A factor of 0 has no inverse, so it
        // gives a copy.
        return aim_ == Aim::By && value_.x != 0 ? scaleBy(duration(), 1 / value_.x) : clone();
    }

private:
    friend Gradual;
    void show(Node& node, double progress) {
        // A relative scale multiplies both axes by the one factor, which keeps their proportion:
        // from (2, 3), a factor of 2 leads to (4, 6).
        const Vec2 scale = mix(from_, aim_ == Aim::By ? from_ * value_.x : value_, progress);
        node.setScale(scale.x, scale.y);
    }

    Aim aim_;
    Vec2 value_;
    Vec2 from_;
};

class Rotate final : public Gradual<Rotate> {
public:
    Rotate(double seconds, Aim aim, float degrees) : Gradual(seconds), aim_(aim), degrees_(degrees) {}

    void begin(const ActionRun& run) override {
        from_ = run.node->rotationSkew();
        to_ = {degrees_, degrees_};
        if (aim_ == Aim::By) {
            to_ += from_;
        } else {
            // Moves the start, not the target, by whole turns until the two lie at most half a
            // turn apart, so the run still ends on the angle asked for. From 350 to 10 the
            // difference is -340, whose remainder is 20: the start becomes -10 and the node turns
            // 20 degrees forward. `By` skips this, so that 720 degrees stay two turns.
            from_ = to_ - Vec2{std::remainder(to_.x - from_.x, kFullTurn), std::remainder(to_.y - from_.y, kFullTurn)};
        }
    }
    ActionPtr reversed() const override { return aim_ == Aim::By ? rotateBy(duration(), -degrees_) : clone(); }

private:
    friend Gradual;
    void show(Node& node, double progress) { node.setRotationSkew(mix(from_, to_, progress)); }

    Aim aim_;
    float degrees_;
    Vec2 from_;
    Vec2 to_;
};

class Fade final : public Gradual<Fade> {
public:
    // `opposite` is where the reversed fade leads; without it, the reverse is a copy.
    Fade(double seconds, float opacity, std::optional<float> opposite = {})
        : Gradual(seconds), to_(opacity), opposite_(opposite) {}

    void begin(const ActionRun& run) override { from_ = run.node->opacity(); }
    ActionPtr reversed() const override {
        // The two targets change places, so reversing twice leads to the first one again.
        return opposite_ ? std::make_unique<Fade>(duration(), *opposite_, to_) : clone();
    }

private:
    friend Gradual;
    void show(Node& node, double progress) { node.setOpacity(std::lerp(from_, double{to_}, progress)); }

    float to_;
    std::optional<float> opposite_;
    double from_ = 0;
};

class Tween final : public Gradual<Tween> {
public:
    Tween(double seconds, double from, double to, std::function<void(double)> apply)
        : Gradual(seconds), from_(from), to_(to), apply_(std::move(apply)) {}

    ActionPtr reversed() const override { return tween(duration(), to_, from_, apply_); }

private:
    friend Gradual;
    void show(Node&, double progress) {
        // An empty function is allowed: the tween then only takes up time, which `delay` relies
        // on.
        if (apply_) apply_(std::lerp(from_, to_, progress));
    }

    double from_;
    double to_;
    std::function<void(double)> apply_;
};

class Instant final : public Action {
public:
    using Effect = std::function<void(Node&)>;

    explicit Instant(Effect effect, Effect opposite = nullptr)
        : Action(0), effect_(std::move(effect)), opposite_(std::move(opposite)) {}

    // Called without a check, so an `Instant` needs an effect that is not empty. The effect may
    // stop the run or remove the node, so callers have to ask `isActive` before they go on.
    void finish(const ActionRun& run) override { effect_(*run.node); }
    ActionPtr clone() const override { return std::make_unique<Instant>(*this); }
    // Effect and opposite change places, so the reverse can itself be reversed.
    ActionPtr reversed() const override { return opposite_ ? std::make_unique<Instant>(opposite_, effect_) : clone(); }

private:
    Effect effect_;
    Effect opposite_;
};

}  // namespace

ActionPtr moveTo(double seconds, Vec2 position) {
    return std::make_unique<Move>(seconds, Aim::To, position);
}

ActionPtr moveBy(double seconds, Vec2 offset) {
    return std::make_unique<Move>(seconds, Aim::By, offset);
}

ActionPtr jumpTo(double seconds, Vec2 position, float height, int jumps) {
    return std::make_unique<Move>(seconds, Aim::To, position, height, jumps);
}

ActionPtr jumpBy(double seconds, Vec2 offset, float height, int jumps) {
    return std::make_unique<Move>(seconds, Aim::By, offset, height, jumps);
}

ActionPtr scaleTo(double seconds, float scale) {
    return scaleTo(seconds, scale, scale);
}

ActionPtr scaleTo(double seconds, float scaleX, float scaleY) {
    return std::make_unique<Scale>(seconds, Aim::To, Vec2{scaleX, scaleY});
}

ActionPtr scaleBy(double seconds, float factor) {
    return std::make_unique<Scale>(seconds, Aim::By, Vec2{factor, factor});
}

ActionPtr rotateTo(double seconds, float degrees) {
    return std::make_unique<Rotate>(seconds, Aim::To, degrees);
}

ActionPtr rotateBy(double seconds, float degrees) {
    return std::make_unique<Rotate>(seconds, Aim::By, degrees);
}

ActionPtr fadeTo(double seconds, float opacity) {
    return std::make_unique<Fade>(seconds, opacity);
}

ActionPtr fadeIn(double seconds) {
    // Starts from the opacity the node has, not from 0: on a node that is already opaque it
    // changes nothing. The 0 is only where the reverse leads.
    return std::make_unique<Fade>(seconds, kOpaque, 0.f);
}

ActionPtr fadeOut(double seconds) {
    return std::make_unique<Fade>(seconds, 0.f, kOpaque);
}

ActionPtr tween(double seconds, double from, double to, std::function<void(double)> apply) {
    return std::make_unique<Tween>(seconds, from, to, std::move(apply));
}

ActionPtr delay(double seconds) {
    return tween(seconds, 0, 1, nullptr);
}

ActionPtr call(std::function<void()> callback) {
    // Wrapped so that an empty callback does nothing when its turn comes. It has no opposite, so a
    // reversed sequence still makes the call, at its mirrored place.
    return std::make_unique<Instant>([callback = std::move(callback)](Node&) {
        if (callback) callback();
    });
}

ActionPtr show() {
    return std::make_unique<Instant>([](Node& node) { node.setVisible(true); },
                                     [](Node& node) { node.setVisible(false); });
}

ActionPtr hide() {
    return show()->reversed();
}

ActionPtr removeSelf() {
    // Removal may destroy the node and so end the run, in which case a sequence plays none of the
    // steps after this one.
    return std::make_unique<Instant>([](Node& node) { node.removeFromParent(); });
}

}  // namespace kingdom::act
