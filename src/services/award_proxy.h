#pragma once

#include <set>
#include <string_view>
#include <vector>

#include "protocol/records/basics.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// What the player has gained and not been shown yet.
class AwardProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.popup.AwardProxy";

    AwardProxy();

    /// The rewards of the last answer that brought any; each is given out once.
    std::vector<SCT_ItemInfo> takeRewards();

    /// Whether the hero is highlighted as newly recruited.
    bool isNewHero(double heroId) const { return newHeroes_.contains(heroId); }
    void setNewHero(double heroId, bool isNew);

    /// Heroes and wives that have been gained and wait to be announced.
    std::vector<SCT_ItemInfo> newHeroWife;

private:
    std::vector<SCT_ItemInfo> rewards_;
    std::set<double> newHeroes_;
};

}  // namespace kingdom
