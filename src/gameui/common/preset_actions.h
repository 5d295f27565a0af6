#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/weak.h"
#include "engine/geometry.h"

namespace kingdom {
class FrameAnimation;
class Node;
class Progress;
}  // namespace kingdom

/// The client's stock of motions. Durations are seconds, angles degrees. None stops what already runs on its node
/// unless it says so.
namespace kingdom::UICommon {

// Endless

void repeatUpAndDown(Node* item, double seconds = 2, float distance = 15);
/// To `min` and then to `max`, a second each.
void repeatScale(Node* item, float min = 0.9f, float max = 1);
/// Between 1.1 and 1.
void repeatScale2(Node* item);
/// To `max` first.
void repeatScale3(Node* item, float max = 1, float min = 0.8f);
/// By factors of the scale that the node has now.
void repeatScale4(Node* item, float min = 0.9f, float max = 1, double seconds = 0.8);

struct ScaleStep {
    std::optional<double> time;
    std::optional<float> x;
    std::optional<float> y;
};

/// Fills in what the step lacks: 0.8 seconds and the scale 1.
ScaleStep& checkValid(ScaleStep& step);
ScaleStep checkValid(ScaleStep&& step = {});

void repeScale(Node* item, ScaleStep first = {}, ScaleStep second = {});
void repeatRotateCircle(Node* item);
void repeatShake(Node* control);
/// Glimmers between two low opacities.
void repeatTintToGray(Node* item);

/// Both stop all the node's actions and leave it transparent.
void stopTintAction(Node* item);
void stopFadeAction(Node* item);

// Once

/// The look of being pressed, and the way back.
void ScaleSmall(Node* item);
void ScaleRecover(Node* item);
/// Grows out of nothing.
void runBossWinTextScale(Node* node);
/// In and out, and only once in spite of its name.
void repeatFade(Node* item);
/// Ends 50 lower.
void moveDownAndFadeIn(Node* item);
/// Ends transparent, back where it began.
void moveUpAndFadeOut(Node* item, double delay = 0);
/// Ends by removing the node.
void delayAndFadeOut(Node* item, double delay);
/// Comes down like a stamp. The sound and the callback follow together, after 0.3 seconds.
void stampAction(Node* item, std::function<void()> callback = {});
/// The sound comes as it lands, and the callback after 0.9 seconds.
void newStampAction(Node* item, std::function<void()> callback = {});

void setItemOpacity(Node* node, std::optional<double> opacity);
/// Of opacity and colour, throughout the subtree.
void setCascadeOpacityEnabled(Node* node, bool enabled);

// Tweens. They count frames, 60 to the second, on the node's one per-frame update: a second tween ends the first
// without its callback.

/// Fades in from nothing (`opacity` 255) or out from full (0). With any other opacity it only waits and calls back.
void runActionNodeOpacity(Node* node, double delay, double seconds, int opacity, std::function<void()> callback = {});
/// Brings the two angles of the rotation skew to their ends.
void runActionNodeSkew(Node* node, double seconds, float endX = 0, float endY = 0);
/// Runs the bar upwards to `percent`, or downwards with `reverse`, going round once if it lies behind. It arrives in a
/// second at `speedScale` 1 unless it goes round, and with the next frame at 0 or less.
void loadingTo(Progress* bar, double percent, double speedScale = 1, bool reverse = false,
               std::function<void()> callback = {});

// Several nodes

using SlideHandler = std::function<void(Node& last)>;

/// Slides each node to where it stands from `offsetX` beside it; the k-th first waits k times `timeSpan`.
/// An `ease` of 0 overshoots, a positive one slows down at that rate, and a negative one is linear.
void NodeLRMoveIn(const std::vector<Node*>& nodes, double seconds = 0.5, float offsetX = 0, double timeSpan = 0,
                  double ease = -1, const SlideHandler& handler = {});
/// The same away from where they stand.
void NodeLRMove(const std::vector<Node*>& nodes, double seconds = 0.5, float offsetX = 0, double timeSpan = 0,
                double ease = -1, const SlideHandler& handler = {});

/// On each animation of a carousel that has a callback.
struct CarouselTurn {
    /// Goes on to the next animation.
    std::function<void()> endCall;
};

/// Shows the animations in turn, round and round, each playing its movement `index` (from 0) once. With a callback,
/// which hears of each as it starts, the turn passes only by `endCall`.
void carouselAni(const std::vector<FrameAnimation*>& pool, int index,
                 std::function<void(FrameAnimation&)> callback = {});

// Directions

/// From -180 to 180, anticlockwise from the right.
float getAngleByPos(Vec2 from, Vec2 to);
/// Takes a step of one frame at `moveSpeed` x 100 points a second, and gives the point. With a node, that and the
/// point then keep moving until the node's actions are stopped.
std::shared_ptr<const Vec2> runDirMove(Node* node, Vec2 start, float angle, float moveSpeed);

/// The caller puts it on the node of an arrow stream: the child that marks the start.
struct ArrowRing {
    Weak<FrameAnimation> quan;
};

/// Sends a line of arrows from `start` to the middle of `target`, until the first has arrived. They replace all the
/// node's children but the ring, and use its per-frame update.
void showArrowFromHereToThere(Node* node, Vec2 start, const Rect& target);

}  // namespace kingdom::UICommon
