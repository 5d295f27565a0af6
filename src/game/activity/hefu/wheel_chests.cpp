/*
 * Turns the wheel's reward tiers and the player's draw count into a row of chests, a progress bar
 * with a moving marker and two scroll arrows. The configuration and the player's record are first
 * boiled down to plain chest values, and the helpers work from that list alone. Nothing is kept
 * between calls: the old strip is emptied and refilled, and the scroll position is worked out
 * afresh.
 */
#include "game/activity/hefu/wheel_chests.h"

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/ui/progress.h"
#include "game/activity/hefu/draw_bars.h"
#include "game/activity/hefu/page_parts.h"
#include "gameui/kit/studio_item.h"
#include "protocol/records/server_merge.h"
#include "services/commands/merge_command.h"
#include "tolmmvc/hub.h"

namespace kingdom::hefu {
namespace {

using UITools::getChild;

constexpr std::string_view kChestLayout = "activity/zhuanpanItem";
constexpr std::size_t kLeastForArrows = 5;
constexpr float kBarLeft = 90;
constexpr float kBarWidth = 570;
constexpr float kWobbleDegrees = 5;
constexpr Color kReachedColor{255, 211, 115};

struct Chest {
    double id;
    double num;
    bool reached;
    bool claimed;

    // True while the reward can be collected: enough draws made, reward not yet taken. The light,
    // the open box and the scroll target depend on it.
    bool isGet() const { return reached && !claimed; }
};

void setZPItem(Node& item, const Chest& chest) {
    auto& number = getChild<Text>(item, "txtPoint");
    number.setString(numberText(chest.num));
    if (chest.reached || chest.claimed) number.setTextColor(kReachedColor);
    setShown(item, "Image_21", chest.reached || chest.claimed);
    setShown(item, "Image_18", !chest.reached);
    lightChest(getChild(item, "light"), chest.isGet());

    // One of the three pictures shows for any pair of flags: closed until reached, open while due,
    // empty once claimed.
    for (const auto& [name, shown] : {std::pair("imgBox", !chest.reached), std::pair("imgBoxOpen", chest.isGet()),
                                      std::pair("imgBoxEmpty", chest.reached && chest.claimed)}) {
        auto& look = getChild<Widget>(item, name);
        look.setVisible(shown);
        // The chest is captured by value, because the vector it comes from is gone by the time
        // somebody taps.
        look.onClick(
            [chest] { dorv().command(ActivityCommand::showZPBoxPreView, chest.id, chest.reached, chest.claimed); });
    }
    wobble(getChild(item, "imgBoxOpen"), kWobbleDegrees);
}

/// The position of the first chest that is due; 0 for none, and for the first of all.
std::size_t getFirstNoGetId(const std::vector<Chest>& chests) {
    for (std::size_t index = 0; index < chests.size(); ++index) {
        // The result counts from 1, except that a due first chest gives 0 so that the strip stays
        // at its start.
        if (chests[index].isGet()) return index == 0 ? 0 : index + 1;
    }
    return 0;
}

void showCount(Node& panel, const std::vector<Chest>& chests, double times) {
    std::vector<double> needs;
    needs.reserve(chests.size());
    for (const Chest& chest : chests) needs.push_back(chest.num);
    const double percent = getPercent(needs, times);
    getChild<Progress>(panel, "loadingBar").setPercent(percent);
    // The marker follows the bar's end: at 50 percent it stands at 90 + 570 * 0.5 = 375.
    getChild(panel, "chouTime").setX(kBarLeft + kBarWidth * static_cast<float>(percent) / 100);
    setText(panel, "chouTime/Text", numberText(times) + " " + lang("welfare.ci"));
}

void scrollToDue(Node& panel, ScrollView& strip, const std::vector<Chest>& chests) {
    Node& left = getChild(panel, "ltag");
    Node& right = getChild(panel, "rtag");
    const bool hasArrows = chests.size() >= kLeastForArrows;
    const std::size_t due = getFirstNoGetId(chests);
    // The arrows are set for the place the strip is about to scroll to; the handler below keeps
    // them right afterwards.
    left.setVisible(hasArrows && due != 0);
    right.setVisible(hasArrows && due != chests.size());
    strip.onScroll([hasArrows, &strip, &left, &right](ScrollEvent) {
        if (hasArrows) checkArrows(strip, left, right);
    });
    // Without chests the percentage below would divide by zero. With the third of six due it is
    // 50, and with the last due 100.
    if (chests.empty()) return;
    strip.scrollToPercentHorizontal(100.0 * static_cast<double>(due) / static_cast<double>(chests.size()),
                                    kScrollSeconds);
}

}  // namespace

void buildWheelChests(Node& panel, const SCT_CSevzp_Cfg& cfg, const SCT_CSevzp_info& info) {
    std::vector<Chest> chests;
    for (const auto& tier : cfg.phases_rewards) {
        // A tier counts as claimed as soon as the status list has a record with its id, whatever
        // that record says.
        chests.push_back({tier.id, tier.num, info.times >= tier.num, info.PhasesRwdStatus.find(tier.id) != nullptr});
    }

    auto& strip = getChild<ScrollView>(panel, "ScrollView");
    strip.removeAllChildren();
    float width = 0;
    for (const Chest& chest : chests) {
        Widget& item = strip.addChild(StudioItem::create(kChestLayout));
        setZPItem(item, chest);
        // Items are placed by their centre: two of width 100 stand at 50 and 150.
        item.setPosition(width + item.width() / 2, item.height() / 2);
        width += item.width();
    }
    strip.setInnerSize({width, strip.height()});
    showCount(panel, chests, info.times);
    scrollToDue(panel, strip, chests);
}

}  // namespace kingdom::hefu
