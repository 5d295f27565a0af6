#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/charge.h"
#include "protocol/records/personality_shop.h"
#include "tolmmvc/keys.h"

namespace kingdom {

class ActivityProxy;
struct SCT_SC_anniversaryReturnPrivilege;

inline constexpr Event<> upAct1692PageInfo{"upAct1692PageInfo"};

/// What the upgrades of one tier of one bag type cost.
struct ShopUpgrades {
    /// The upgrades from `num1` to `num2` cost `cost` each.
    struct Range {
        double num1 = 0;
        double num2 = 0;
        double cost = 0;
    };

    SCT_SC_personalityShop_cfg_updateNum record;

    // Parsed on first use
    std::vector<Range> ranges;
    std::optional<double> maxNum;
};

/// A bag as the shop's page shows it.
struct ShopBag {
    double dc = 0;
    RecordList<SCT_ItemInfo> rwd;
    double type = 0;

    // Set by `mAct1692_DoExcGiftData`
    std::optional<ChargeInfo> dcMes;  ///< its `pid` is the tier, 0 for an unknown product
    std::string bagName;
    double statusNum = 0;
    double hasUpNum = 0;
    double upCost = 0;  ///< of the next upgrade
    double maxUpNum = 0;
    double depUpNum = 0;
    double depNum = 0;  ///< purchases left for all bags of its type
};

/// The personal shop (activity 1692), and two small neighbours: the discount card and the returning player's
/// privileges.
class PersonalShop {
public:
    using TypeAndTier = std::pair<double, double>;

    explicit PersonalShop(const ActivityProxy& activities) : activities_(activities) {}

    RecordList<SCT_SC_personalityShop_cfg> me_act1692_cfg;
    std::map<double, std::shared_ptr<const SCT_SC_personalityShop_cfg>> me_act1692_cfgMap;  ///< by type
    std::map<TypeAndTier, ShopUpgrades> me_act1692_cfgUpMap;

    SCT_SC_personalityShop_info me_act1692_info;
    std::map<double, double> me_act1692_numMap;      ///< purchases by type
    std::map<double, double> me_act1692_statusMap;   ///< by `dc`
    std::map<TypeAndTier, double> me_act1692_upMap;  ///< upgrades made

    // The purchase in progress
    bool mAct1692BuyLock = false;
    std::optional<ShopBag> mAct1692BuyData;

    void mAct1692_ScCfg(const RecordList<SCT_SC_personalityShop_cfg>& list);
    void mAct1692_ScInfo(const SCT_SC_personalityShop_info& info);

    static void mAct1692_DoExcUpCfg(ShopUpgrades& upgrades);
    /// Beyond the last range an upgrade costs what that does; between ranges, nothing.
    static double mAct1692_GetUpCost(double number, ShopUpgrades& upgrades);
    /// "I" to "XIII"; any other number in digits.
    static std::string getLuoMaNum(double number = 0);

    void mAct1692_DoExcGiftData(ShopBag& bag);
    double mAct1692_BuyDepNum(double type = 0) const;

    void mAct1692_CheckBuyResult();
    void mAct1692_CheckBuyFailed();
    /// Has the shop fetched afresh at the next midnight.
    void mAct1692_CheckNextDay() const;

    /// Whether the player has bought a discount card.
    bool hasDiscountCard() const;
    bool mAct1713_isShow() const;

    /// One of nothing granted when the player has no such privilege.
    SCT_SC_anniversaryReturnPrivilege getComeBackCardPrivilegeMap(double index) const;

private:
    const ActivityProxy& activities_;
};

}  // namespace kingdom
