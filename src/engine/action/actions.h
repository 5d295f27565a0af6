#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/action/action.h"
#include "engine/geometry.h"

/// The actions: `node.runAction(act::sequence(act::easeBackOut(act::scaleTo(0.2, 1)), act::call(done)))`.
/// Durations are seconds; angles are degrees, clockwise. An action reads its starting value when it begins.
namespace kingdom::act {

ActionPtr moveTo(double seconds, Vec2 position);
/// Adds to whatever else moves the node meanwhile.
ActionPtr moveBy(double seconds, Vec2 offset);
/// Along `jumps` parabolas whose peaks lie `height` above the straight path.
ActionPtr jumpTo(double seconds, Vec2 position, float height, int jumps = 1);
ActionPtr jumpBy(double seconds, Vec2 offset, float height, int jumps = 1);

ActionPtr scaleTo(double seconds, float scale);
ActionPtr scaleTo(double seconds, float scaleX, float scaleY);
ActionPtr scaleBy(double seconds, float factor);

/// The shorter way round.
ActionPtr rotateTo(double seconds, float degrees);
ActionPtr rotateBy(double seconds, float degrees);

ActionPtr fadeTo(double seconds, float opacity);
ActionPtr fadeIn(double seconds);
ActionPtr fadeOut(double seconds);

/// Calls `apply` with values running from `from` to exactly `to`.
ActionPtr tween(double seconds, double from, double to, std::function<void(double)> apply);

ActionPtr delay(double seconds);
/// An empty callback is skipped.
ActionPtr call(std::function<void()> callback);
ActionPtr show();
ActionPtr hide();
ActionPtr removeSelf();

/// One after another. Time left over from one step goes to the next. Null steps are skipped.
ActionPtr sequence(std::vector<ActionPtr> steps);
/// Side by side, for as long as the longest.
ActionPtr parallel(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);
inline ActionPtr reverse(const ActionPtr& action) {
    return action->reversed();
}

template <class... More>
std::vector<ActionPtr> listOf(ActionPtr first, More... more) {
    std::vector<ActionPtr> actions;
    actions.push_back(std::move(first));
    (actions.push_back(std::move(more)), ...);
    return actions;
}

template <class... More>
ActionPtr sequence(ActionPtr first, More... more) {
    return sequence(listOf(std::move(first), std::move(more)...));
}

template <class... More>
ActionPtr parallel(ActionPtr first, More... more) {
    return parallel(listOf(std::move(first), std::move(more)...));
}

/// Bends the time of `action`, which may be a whole sequence, by a curve that maps 0 to 0 and 1 to 1.
ActionPtr ease(ActionPtr action, std::function<double(double)> curve);
ActionPtr easeBackIn(ActionPtr action);
ActionPtr easeBackOut(ActionPtr action);
ActionPtr easeSineIn(ActionPtr action);
ActionPtr easeSineOut(ActionPtr action);
ActionPtr easeSineInOut(ActionPtr action);
/// The progress t becomes t to the power `rate`.
ActionPtr easeIn(ActionPtr action, double rate);
/// The progress t becomes t to the power 1 / `rate`.
ActionPtr easeOut(ActionPtr action, double rate);

}  // namespace kingdom::act
