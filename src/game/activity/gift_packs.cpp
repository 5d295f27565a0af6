/*
 * Indexes the gift packs and their pages, works out how many purchases each pack has left, and
 * uses that number to tell whether a purchase went through. The results in a pack are only as
 * fresh as its last pass through mExcAct1601GiftData. That pass binds the page once, so the types
 * must be loaded before it first runs on a pack; otherwise the pack keeps a blank page until the
 * packs are loaded again.
 */
#include "game/activity/gift_packs.h"

#include <algorithm>
#include <cmath>

#include "game/activity/activity_ids.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/purchase.h"
#include "services/shortcuts.h"

namespace kingdom {
namespace {

/// The end of the period that holds `time`.
double periodEnd(double time, double start, double period) {
    // With start 1000 and period 100, time 1250 lies in the third period and gives 1300. Time 1300
    // already belongs to the next period and gives 1400, and a time before the start counts as the
    // first period. The period must be above 0.
    return start + (std::floor(std::max(time - start, 0.0) / period) + 1) * period;
}

}  // namespace

void GiftPacks::loadPacks(const RecordList<SCT_newczlbhuodonglist>& rows) {
    new_czlbData.clear();
    // New objects are made, so pages bound and numbers computed for the previous packs are
    // dropped.
    for (const auto& row : rows) new_czlbData.push_back(std::make_shared<GiftPack>(GiftPack{.record = row}));
    mScAct1601GiftList();
}

void GiftPacks::loadTypes(const RecordList<SCT_typeInfo>& types) {
    new_czlbInfo = RecordList<SCT_typeInfo>(types);
    mScAct1601GiftType();
}

void GiftPacks::mScAct1601GiftList() {
    const double now = serverTime();
    new_czlbDataMap.clear();
    int position = 0;
    for (const Pack& pack : new_czlbData) {
        pack->odx = ++position;
        // Moves on only when the packs are indexed, because it dates the purchase count that came
        // with them.
        pack->ct = now;
        new_czlbDataMap[pack->record.id] = pack;
    }
}

void GiftPacks::mScAct1601GiftType() {
    new_czlbInfoMap1.clear();
    new_czlbInfoMap2.clear();
    for (std::size_t index = 0; index < new_czlbInfo.size(); ++index) {
        const SCT_typeInfo& type = new_czlbInfo[index];
        new_czlbInfoMap1[type.type] = new_czlbInfo.share(index);
        for (std::size_t page = 0; page < type.page_name.size(); ++page) {
            new_czlbInfoMap2[{type.type, type.page_name[page].id}] = type.page_name.share(page);
        }
    }
}

void GiftPacks::mExcAct1601GiftData(GiftPack& pack) const {
    auto& row = pack.record;
    if (!pack.v2) {
        const auto page = new_czlbInfoMap2.find({row.type, row.pid});
        pack.v2 = page == new_czlbInfoMap2.end() ? std::make_shared<SCT_pageInfo>() : page->second;
    }

    const double now = serverTime();
    const double start = pack.v2->sTime;
    const bool hasStarted = now >= start;
    // Held at the page's end, so the countdown stops there and no later period begins.
    pack.cTime = hasStarted ? std::min(now, pack.v2->eTime) : now;
    if (hasStarted && row.cd > 0) {
        // One second short, so that a period of a day begins at 23:59:59.
        pack.cdStr = ActivityProxy::showTime(periodEnd(pack.cTime, start, row.cd) - pack.cTime - 1);
        // The received count expires with the period in which it was indexed. With start 0, a
        // period of 100 and `ct` 250, it holds up to 299 and is cleared from 300 on.
        if (pack.cTime >= periodEnd(pack.ct, start, row.cd)) row.alreadybuy = 0;
    } else {
        pack.cdStr = ActivityProxy::showTime(row.cd);
    }
    // A count above the limit gives 0, not a negative number.
    pack.depNum = std::max(row.limit - row.alreadybuy, 0.0);
}

void GiftPacks::mAct1601_CheckBuyResult() {
    const auto bought = new_czlbDataMap.find(mAct1601BuyDc);
    // The lock is released first, even if the pack has vanished. Without a purchase in progress,
    // only the two calls at the end run.
    if (std::exchange(mAct1601BuyLock, false) && bought != new_czlbDataMap.end()) {
        // This copy of the pointer keeps the pack alive even if the lists are replaced during the
        // calls below.
        const Pack pack = bought->second;
        mExcAct1601GiftData(*pack);
        // A drop in what is left is the proof of purchase: 3 at the beginning and 2 now means
        // bought, while 3 and 3 shows nothing.
        if (pack->depNum < mAct1601BuyDepNum) {
            announcePurchase();
            dorv().show(kGiftBagRwdView, GiftBagContents{pack->record.biaohao, pack->record.items});
        }
    }
    floatAwards();
    activities_.update(upAct1601BuyOver);
}

void GiftPacks::mAct1601_CheckBuyFailed() {
    failPurchase(mAct1601BuyLock);
}

bool GiftPacks::mAct1601_IsHasNowGiftPage() const {
    return !runningPages().empty();
}

GiftPacks::Pack GiftPacks::mAct1601_GetGiftBagByItemId(double itemId) const {
    if (!isRunning(ActivityId::giftPacks)) return nullptr;
    // The order of pages comes before the order of packs. Purchases left are not checked, so a
    // sold-out pack can be returned.
    for (const auto& [type, page] : runningPages()) {
        for (const Pack& pack : new_czlbData) {
            if (pack->record.type == type && pack->record.pid == page && pack->record.items.find(itemId)) return pack;
        }
    }
    return nullptr;
}

GiftPacks::PopupPack GiftPacks::mGetGiftBagPopup() {
    // Packs of activity 1601 take precedence, and the older ones are looked at only if none of
    // those qualifies.
    if (Pack pack = mGetGiftBagPopup_1601()) return pack;
    if (OldPack pack = mGetGiftBagPopup_894()) return pack;
    return {};
}

GiftPacks::Pack GiftPacks::mGetGiftBagPopup_1601() {
    if (!isRunning(ActivityId::giftPacks)) return nullptr;
    const double now = serverTime();
    for (const Pack& pack : new_czlbData) {
        // Has to run before the test, which reads the page and the number left that it sets.
        mExcAct1601GiftData(*pack);
        if (pack->v2->sTime <= now && now <= pack->v2->eTime && pack->depNum > 0) return pack;
    }
    return nullptr;
}

GiftPacks::OldPack GiftPacks::mGetGiftBagPopup_894() const {
    if (!isRunning(ActivityId::oldGiftPacks)) return nullptr;
    const auto& rows = stateOf(sc::czlbhuodong.list);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].alreadybuy < rows[index].limit) return rows.share(index);
    }
    return nullptr;
}

bool GiftPacks::isRunning(double activityId) const {
    // A time is given only for an open activity whose end is still ahead, so having one means that
    // it runs.
    return activities_.getAnyActTime(ActTime::eTime, ActivityType::recharge, activityId).has_value();
}

std::vector<std::pair<double, double>> GiftPacks::runningPages() const {
    const bool ignoresTime = switchValue("mAct1601NoTimeOutOpen").flagOr(false);
    const double now = serverTime();
    std::vector<std::pair<double, double>> pages;
    for (const SCT_typeInfo& type : new_czlbInfo) {
        for (const SCT_pageInfo& page : type.page_name) {
            // The switch lets every page through whatever its times.
            if (ignoresTime || (page.sTime <= now && now < page.eTime)) pages.emplace_back(type.type, page.id);
        }
    }
    return pages;
}

}  // namespace kingdom
