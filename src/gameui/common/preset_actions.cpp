#include "gameui/common/preset_actions.h"

#include <utility>

#include "engine/action/actions.h"
#include "engine/scene/node.h"
#include "engine/scheduler.h"
#include "services/commands/sound_command.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

constexpr double kPulseSeconds = 0.8;
constexpr double kStampSeconds = 0.2;

template <class... Steps>
void play(Node* node, Steps... steps) {
    if (node) node->runAction(act::sequence(std::move(steps)...));
}

template <class... Steps>
void loop(Node* node, Steps... steps) {
    play(node, act::repeatForever(act::sequence(std::move(steps)...)));
}

void pulse(Node* node, double seconds, float first, float second) {
    loop(node, act::scaleTo(seconds, first), act::scaleTo(seconds, second));
}

/// Raises the node, and gives the action that brings it down.
ActionPtr raisedForStamp(Node& item) {
    const float scale = item.scale();
    item.setScale(3 * scale);
    item.setVisible(true);
    return act::scaleTo(kStampSeconds, scale);
}

ActionPtr stampSound() {
    return act::call([] { dorv().command(SoundCommand::sealsomething); });
}

/// Each node goes from `fromX` to `toX`, both measured from where it stands.
void slide(const std::vector<Node*>& nodes, double seconds, float fromX, float toX, double timeSpan, double ease,
           const SlideHandler& handler) {
    std::size_t position = 0;
    for (Node* node : nodes) {
        ++position;
        if (!node) continue;
        ActionPtr move = act::sequence(act::delay(static_cast<double>(position) * timeSpan),
                                       act::moveTo(seconds, node->position() + Vec2{toX, 0}));
        if (ease == 0) move = act::easeBackOut(std::move(move));
        if (ease > 0) move = act::easeOut(std::move(move), ease);
        node->setX(node->x() + fromX);
        const bool reports = handler && position == nodes.size();
        play(node, std::move(move), reports ? act::call([handler, node] { handler(*node); }) : nullptr);
    }
}

}  // namespace

void repeatUpAndDown(Node* item, double seconds, float distance) {
    loop(item, act::moveBy(seconds, {0, distance}), act::moveBy(seconds, {0, -distance}));
}

void repeatScale(Node* item, float min, float max) {
    pulse(item, 1, min, max);
}

void repeatScale2(Node* item) {
    pulse(item, kPulseSeconds, 1.1f, 1);
}

void repeatScale3(Node* item, float max, float min) {
    pulse(item, kPulseSeconds, max, min);
}

void repeatScale4(Node* item, float min, float max, double seconds) {
    if (!item) return;
    const auto step = [&](float factor) {
        return ScaleStep{seconds, item->scaleX() * factor, item->scaleY() * factor};
    };
    repeScale(item, step(min), step(max));
}

ScaleStep& checkValid(ScaleStep& step) {
    return step = {step.time.value_or(kPulseSeconds), step.x.value_or(1), step.y.value_or(1)};
}

ScaleStep checkValid(ScaleStep&& step) {
    return checkValid(step);
}

void repeScale(Node* item, ScaleStep first, ScaleStep second) {
    const auto scaling = [](const ScaleStep& step) { return act::scaleTo(*step.time, *step.x, *step.y); };
    loop(item, scaling(checkValid(first)), scaling(checkValid(second)));
}

void repeatRotateCircle(Node* item) {
    loop(item, act::rotateBy(12, 360));
}

void repeatShake(Node* control) {
    const auto swing = [](float degrees) {
        return act::sequence(act::rotateBy(0.2, degrees), act::rotateBy(0.2, -degrees));
    };
    loop(control, act::easeBackOut(act::sequence(swing(15), swing(-15))));
}

void repeatTintToGray(Node* item) {
    loop(item, act::fadeTo(1, 150), act::fadeTo(1, 30));
}

void stopTintAction(Node* item) {
    if (!item) return;
    item->stopAllActions();
    item->setOpacity(0);
}

void stopFadeAction(Node* item) {
    stopTintAction(item);
}

void ScaleSmall(Node* item) {
    play(item, act::scaleTo(0.2, 0.95f));
}

void ScaleRecover(Node* item) {
    play(item, act::scaleTo(0.2, 1));
}

void runBossWinTextScale(Node* node) {
    if (node) node->setScale(0);
    play(node, act::scaleTo(0.7, 1));
}

void repeatFade(Node* item) {
    play(item, act::fadeIn(1), act::fadeOut(0.5));
}

void moveDownAndFadeIn(Node* item) {
    setItemOpacity(item, 0);
    play(item, act::parallel(act::moveBy(0.6, {0, -50}), act::fadeIn(0.6)));
}

void moveUpAndFadeOut(Node* item, double delay) {
    constexpr Vec2 kRise{0, 150};
    play(item, act::delay(delay), act::fadeIn(0), act::moveBy(0.8, kRise), act::fadeOut(0.4), act::moveBy(0, -kRise));
}

void delayAndFadeOut(Node* item, double delay) {
    setItemOpacity(item, kOpaque);
    play(item, act::delay(delay), act::fadeOut(0.8), act::removeSelf());
}

void stampAction(Node* item, std::function<void()> callback) {
    if (!item) return;
    play(item, raisedForStamp(*item));
    play(item, act::delay(0.3), stampSound(), act::call(std::move(callback)));
}

void newStampAction(Node* item, std::function<void()> callback) {
    if (!item) return;
    play(item, raisedForStamp(*item), stampSound());
    nodeDelayCall(*item, 0.9, std::move(callback));
}

void setItemOpacity(Node* node, std::optional<double> opacity) {
    if (node && opacity) node->setOpacity(*opacity);
}

void setCascadeOpacityEnabled(Node* node, bool enabled) {
    if (!node) return;
    node->setCascadeOpacity(enabled);
    node->setCascadeColor(enabled);
    for (Node* child : node->children()) setCascadeOpacityEnabled(child, enabled);
}

void NodeLRMoveIn(const std::vector<Node*>& nodes, double seconds, float offsetX, double timeSpan, double ease,
                  const SlideHandler& handler) {
    slide(nodes, seconds, offsetX, 0, timeSpan, ease, handler);
}

void NodeLRMove(const std::vector<Node*>& nodes, double seconds, float offsetX, double timeSpan, double ease,
                const SlideHandler& handler) {
    slide(nodes, seconds, 0, offsetX, timeSpan, ease, handler);
}

}  // namespace kingdom::UICommon
