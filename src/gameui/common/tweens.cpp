// The presets that keep state from frame to frame: tweens, the carousel, the mover and the arrow stream.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/action/actions.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/progress.h"
#include "gameui/common/preset_actions.h"

namespace kingdom::UICommon {
namespace {

// Tweens and bars count frames instead of elapsed time, so they take longer when the display runs
// slower than this.
constexpr double kFramesPerSecond = 60;
/// Keeps a rounding error in a sum of steps from costing a frame.
constexpr double kTolerance = 1e-9;
constexpr double kFull = 100;
// A speed of 1 is 100 points a second, or about 1.67 points for each step of `runDirMove`.
constexpr float kPointsPerSpeed = 100;

constexpr std::string_view kArrowPicture = "assetsRes/res/user/icon_jiantou.png";
constexpr float kArrowLeadSpeed = 40;  // one step at this speed takes the arrows clear of the ring
constexpr float kArrowSpeed = 380;     // points a second
constexpr float kArrowGap = 40;
constexpr int kMostArrows = 100;

/// Hands `show` the share done in each frame of `seconds`. The frame after them hands it exactly 1 and calls back.
void tweenByFrames(Node& node, double seconds, std::function<void(double)> show, std::function<void()> callback) {
    // Half a second makes 30 frames with shares of 1/30 to 30/30, and the 31st frame finishes.
    // With 0 seconds the first frame finishes at once, and the division by `frames` is never
    // reached.
    node.setUpdate([&node, frames = kFramesPerSecond * seconds, frame = 0, show = std::move(show),
                    callback = std::move(callback)](double) mutable {
        if (++frame <= frames + kTolerance) return show(std::min(frame / frames, 1.0));
        // Cleared before the callback, so that an update which the callback sets on the node is
        // not wiped out.
        node.clearUpdate();
        show(1);
        if (callback) callback();
    });
}

/// A bar's run, always upwards: a downward one is mirrored.
struct BarRun {
    double value;
    double target;
    double step;
    // A target at or below the value is reached by running up to 100 and starting again from 0.
    bool wraps = target <= value;

    /// True on arrival.
    bool advance() {
        // A step of 0, a negative one or NaN would never arrive, so the run ends in its first
        // frame.
        if (!(step > 0)) return true;
        value += step;
        // A target above 100 counts as reached at 100.
        if (!wraps) return value + kTolerance >= std::min(target, kFull);
        if (value + kTolerance >= kFull) {
            // One step below 0, so that the next frame lands on 0 exactly.
            value = -step;
            wraps = false;
        }
        return false;
    }
};

/// Its animations keep it alive, through their handlers.
class Carousel : public std::enable_shared_from_this<Carousel> {
public:
    Carousel(const std::vector<FrameAnimation*>& pool, int movement, std::function<void(FrameAnimation&)> callback)
        : pool_(pool.begin(), pool.end()), movement_(movement), callback_(std::move(callback)) {
        for (FrameAnimation* animation : pool) rewind(animation);
    }

    /// Starts the first animation from `index` on that still lives.
    void start(std::size_t index) {
        // Tries each place once, beginning with `index`, and wraps round at the end. If a single
        // animation is left, it follows itself; if none is, nothing plays and no new handler holds
        // the carousel. An empty pool never reaches the modulo.
        for (std::size_t tried = 0; tried < pool_.size(); ++tried) {
            current_ = (index + tried) % pool_.size();
            if (pool_[current_]) return play(*pool_[current_]);
        }
    }

private:
    void rewind(FrameAnimation* animation) const {
        if (!animation) return;
        // Removed first, so that rewinding cannot set off the handler of the turn that has just
        // ended.
        animation->setOnComplete(nullptr);
        animation->playWithIndex(movement_, FrameAnimation::Loop::Once);
        animation->gotoAndPause(0);
        animation->setVisible(false);
    }

    void play(FrameAnimation& animation) {
        animation.setOpacity(kOpaque);
        animation.setVisible(true);
        animation.playWithIndex(movement_, FrameAnimation::Loop::Once);
        const auto advance = [self = shared_from_this()] {
            // Starting the next may replace the handler that holds this copy.
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
            const std::shared_ptr<Carousel> carousel = self;
            carousel->rewind(carousel->pool_[carousel->current_].get());
            carousel->start(carousel->current_ + 1);
        };
        if (!callback_) return animation.setOnComplete([advance](const std::string&) { advance(); });
        // With a callback the turn does not end by itself: whoever handles the animation must call
        // `endCall`. It is stored before the callback runs, so the callback can already find it.
        animation.ensureAttachment<CarouselTurn>().endCall = advance;
        callback_(animation);
    }

    std::vector<Weak<FrameAnimation>> pool_;
    int movement_;
    std::function<void(FrameAnimation&)> callback_;
    std::size_t current_ = 0;
};

struct ArrowPath {
    Vec2 from;
    Vec2 to;
    float angle;
    double seconds;

