/*
 * Lets the rewards just received float up over the popup layer, one after another, with one sound
 * for the whole batch. showFloatingAwards takes them from the proxy and hands them to a lane node,
 * which is created once per layer and then found again by name. The lane releases one reward per
 * interval, and each reward animates and removes itself.
 */
#include "shell/toolkit/floating_awards.h"

#include <deque>

#include "engine/action/actions.h"
#include "engine/scheduler.h"
#include "engine/ui/text.h"
#include "gameui/common/formats.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/thing_icon.h"
#include "gameui/kit/ui_tools.h"
#include "services/award_proxy.h"
#include "services/universe_proxy.h"
#include "shell/popup/popup_view.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr float kStartHeight = 0.3f;  // of the canvas: they end below the toasts
constexpr float kStep = 86;           // from one reward to the next

// Seconds.
constexpr double kInterval = 0.4;
constexpr double kLifeTime = 1.8;
constexpr double kFadeTime = 0.25;

std::unique_ptr<Node> makeAward(const Reward& reward) {
    Thing thing = dorv().getProxy<UniverseProxy>().thingOf(reward);
    thing.count = 0;  // it stands beside the name instead
    std::unique_ptr<Node> award = StudioItem::create("popup.floatingAward");
    UITools::getChild(*award, "slot").add<ThingIcon>(thing);
    UITools::getChild<Text>(*award, "name").setString(thing.name);
    // Only gains need a sign added, as a negative number brings its own.
    UITools::getChild<Text>(*award, "count")
        .setString((reward.count < 0 ? "" : "+") + UICommon::transformBagNum(reward.count));

    award->setOpacity(0);
    // The speed ties the spacing to the interval: 86 * 1.8 / 0.4 = 387 units in 1.8 seconds, which
    // is 86 in every 0.4 seconds. Each reward has therefore moved one step when the next appears.
    award->runAction(act::moveBy(kLifeTime, {0, kStep * kLifeTime / kInterval}));
    // The fades and the pause add up to the life time, 0.25 + 1.3 + 0.25 = 1.8, so a reward is
    // gone just as its movement ends.
    award->runAction(act::sequence(act::fadeIn(kFadeTime), act::delay(kLifeTime - 2 * kFadeTime),
                                   act::fadeOut(kFadeTime), act::removeSelf()));
    return award;
}

/// Where the rewards set out from. Those of a second answer queue behind the first, so none covers another.
class AwardLane final : public Node {
public:
    void enqueue(const std::vector<Reward>& rewards) {
        waiting_.insert(waiting_.end(), rewards.begin(), rewards.end());
        // While the lane is busy its timer will reach the new rewards; releasing here as well
        // would start a second chain and break the spacing.
        if (!busy_) releaseNext();
    }

protected:
    /// It only places the rewards, which are its children.
    bool drawsAsRecorded() const override { return true; }

private:
    void releaseNext() {
        // Stays true for one interval after the last reward, so a batch that arrives in that time
        // still keeps its distance.
        busy_ = !waiting_.empty();
        if (!busy_) return;
        addChild(makeAward(waiting_.front()));
        waiting_.pop_front();
        nodeDelayCall(*this, kInterval, [this] { releaseNext(); });
    }

    std::deque<Reward> waiting_;
    bool busy_ = false;
};

AwardLane& laneIn(Node& layer) {
    if (auto* lane = layer.childByName<AwardLane>("awards")) return *lane;
    auto& lane = layer.add<AwardLane>();
    lane.setName("awards");
    lane.setPosition(layer.width() / 2, layer.height() * kStartHeight);
    return lane;
}

}  // namespace

void showFloatingAwards() {
    const std::vector<Reward> rewards = toRewards(dorv().getProxy<AwardProxy>().takeRewards());
    const View* popups = dorv().views().find(kPopupView.path);
    if (rewards.empty() || !popups) return;
    dorv().command(GameKey::sound, "general/reward.mp3");
    laneIn(popups->root()).enqueue(rewards);
}

}  // namespace kingdom
