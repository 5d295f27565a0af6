/*
 * Keeps the personal shop's configuration and the player's purchases in lookup maps, and works out
 * from them what a bag shows. `mAct1692_ScCfg` and `mAct1692_ScInfo` rebuild their own maps from
 * each message and then announce the change. `mAct1692_DoExcGiftData` joins both sides by bag type
 * and tier, parsing upgrade prices when first needed. A purchase is tracked by a lock and the bag
 * being bought, which the result handler takes back.
 */
#include "game/activity/personal_shop.h"

#include <algorithm>
#include <string_view>

#include "base/number.h"
#include "base/string_tools.h"
#include "catalog/lang.h"
#include "game/activity/activity_ids.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/purchase.h"
#include "protocol/records/discount_card.h"
#include "protocol/records/welfare.h"
#include "services/main_task_proxy.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

constexpr std::string_view kRomanNumerals[] = {"I",    "II", "III", "IV", "V",   "VI",  "VII",
                                               "VIII", "IX", "X",   "XI", "XII", "XIII"};

}  // namespace

void PersonalShop::mAct1692_ScCfg(const RecordList<SCT_SC_personalityShop_cfg>& list) {
    me_act1692_cfg = list;
    // Clearing the upgrade map also drops the ranges parsed from the former configuration, so new
    // prices are parsed afresh.
    me_act1692_cfgMap.clear();
    me_act1692_cfgUpMap.clear();
    for (std::size_t index = 0; index < me_act1692_cfg.size(); ++index) {
        const auto& row = me_act1692_cfg[index];
        me_act1692_cfgMap[row.type] = me_act1692_cfg.share(index);
        for (const auto& tier : row.data.updateNum) {
            // The tier comes as text here but as a number in the player's info; parsing it makes
            // the keys of both maps match. Text that is no number counts as tier 0.
            me_act1692_cfgUpMap[{row.type, parseNumber(tier.pid).value_or(0)}] = {.record = tier};
        }
    }
    activities_.update(upAct1692PageInfo);
}

// The maps are emptied first, so a type, product or tier that the new info leaves out does not
// keep its former count.
void PersonalShop::mAct1692_ScInfo(const SCT_SC_personalityShop_info& info) {
    me_act1692_info = info;
    me_act1692_numMap.clear();
    me_act1692_statusMap.clear();
    me_act1692_upMap.clear();
    for (const auto& row : info.hasBuyNum) me_act1692_numMap[row.type] = row.num;
    for (const auto& row : info.selectBag) me_act1692_statusMap[row.dc] = row.status;
    for (const auto& row : info.hasUpdateNum) {
        for (const auto& tier : row.data) me_act1692_upMap[{row.type, tier.pid}] = tier.num;
    }
    activities_.update(upAct1692PageInfo);
}

void PersonalShop::mAct1692_DoExcUpCfg(ShopUpgrades& upgrades) {
    // `maxNum` doubles as the mark that parsing is done. It is set last, and is 0 when there are
    // no ranges, so even an empty record is parsed just once and ranges are not appended twice.
    if (upgrades.maxNum) return;
    double highest = 0;
    for (const auto& range : upgrades.record.cfg) {
        const std::vector<std::string_view> bounds = split(range.num, '-');
        const auto bound = [&](std::size_t at) { return at < bounds.size() ? parseNumber(bounds[at]).value_or(0) : 0; };
        upgrades.ranges.push_back({bound(0), bound(1), range.cost});
        highest = std::max({highest, bound(0), bound(1)});
    }
    upgrades.maxNum = highest;
}

double PersonalShop::mAct1692_GetUpCost(double number, ShopUpgrades& upgrades) {
    mAct1692_DoExcUpCfg(upgrades);
    // With ranges "1-5" at 10 and "6-10" at 20, `maxNum` is 10: upgrade 3 costs 10, and a request
    // for upgrade 12 is lowered to 10 and costs 20.
    number = std::min(number, upgrades.maxNum.value_or(0));
    for (const ShopUpgrades::Range& range : upgrades.ranges) {
        if (range.num1 <= number && number <= range.num2) return range.cost;
    }
    return 0;
}

std::string PersonalShop::getLuoMaNum(double number) {
    const int whole = toInt(number);
    // The numerals start at one, so 4 reads entry 3, "IV". 0, 14 and 2.5 fail the test and are
    // written in digits.
    const bool hasNumeral = whole == number && whole >= 1 && whole <= std::ssize(kRomanNumerals);
    return hasNumeral ? std::string(kRomanNumerals[whole - 1]) : numberText(number);
}

