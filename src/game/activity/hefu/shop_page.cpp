// The limited shop: gifts for gems, each only so many times.

#include <algorithm>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "game/activity/hefu/hefu_page.h"
#include "game/activity/hefu/page_parts.h"
#include "gameui/common/buttons.h"
#include "gameui/kit/studio_item.h"
#include "protocol/records/user.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/universe_proxy.h"

namespace kingdom {
namespace {

constexpr float kIconScale = 0.9f;
constexpr Size kIconCell{128, 128};

// Builds its list from two sources: the configuration gives the gifts with price and limit, and
// the player's info gives the number already bought. The initXGWidge event builds it all again.
class ShopPage final : public HeFuPage {
public:
    ShopPage(HeFuScreen& screen, Node& panel) : HeFuPage(screen, panel) {
        screen.view.on(initXGWidge, [this] { build(); });
        followEndTime(MergeId::shop, "listView2_bg/text_4", "listView2_bg/di");
    }

private:
    void build() override {
        hefu::setText(panel(), "listView2_bg/text_1", lang("hefu.xiangou"));
        const SCT_Csevxg_cfg* cfg = merge().heFuXGcfg();
        // The heading is already set here, but without a configuration the hero and the list stay
        // untouched.
        if (!cfg) return;
        hefu::showHero(get<ImageView>("heroPanel/image1"), cfg->showHero);
        Node& list = get("listView1");
        // Clears the rows of an earlier build, which would otherwise be doubled.
        list.removeAllChildren();
        for (const auto& gift : cfg->giftCfg) setXGItem(list.addChild(StudioItem::create("activity/heFuActXG")), gift);
    }

    void setXGItem(Node& row, const SCT_CsevxggiftCfg& gift) {
        // Never falls below 0: a limit of 5 with 2 bought leaves 3 and shows "3/5", while 7 bought
        // shows "0/5" and disables the button.
        const double remaining = std::max(0.0, gift.limit - bought(gift.id));
        hefu::setText(row, "text3", tools::setLangForConf(gift.name));
        hefu::setText(row, "text4", fmt::format("{}/{}", numberText(remaining), numberText(gift.limit)));
        hefu::setText(row, "Text_8", numberText(gift.rebate));
        hefu::setText(row, "btn2/text2", numberText(gift.need));
        hefu::fillIcons(UITools::getChild(row, "scrollView"), toRewards(gift.rwd), kIconScale, true, kIconCell);

        auto& button = UITools::getChild<Widget>(row, "btn2");
        UICommon::EnabledBtn(&button, remaining > 0);
        // Copies id and price, since `gift` is only a reference into the configuration.
        button.onClick([this, id = gift.id, price = gift.need] { buy(id, price); });
    }

    /// Of several entries for a gift, the last counts.
    double bought(double giftId) const {
        // A gift without an entry counts as not bought yet.
        double count = 0;
        for (const auto& entry : merge().heFuXGinfo()) {
            if (entry.id == giftId) count = entry.num;
        }
        return count;
    }

    // Checks the gems at the moment of the tap, not of the build. Cash equal to the price
    // suffices; missing user data gives the same toast as too little cash.
    void buy(double giftId, double price) {
        const SCT_UserInfo* user = screen_.player.user();
        if (!user || user->cash < price) return toast("union.nogold");
        screen_.view.command(ActivityCommand::buyXG, giftId);
    }
};

}  // namespace

std::unique_ptr<HeFuPage> hefuXG(HeFuScreen& screen, Node& panel) {
    return std::make_unique<ShopPage>(screen, panel);
}

}  // namespace kingdom
