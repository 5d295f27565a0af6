// The recharge page: tiers for today's amount, for the event's total and for the days with a recharge.

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "game/activity/hefu/daily_page.h"
#include "game/activity/hefu/page_parts.h"
#include "gameui/kit/studio_item.h"
#include "services/commands/player_command.h"
#include "services/universe_proxy.h"

namespace kingdom {
namespace {

using UITools::getChild;

// The lists stand here in the order daily, total, days, which is not the order of kBoxes; the
// pairing of list and ladder must stay the same in both.
constexpr DailyPage::Params kParams{.id = MergeId::recharge,
                                    .block = &MergeState::heFuChongZhiEveryDay,
                                    .lists = {"listView1", "listView3", "listView2"},
                                    .chestEvent = "CZbaoxiang",
                                    .openChest = ActivityCommand::hd1109GetBox,
                                    .refresh = ActivityCommand::gethd1109Info,
                                    .rebuild = loadChongZhiBtns,
                                    .dateKey = "chongzhibaoxiang"};

// Ties a ladder to the list node that shows it and to the wording of its rows.
struct Box {
    double ladderId;
    std::string_view list;
    std::string_view titleKey;
    // Decides both the width of the icon area and the number of lines a row must grow by, so 4
    // gives 512 and 5 gives 640.
    std::size_t iconsPerLine;
};

constexpr Box kBoxes[] = {{MergeId::recharge, "listView1", "activity.xscz", 4},
                          {MergeId::rechargeDays, "listView2", "activity.leitian.title", 5},
                          {MergeId::rechargeTotal, "listView3", "activity.ljcz", 5}};

constexpr float kIconCell = 128;
constexpr float kSparksScale = 1.12f;
constexpr float kTitleGroundDrop = 5;

/// The page shows the hero who goes with the better seal, if a daily tier gives that.
constexpr Reward kBetterSeal{.id = 130};
constexpr double kHeroOfBetterSeal = 38;
constexpr double kUsualHero = 33;

/// The first tier that gives the thing, or -1.
double getRankIdByItem(const RecordList<SCT_Shdrwd>& tiers, int kind, int id) {
    for (const SCT_Shdrwd& tier : tiers) {
        for (const SCT_ItemInfo& item : tier.items) {
            // Returns at the first match, so the order of the tiers decides when several give the
            // thing.
            if (item.kind == kind && item.id == id) return tier.id;
        }
    }
    return -1;
}

// Adds height to a newly created row; setItemBox must not run twice on the same one.
void showRewards(Node& row, const Box& box, const SCT_Shdrwd& tier, bool isClaimed) {
    const float extra = hefu::extraHeight(tier.items.size(), box.iconsPerLine);
    hefu::grow(row, extra);
    hefu::grow(getChild(row, "Image_1"), extra);
    Node& title = getChild(row, "Text_3");
    hefu::lift(title, extra);
    // Follows the title's y after the lift, so it has to come after it.
    getChild(row, "tBg").setY(title.y() - kTitleGroundDrop);

    Node& icons = getChild(row, "scrollView");
    icons.setContentSize({kIconCell * static_cast<float>(box.iconsPerLine), icons.height() + extra});
    hefu::fillIcons(icons, toRewards(tier.items), 1, false, {kIconCell, kIconCell});
    // Sparks mark only rewards still to be had. They go on the children that fillIcons has just
    // made, hence after that call.
    if (isClaimed) return;
    for (Node* icon : icons.children()) hefu::addEffect(*icon, hefu::kItemSparks, {}, kSparksScale);
}

// Derives text, button and stamp from one TierState, so they cannot disagree within a row. With 50
// recharged of 100 needed, the row reads "50/100" and its button leads to buying gems.
void setItemBox(Node& row, const Box& box, const Ladder& ladder, const SCT_Shdrwd& tier) {
    const TierState state = ladder.stateOf(tier);
    row.setTag(toInt(tier.id));
    hefu::setText(row, "Text_3", lang(box.titleKey, tier.need));
    hefu::setText(row, "Text_21", fmt::format("{}/{}", numberText(ladder.cons), numberText(tier.need)));
    showRewards(row, box, tier, state == TierState::Claimed);

    hefu::setShown(row, "getedImg", state == TierState::Claimed);
    for (const auto name : {"Button", "Text_21"}) hefu::setShown(row, name, state != TierState::Claimed);

    auto& button = getChild<Button>(row, "Button");
    // A claimed tier also counts as not due, but its button is hidden above.
    const bool isDue = state == TierState::Claimable;
    button.loadTexture(fmt::format("assetsRes/res/common/btn_tongyong_{}.png", isDue ? "lan" : "huang"));
    hefu::setText(button, "Text", lang(isDue ? "activity.geting" : "activity.noget"));
    // Keeps the state and the ladder's actId from the moment of filling; a tap does not look them
    // up again, so a change shows only once the list is rebuilt.
    button.onClick([isDue, actId = ladder.actId] {
        if (!isDue) return dorv().command(PlayerCommand::goldBuy);
        // Sends the ladder's actId, with no tier id.
        dorv().command(ActivityCommand::getActRwd, actId);
    });
}

class RechargePage final : public DailyPage {
public:
    RechargePage(HeFuScreen& screen, Node& panel) : DailyPage(screen, panel, kParams) {}

private:
    void build() override {
        buildFrame();
        // Without the daily ladder the hero's picture is left as it is.
        if (const auto daily = merge().ladder(MergeId::recharge)) {
            const bool hasSeal = getRankIdByItem(daily->tiers, kBetterSeal.kind, kBetterSeal.id) != -1;
            hefu::showHero(get<ImageView>("box1/Panel_1/image1"), hasSeal ? kHeroOfBetterSeal : kUsualHero);
        }
        for (const Box& box : kBoxes) initBox(box);
        hefu::setText(panel(), "box1/Text_1", lang("hefu.chongzhi"));
    }

    // Replaces the rows of one list. A missing ladder returns before the clearing, so the rows
    // already there remain.
    void initBox(const Box& box) {
        const std::optional<Ladder> ladder = merge().ladder(box.ladderId);
        if (!ladder) return;
        Node& list = get(box.list);
        // Rows are created anew on each build; without this a second build would append them
        // again.
        list.removeAllChildren();
        for (const SCT_Shdrwd& tier : ladder->tiers) {
            auto row = StudioItem::create("activity/heFuActPopItem4_1");
            setItemBox(*row, box, *ladder, tier);
            // The row is filled before this line because the move leaves `row` empty.
            list.addChild(std::move(row));
        }
    }
};

}  // namespace

std::unique_ptr<HeFuPage> hefuChongZhi(HeFuScreen& screen, Node& panel) {
    return std::make_unique<RechargePage>(screen, panel);
}

}  // namespace kingdom