    Node& launch(Node& parent, std::function<void()> onArrival = {}) const {
        Node& arrow = parent.add<ImageView>(kArrowPicture);
        arrow.setPosition(from);
        arrow.setRotation(-angle);
        // The arrival call comes before the removal, so the arrow is still in the tree while it
        // runs.
        arrow.runAction(act::sequence(act::moveTo(seconds, to), act::call(std::move(onArrival)), act::removeSelf()));
        return arrow;
    }
};

}  // namespace

void runActionNodeOpacity(Node* node, double delay, double seconds, int opacity, std::function<void()> callback) {
    if (!node) return;
    const auto show = [node, opacity](double share) {
        // `opacity` picks a direction: 0 fades from opaque to nothing and `kOpaque` the other way.
        // Any other value leaves the opacity as it is, but the callback still comes.
        if (opacity == 0 || opacity == kOpaque) node->setOpacity(kOpaque * (opacity == 0 ? 1 - share : share));
    };
    // The starting opacity is set now, so the node already has it during the delay.
    show(0);
    node->setCascadeOpacity(true);
    nodeDelayCall(*node, delay, [=, callback = std::move(callback)] { tweenByFrames(*node, seconds, show, callback); });
}

void runActionNodeSkew(Node* node, double seconds, float endX, float endY) {
    if (!node) return;
    const Vec2 end{endX, endY};
    if (seconds == 0) return node->setRotationSkew(end);
    const auto show = [node, end, way = end - node->rotationSkew()](double share) {
        // Counted back from the end, so a share of 1 gives `end` without a rounding error. From 10
        // to 30 the way is 20, and a share of 0.25 gives 30 - 15 = 15.
        node->setRotationSkew(end - way * static_cast<float>(1 - share));
    };
    tweenByFrames(*node, seconds, show, {});
}

void loadingTo(Progress* bar, double percent, double speedScale, bool reverse, std::function<void()> callback) {
    if (!bar) return;
    const auto mirrored = [reverse](double value) { return reverse ? kFull - value : value; };
    // The direct distance sets the pace: at a scale of 1, going from 20 to 80 takes 1 a frame and
    // 60 frames. From 80 to 20 the pace is the same, but the way through 100 is shorter, about 41
    // frames. An unchanged percentage makes a full round.
    const double distance = percent == bar->percent() ? kFull : std::abs(percent - bar->percent());
    // With `reverse` both ends are mirrored, so 80 to 20 becomes a run from 20 to 80 without a
    // wrap, and the bar is seen going down.
    BarRun run{mirrored(bar->percent()), mirrored(percent), distance / kFramesPerSecond * speedScale};
    bar->setUpdate([bar = Weak(bar), run, percent, mirrored, callback = std::move(callback)](double) mutable {
        if (!run.advance()) return bar->setPercent(mirrored(run.value));
        bar->clearUpdate();
        if (callback) callback();
        // The callback may have destroyed the bar, hence the weak reference and the second look at
        // it.
        if (bar) bar->setPercent(percent);
    });
}

void carouselAni(const std::vector<FrameAnimation*>& pool, int index, std::function<void(FrameAnimation&)> callback) {
    // It must be owned by a shared pointer before `start`, since `play` calls `shared_from_this`.
    // The pointer made here ends with this statement.
    std::make_shared<Carousel>(pool, index, std::move(callback))->start(0);
}

float getAngleByPos(Vec2 from, Vec2 to) {
    // In degrees from -180 to 180, with 0 along positive x and 90 along positive y.
    return toDegrees(std::atan2(to.y - from.y, to.x - from.x));
}

std::shared_ptr<const Vec2> runDirMove(Node* node, Vec2 start, float angle, float moveSpeed) {
    const Vec2 direction{std::cos(toRadians(angle)), std::sin(toRadians(angle))};
    const Vec2 stride = direction * (moveSpeed * kPointsPerSpeed / static_cast<float>(kFramesPerSecond));
    const auto point = std::make_shared<Vec2>(start);
    const auto step = [node, point, stride] {
        *point += stride;
        if (node) node->setPosition(*point);
    };
    // The first step is taken at once, also without a node. `showArrowFromHereToThere` relies on
    // that to get a point a little way along the line.
    step();
    // The delay comes first because a step has just been made. The action shares `point` with the
    // caller, who can follow the movement through it.
    if (node) node->runAction(act::repeatForever(act::sequence(act::delay(kFrameInterval), act::call(step))));
    return point;
}

void showArrowFromHereToThere(Node* node, Vec2 start, const Rect& target) {
    if (!node) return;
    const Weak<FrameAnimation> ring = node->ensureAttachment<ArrowRing>().quan;
    // Arrows left from an earlier call are removed; the ring is kept and used again.
    for (Node* child : node->children()) {
        if (child != ring.get()) child->removeFromParent();
    }
    if (ring) {
        ring->setPosition(start);
        ring->setVisible(true);
        ring->playWithIndex(0, FrameAnimation::Loop::Forever);
    }

    const Vec2 end = target.center();
    const float angle = getAngleByPos(start, end);
    // One step at a speed of 40 is 40 * 100 / 60, about 67 points from `start`, and all arrows set
    // out from there.
    const ArrowPath path{*runDirMove(nullptr, start, angle, kArrowLeadSpeed), end, angle,
                         start.distanceTo(end) / kArrowSpeed};
    // Only the first arrow carries an arrival call: it stops further launches and hides the ring.
    // Arrows still on their way finish and remove themselves.
    Node& first = path.launch(*node, [node, ring] {
        node->clearUpdate();
        if (ring) ring->setVisible(false);
    });
    first.setName("end");
    node->setUpdate([node, path, newest = Weak(&first), count = 1](double) mutable {
        // `newest` is empty once its arrow has been removed, and then there is nothing left to
        // measure the gap from.
        if (count >= kMostArrows || !newest) return node->clearUpdate();
        // All arrows take the same time over the same path, so launching at this gap keeps them
        // evenly spaced.
        if (newest->position().distanceTo(path.from) < kArrowGap) return;
        newest = &path.launch(*node);
        ++count;
    });
}

}  // namespace kingdom::UICommon
