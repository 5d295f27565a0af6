#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/things.h"
#include "protocol/records/basics.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// A reward as the rewards dialog shows it.
struct ShownReward {
    Reward reward;
    std::string icon;
    std::string sname = "ico";  ///< the node of the dialog's cell that takes the icon
};

/// Shows what `showRewardsItem` brings, and calls back once its one button, titled as given, has closed it.
inline constexpr ViewKey<std::function<void()>, std::string> kShopRewardsView{"game.shop.shopRewardsView"};
inline constexpr Event<std::vector<ShownReward>> showRewardsItem{"showRewardsItem"};

/// What the player has gained and not been shown yet.
class AwardProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.popup.AwardProxy";

    AwardProxy();

    /// The rewards of the last answer that brought any; each is given out once.
    std::vector<SCT_ItemInfo> takeRewards();
    /// For one who has taken rewards in order to show them later.
    void setRewards(std::vector<SCT_ItemInfo> rewards) { rewards_ = std::move(rewards); }

    /// Whether the hero is highlighted as newly recruited.
    bool isNewHero(double heroId) const { return newHeroes_.contains(heroId); }
    void setNewHero(double heroId, bool isNew);

    /// Heroes and wives that have been gained and wait to be announced.
    std::vector<SCT_ItemInfo> newHeroWife;
    /// What the rewards dialog shows.
    std::vector<ShownReward> awards;

private:
    std::vector<SCT_ItemInfo> rewards_;
    std::set<double> newHeroes_;
};

}  // namespace kingdom
