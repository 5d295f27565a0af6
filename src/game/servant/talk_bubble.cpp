/*
 * Toggles a hint bubble between hidden and shown with a timer that ticks once a second. setBubble
 * starts the cycle and clearBubbleTime ends it.
 */
#include "game/servant/talk_bubble.h"

#include "catalog/lang.h"
#include "engine/director.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/preset_actions.h"
#include "gameui/common/text_fitting.h"

namespace kingdom {

namespace {

constexpr float kBubbleY = 1157;
constexpr float kTextWidth = 250;
constexpr double kBobSeconds = 2;
constexpr float kBobHeight = 10;
constexpr int kHiddenSeconds = 10;
constexpr int kShownSeconds = 5;

}  // namespace

void TalkBubble::setBubble() {
    // The old bobbing is stopped and the height set again before a new one starts, so repeated
    // calls do not add up or drift.
    node().stopAllActions();
    node().setY(kBubbleY + stageRise());
    UICommon::setMaxWidthForText2(&setText("bubbleText", lang("servantview.clickshowhero")), kTextWidth);
    UICommon::repeatUpAndDown(&node(), kBobSeconds, kBobHeight);
    node().setVisible(false);
    secondsInPhase_ = 0;
    // Without this, a second setBubble would leave two timers counting in the same field.
    clearBubbleTime();
    timer_ = dorv().director().scheduler().every(screen(), 1, [this] { checkBubble(); });
}

void TalkBubble::clearBubbleTime() {
    dorv().director().scheduler().cancel(std::exchange(timer_, TimerId::None));
}

void TalkBubble::checkBubble() {
    // The limit follows the present phase: the bubble appears on the 10th tick and goes on the 5th
    // after that.
    if (++secondsInPhase_ < (node().isVisible() ? kShownSeconds : kHiddenSeconds)) return;
    node().setVisible(!node().isVisible());
    secondsInPhase_ = 0;
}

}  // namespace kingdom
