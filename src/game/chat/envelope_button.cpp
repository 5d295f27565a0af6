/*
 * Lets one button be both tapped and dragged, using its own touch listener. press notes the
 * clock's second, the first move decides whether the touch is a drag, and release either drops the
 * button or opens the red envelope view. showOn supplies the page, which governs both visibility
 * and the envelope's channel.
 */
#include "game/chat/envelope_button.h"

#include <algorithm>
#include <cmath>

#include "base/clocks.h"
#include "engine/director.h"
#include "engine/ui/widget.h"
#include "game/chat/chat_proxy.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr float kPressedScale = 1.1f;
constexpr float kHeldScale = 1.2f;

bool mayBeShown() {
    const GobalSwitchProxy& switches = dorv().getProxy<GobalSwitchProxy>();
    const std::optional<double> level = switches.getSwitch("hongBaoLv").number();
    // The status must be exactly 1 and a level must be set; a player at just that level qualifies.
    return switches.getSwitch("hongBaoStatus").number() == 1 && level &&
           dorv().getProxy<PlayerProxy>().level() >= *level;
}

double clockSecond() {
    return std::floor(Director::current().clocks().deviceTime());
}

}  // namespace

EnvelopeButton::EnvelopeButton(Widget& button) : button_(button), enabled_(mayBeShown()) {
    // The listener below handles the touches in place of the widget's own handling.
    button_.setTouchEnabled(false);
    button_.addTouchListener({.began = [this](const Touch& touch) { return press(touch); },
                              .moved = [this](const Touch& touch) { move(touch); },
                              .ended = [this](const Touch& touch) { release(touch); },
                              .cancelled = [this](const Touch&) { button_.setScale(1); }});
}

void EnvelopeButton::showOn(ChatPage page) {
    page_ = page;
    button_.setVisible(enabled_ && (page == ChatPage::World || page == ChatPage::Alliance));
}

Vec2 EnvelopeButton::pointOf(const Touch& touch) const {
    return button_.parent()->toLocal(touch.location);
}

// Keeps the whole button on screen and below the top inset: 100 wide on a screen of 750, its
// centre stays between 50 and 700.
Vec2 EnvelopeButton::correctPos(Vec2 point) const {
    const Size screen = Director::current().size();
    const Vec2 half = button_.contentSize().center();
    return {std::clamp(point.x, half.x, screen.width - half.x),
            std::clamp(point.y, half.y, screen.height - Config().LIUHAI - half.y)};
}

bool EnvelopeButton::press(const Touch& touch) {
    if (!button_.containsWorldPoint(touch.location)) return false;
    touchTime_ = clockSecond();
    awaitsFirstMove_ = true;
    dragging_ = false;
    button_.setScale(kPressedScale);
    return true;
}

void EnvelopeButton::move(const Touch& touch) {
    if (std::exchange(awaitsFirstMove_, false)) {
        // A change of the clock's second, not a second of holding.
        dragging_ = clockSecond() > touchTime_;
        button_.setScale(dragging_ ? 1 : kHeldScale);
    }
    if (dragging_) button_.setPosition(correctPos(pointOf(touch)));
}

void EnvelopeButton::release(const Touch& touch) {
    // A press that never moved counts as a tap too, provided the finger lifts over the button.
    const bool tapped = !dragging_ && button_.containsWorldPoint(touch.location);
    if (dragging_) button_.setPosition(correctPos(pointOf(touch)));
    button_.setScale(1);
    if (tapped) onRedEnvelopeBtn();
}

void EnvelopeButton::onRedEnvelopeBtn() const {
    // showOn may have hidden the button while the finger was down.
    if (!button_.isVisible()) return;
    playClick();
    dorv().command(ChatCommand::sendRedEnvelopesView, ChatProxy::getDefultRedEnvelopeID(), envelopeChannelOf(page_));
}

}  // namespace kingdom
