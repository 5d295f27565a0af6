/*
 * Decides which permanent packs the player sees and whether each can be bought, claimed or
 * neither. Rows are read from the configuration once and kept in table_; the counts come from
 * loadInfo, and mYongVip_PushData turns them into a state on the shared gift objects. A purchase
 * is tracked by a lock, an id and a starting count, which the two Check methods evaluate and
 * reset.
 */
#include "game/activity/vip_gifts.h"

#include <algorithm>
#include <utility>

#include "base/number.h"
#include "catalog/conf.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/purchase.h"
#include "protocol/records/standing_packs.h"
#include "services/main_task_proxy.h"
#include "services/offer_proxies.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"

namespace kingdom {
namespace {

constexpr double kShowByMainTask = 1;
constexpr double kShowByOpenDays = 2;

/// The table writes some of its numbers as text.
double numberOf(ValueView field) {
    return field.looseNumber().value_or(0);
}

// An absent showType is kept apart from 0: absent shows the gift to everyone, while 0 matches
// neither rule and hides it whenever showNeedNum is above 0.
VipGift readGift(ValueView row) {
    return {.id = numberOf(row["id"]),
            .dc = numberOf(row["dc"]),
            .limit = numberOf(row["limit"]),
            .is_limit = numberOf(row["is_limit"]) == 1,
            .canFreeNum = numberOf(row["canFreeNum"]),
            .showType = row["showType"].exists() ? std::optional(numberOf(row["showType"])) : std::nullopt,
            .showNeedNum = numberOf(row["showNeedNum"])};
}

}  // namespace

void VipGifts::loadInfo(const SCT_permanentVipEventInfo& info) {
    // Cleared first, so a gift that the new record leaves out does not keep an old count.
    yongVipMap_todayBuyData.clear();
    yongVipMap_todayGetData.clear();
    yongVipMap_buyData.clear();
    for (const auto& row : info.todayBuyData) yongVipMap_todayBuyData[row.id] = row.num;
    for (const auto& row : info.todayGetData) yongVipMap_todayGetData[row.id] = row.status;
    for (const auto& row : info.buyData) yongVipMap_buyData[row.id] = row.num;
}

VipGifts::Gifts VipGifts::mYongVip_GetGiftList() {
    if (table_.empty()) {
        for (const ValueView row : getConf("permanentVipEvent").items()) {
            table_.push_back(std::make_shared<VipGift>(readGift(row)));
        }
    }
    Gifts shown;
    for (const auto& gift : table_) {
        // Looked up again on each call until it is found; a gift without a product stays hidden
        // till then.
        if (!gift->chargeInfo) gift->chargeInfo = getChargeInfoByDc(toInt(gift->dc));
        if (gift->chargeInfo && mYongVip_IsShowGift(*gift)) shown.push_back(gift);
    }
    return shown;
}

VipGifts::Gifts VipGifts::mYongVip_GetGiftData() {
    Gifts gifts = mYongVip_GetGiftList();
    for (const auto& gift : gifts) mYongVip_PushData(*gift);
    return gifts;
}

void VipGifts::mYongVip_PushData(VipGift& gift) const {
    gift.hasNum = countAt(yongVipMap_todayBuyData, gift.id);
    gift.getStatus = countAt(yongVipMap_todayGetData, gift.id);
    gift.allHasNum = countAt(yongVipMap_buyData, gift.id);
    gift.allDepNum = std::max(gift.canFreeNum - gift.allHasNum, 0.0);
    // Without a daily limit, 1 is no count but merely keeps the gift buyable.
    gift.depNum = gift.is_limit ? std::max(gift.limit - gift.hasNum, 0.0) : 1;

    using enum VipGift::State;
    // Free only if enough were bought in all and none today. With canFreeNum 10, the tenth
    // purchase gives allDepNum 0 and hasNum 1, hence SoldOut; once hasNum is 0 again, the gift is
    // Claimable.
    if (gift.allDepNum <= 0 && gift.hasNum <= 0) {
        gift.state = gift.getStatus == 1 ? Claimed : Claimable;
    } else {
        gift.state = gift.depNum > 0 && gift.allDepNum > 0 ? Buyable : SoldOut;
    }
}

bool VipGifts::mYongVip_IsShowGift(const VipGift& gift) const {
    if (!gift.showType || gift.showNeedNum <= 0) return true;
    // The task must be past the number, whereas the day itself is enough: 30 needs task 31, but 7
    // shows on day 7.
    if (gift.showType == kShowByMainTask) return proxy<MainTaskProxy>().taskId() > gift.showNeedNum;
    return gift.showType == kShowByOpenDays && proxy<PlayerProxy>().getAreaOpenDays() >= gift.showNeedNum;
}

bool VipGifts::mYongVip_IsRed() {
    const Gifts gifts = mYongVip_GetGiftData();
    return std::any_of(gifts.begin(), gifts.end(),
                       [](const auto& gift) { return gift->state == VipGift::State::Claimable; });
}

bool VipGifts::mYongVip_IsOpen() const {
    return proxy<GobalSwitchProxy>().getSwitchAreaByOpenDay("isOpenYongVipAreaDay") == GobalSwitchProxy::Open;
}

bool VipGifts::mYongVip_AutoOpen() const {
    return proxy<MiningProxy>().getComState(kAutoOpenNote) != "ok";
}

void VipGifts::mYongVip_CheckBuyResult() {
    // Needs loadInfo to have run with the new counts, and must come before the id is reset. If the
    // purchase began at 2, a count of 3 is announced.
    const bool hasRisen = countAt(yongVipMap_todayBuyData, mYongVipBuyId) > mYongVipBuyHasNum;
    // The exchange stands first so that the lock is lifted even when the count has not risen.
    if (std::exchange(mYongVipBuyLock, false) && hasRisen) announcePurchase();
    mYongVipBuyId = mYongVipBuyHasNum = 0;
    floatAwards();
    activities_.update(upYongVipMainPage);
}

void VipGifts::mYongVip_CheckBuyFailed() {
    failPurchase(mYongVipBuyLock);
    mYongVipBuyId = mYongVipBuyHasNum = 0;
}

}  // namespace kingdom