// Needs `dc` and `type` set. The product and the name are looked up once and then kept in the bag,
// while the counts and costs are worked out on every call, so calling it again after new info
// brings the bag up to date.
void PersonalShop::mAct1692_DoExcGiftData(ShopBag& bag) {
    if (!bag.dcMes) bag.dcMes = getChargeInfoByDc(toInt(bag.dc)).value_or(ChargeInfo{});
    const double tier = bag.dcMes->pid;
    if (bag.bagName.empty()) bag.bagName = lang("act1692.gift_name_" + numberText(bag.type)) + " " + getLuoMaNum(tier);
    bag.statusNum = countAt(me_act1692_statusMap, bag.dc);

    const TypeAndTier key{bag.type, tier};
    // Stands in for a tier without upgrades, giving cost and maximum 0 without adding to the map.
    // A tier that is found is used by reference, so its parsed ranges stay in the map for the next
    // call.
    ShopUpgrades none;
    const auto found = me_act1692_cfgUpMap.find(key);
    ShopUpgrades& upgrades = found == me_act1692_cfgUpMap.end() ? none : found->second;
    bag.hasUpNum = countAt(me_act1692_upMap, key);
    // Once all upgrades are made this still gives the last range's cost; `depUpNum` being 0 is
    // what tells that none is left.
    bag.upCost = mAct1692_GetUpCost(bag.hasUpNum + 1, upgrades);
    bag.maxUpNum = upgrades.maxNum.value_or(0);
    bag.depUpNum = std::max(bag.maxUpNum - bag.hasUpNum, 0.0);
    bag.depNum = mAct1692_BuyDepNum(bag.type);
}

double PersonalShop::mAct1692_BuyDepNum(double type) const {
    const auto row = me_act1692_cfgMap.find(type);
    if (row == me_act1692_cfgMap.end()) return 0;
    // A limit of 5 with 2 bought leaves 3; with 6 bought the result is held at 0 rather than
    // turning negative.
    return std::max(row->second->data.limitBuy - countAt(me_act1692_numMap, type), 0.0);
}

void PersonalShop::mAct1692_CheckBuyResult() {
    // Taking the lock and the bag in one step each means a purchase is announced once. A result
    // that arrives without the lock only floats its awards.
    if (std::exchange(mAct1692BuyLock, false)) {
        const ShopBag bag = std::exchange(mAct1692BuyData, std::nullopt).value_or(ShopBag{});
        announcePurchase();
        dorv().show(kGiftBagRwdView, GiftBagContents{bag.bagName, bag.rwd});
    }
    floatAwards();
}

void PersonalShop::mAct1692_CheckBuyFailed() {
    failPurchase(mAct1692BuyLock);
}

void PersonalShop::mAct1692_CheckNextDay() const {
    // The callback captures nothing, so it does not depend on this object still existing when it
    // runs.
    proxy<TimeProxy>().checkTime({proxy<TaskProxy>().zeroTime(), "act1692_nextDay_check",
                                  [] { dorv().command(ActivityCommand::mAct1692Shua); }});
}

bool PersonalShop::hasDiscountCard() const {
    return !stateOf(sc::giftBagDiscountCard.info).buyData.empty();
}

bool PersonalShop::mAct1713_isShow() const {
    if (!activities_.getAnyActTime(ActTime::eTime, ActivityId::discountCard, ActivityId::discountCard)) return false;
    const auto& state = stateOf(sc::giftBagDiscountCard);
    const auto& cards = state.cfg.cardGiftCfg;
    // While the activity runs, a bought card is enough. Otherwise some card must have `days` no
    // lower than the player's: at 5, a card of 7 shows the page and one of 3 does not.
    return hasDiscountCard() ||
           std::any_of(cards.begin(), cards.end(), [&state](const auto& card) { return card.days >= state.info.days; });
}

// Returns a copy, so the caller may keep it after the state changes.
SCT_SC_anniversaryReturnPrivilege PersonalShop::getComeBackCardPrivilegeMap(double index) const {
    const auto* privilege = stateOf(sc::fuli.anniversaryReturn_loginData).privilege.find(index);
    return privilege ? *privilege : SCT_SC_anniversaryReturnPrivilege{};
}

}  // namespace kingdom
