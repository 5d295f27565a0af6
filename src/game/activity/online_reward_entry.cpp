/*
 * Builds the column's entry for login and online rewards and keeps it up to date. `onlineRewards`
 * fills the entry in and hangs `upRed` on it, which runs when the widget is created, through the
 * attached refresher, and when the countdown ends. Each run reads the proxy again and sets the
 * time, both red flags and the widget's look together.
 */
#include "game/activity/online_reward_entry.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "gameui/common/buttons.h"
#include "gameui/common/resources.h"
#include "services/attendance_proxies.h"
#include "services/commands/welfare_command.h"
#include "services/shortcuts.h"

namespace kingdom {
namespace {

using Page = OnlineRwdProxy::Page;

constexpr double kNotAskedYet = -2;
constexpr float kPressedScale = 1.1f;
constexpr const char* kHourglassName = "hourglass";
constexpr float kHourglassScale = 0.8f;
constexpr Vec2 kHourglassPosition{48, 50};

void showHourglass(Node& holder, bool shown) {
    // The named child itself records whether the hourglass is shown, so repeated refreshes neither
    // stack animations nor restart a running one. If the animation could not be created, the next
    // refresh tries again.
    if (shown == (holder.childByName(kHourglassName) != nullptr)) return;
    holder.setVisible(shown);
    if (!shown) return holder.removeAllChildren();

    auto hourglass = UICommon::createSpine("assetsRes/res/onlineRwd/eff/", "sr_liusha");
    if (!hourglass) return;
    hourglass->setName(kHourglassName);
    hourglass->setScale(kHourglassScale);
    hourglass->setPosition(kHourglassPosition);
    holder.addChild(std::move(hourglass));
}

void upRed(ActivityEntry& entry, Node& widget) {
    const OnlineRwdProxy& rewards = proxy<OnlineRwdProxy>();
    if (!entry.nTime) entry.nTime = ActivityEntry::ownTime(0);
    entry.nTime->next = rewards.getOnlineRwdTime();
    entry.red = rewards.isRed(Page::Login);
    entry.red2 = rewards.isRed(Page::Online);

    if (Node* badge = widget.childByName("red")) badge->setVisible(entry.red);
    if (Node* button = widget.childByName("Button_pf")) button->setOpacity(entry.red2 ? 0 : kOpaque);
    if (Node* holder = widget.childByName("eff")) showHourglass(*holder, entry.red2);
}

void openRewards(Node&) {
    const OnlineRwdProxy& rewards = proxy<OnlineRwdProxy>();
    // The login page opens only when it alone has something waiting. With both waiting, or
    // neither, the online page opens.
    const bool onlyLoginWaits = !rewards.isRed(Page::Online) && rewards.isRed(Page::Login);
    dorv().command(OnlineRwdCommand::openView, onlyLoginWaits ? Page::Login : Page::Online);
}

}  // namespace

bool onlineRewards(ActivityProxy&, const Entry& entry) {
    const OnlineRwdProxy& rewards = proxy<OnlineRwdProxy>();
    if (!rewards.isOpen()) return false;

    entry->id = "onlineRwd";
    entry->nType = ActivityEntry::Countdown::Time;
    entry->nTime = ActivityEntry::ownTime(kNotAskedYet);
    entry->nTimeAlways = true;
    entry->nTimeEnd = hookOf(entry, [](ActivityEntry& self, Node& widget) {
        // With a reward already waiting, or no further one to come, the end of the countdown
        // changes nothing.
        if (!self.red2 && self.nTime->next != OnlineRwdProxy::kNoFurtherReward) upRed(self, widget);
    });
    entry->createFunc = [refresh = hookOf(entry, upRed)](Node& widget) {
        widget.attach<EntryRefresher>().upRed = refresh;
        if (auto* holder = widget.childByName<ImageView>("eff")) {
            holder->setSwallowTouches(false);
            UICommon::imageViewClickAction(holder, kPressedScale);
        }
        // Fills the new widget at once, replacing the placeholder time set above.
        refresh(widget);
    };
    return offer(entry, rewards.isRed(Page::Login), openRewards);
}

}  // namespace kingdom
