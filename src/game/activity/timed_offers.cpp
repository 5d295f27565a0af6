/*
 * Works out which paid offers are live for the player and when they end, measured against
 * serverTime(). The load and set methods store configuration and progress, and the getters derive
 * their answers from these on each call; triggered gifts are read straight from the received state
 * instead. Limited-time gifts are sorted once on loading, and the later lookups rely on that
 * order. getNewActivitys and getHaveLiBao combine these answers with the activity registry to say
 * what to put on show.
 */
#include "game/activity/timed_offers.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "catalog/lang.h"
#include "game/activity/activity_ids.h"
#include "game/activity/gift_packs.h"
#include "protocol/records/payment.h"
#include "protocol/records/triggered_gifts.h"
#include "services/shortcuts.h"
#include "services/welfare_proxies.h"

namespace kingdom {
namespace {

// Without progress the end stays 0, so getLimitGiftList treats the gift as over. With maxNum 3, a
// hasNum of 2 leaves mState true and 3 makes it false.
LimitGift makeLimitGift(const SCT_limitTimeGift_cfg& cfg, const SCT_limitTimeGift_info* progress) {
    LimitGift gift{.cfg = cfg};
    if (progress) {
        gift.endTime = progress->endTime;
        gift.hasNum = progress->hasNum;
    }
    for (const auto& shownOn : cfg.showArr) gift.showArrMap.insert(shownOn.id);
    gift.mState = gift.hasNum < cfg.maxNum;
    return gift;
}

LimitGiftTime timeOf(const LimitGift& gift) {
    return {lang("time", gift.endTime - serverTime()), gift.cfg.dc};
}

// Scans for the gift whose end wins by `better`: std::less finds the earliest, std::greater the
// latest. The comparison has to stay strict, or a later gift with an equal end would replace the
// first. Without a type, gifts of all types compete.
template <class Better>
TriggeredGift bestLiveGift(std::optional<double> type, Better better) {
    const double now = serverTime();
    std::optional<TriggeredGift> best;
    for (const auto& gift : stateOf(sc::ConditionalTouchGift.info).giftStatus) {
        if (gift.is_buy != 0 || now >= gift.eTime || (type && gift.type != *type)) continue;
        if (!best || better(gift.eTime, best->eTime)) best = {gift.eTime, gift.type, gift.id};
    }
    return best.value_or(TriggeredGift{});
}

}  // namespace

void TimedOffers::loadLimitGift(const SCT_SC_limitTimeGift& state) {
    limitGiftList.clear();
    limitGiftMap.clear();
    for (const auto& cfg : state.cfg) {
        limitGiftList.push_back(std::make_shared<LimitGift>(makeLimitGift(cfg, state.info.find(cfg.dc))));
        // List and map share one object, so sorting the list moves pointers and leaves the map
        // valid. If a dc came twice, the list would hold both and the map the last.
        limitGiftMap[cfg.dc] = limitGiftList.back();
    }
    // False sorts before true, hence the negated mState. A gift that was never offered has end 0
    // and sorts ahead of the running ones, so the list must be filtered before its front is used.
    const auto order = [](const LimitGift& gift) { return std::tuple(!gift.mState, gift.endTime, gift.cfg.dc); };
    std::stable_sort(limitGiftList.begin(), limitGiftList.end(),
                     [&](const auto& left, const auto& right) { return order(*left) < order(*right); });
}

bool TimedOffers::isOpenLimitGift() const {
    return activities_.getAnyActTime(ActTime::eTime, ActivityId::limitGifts, ActivityId::limitGifts).has_value();
}

std::optional<LimitGiftTime> TimedOffers::getLimitGiftTime() const {
    // Filtering keeps the sorted order, so the front is the gift that ends first.
    const LimitGifts gifts = runningGifts();
    return gifts.empty() ? std::nullopt : std::optional(timeOf(*gifts.front()));
}

std::optional<double> TimedOffers::getLimitGiftEndTime() const {
    const LimitGifts gifts = runningGifts();
    return gifts.empty() ? std::nullopt : std::optional(gifts.front()->endTime);
}

std::optional<LimitGiftTime> TimedOffers::getLimitGiftTimeByData(double type, double id) const {
    // The first match is also the one that ends soonest, because the gifts come sorted by end.
    for (const auto& gift : runningGifts()) {
        if (gift->cfg.type == type && gift->showArrMap.contains(id)) return timeOf(*gift);
    }
    return std::nullopt;
}

TimedOffers::LimitGifts TimedOffers::getLimitGiftList() const {
    LimitGifts gifts = limitGiftList;
    std::erase_if(gifts, [now = serverTime()](const auto& gift) { return !gift->mState || now >= gift->endTime; });
    return gifts;
}

TimedOffers::LimitGifts TimedOffers::runningGifts() const {
    return isOpenLimitGift() ? getLimitGiftList() : LimitGifts();
}

void TimedOffers::loadRepeatedly(RechargeFamily family, Tiers tiers, Progress progress) {
    // The family's value is the index into recharges_, so a new family needs a larger array. Tiers
    // and progress are replaced together.
    recharges_[static_cast<std::size_t>(family)] = {std::move(tiers), std::move(progress)};
}

// Only the last progress row counts. Without rows the first tier is offered. If the last row is
// tier 2 of 3, paid and claimed, tier 3 comes back with both flags 0; paid but unclaimed, it stays
// tier 2. After a finished last tier, or when the row's id is in no tier, there is nothing.
std::optional<RechargeState> TimedOffers::getRepeatedlyShowState(RechargeFamily family) const {
    const Tiers& tiers = getRepeatedlyDataCfg(family);
    const Progress& progress = getRepeatedlyDataInfo(family);
    const auto offer = [&tiers](std::size_t index) -> std::optional<RechargeState> {
        if (index >= tiers.size()) return std::nullopt;
        return RechargeState{.tier = static_cast<int>(index) + 1, .dc = tiers[index].dc};
    };
    if (progress.empty()) return offer(0);

    const auto& last = progress.back();
    for (std::size_t index = 0; index < tiers.size(); ++index) {
        if (tiers[index].dc != last.id) continue;
        if (last.isRec == 1 && last.isRwd == 1) return offer(index + 1);
        return RechargeState{static_cast<int>(index) + 1, last.id, last.isRec, last.isRwd};
    }
    return std::nullopt;
}

const TimedOffers::Tiers& TimedOffers::getRepeatedlyDataCfg(RechargeFamily family) const {
    return recharges_[static_cast<std::size_t>(family)].tiers;
}

const TimedOffers::Progress& TimedOffers::getRepeatedlyDataInfo(RechargeFamily family) const {
    return recharges_[static_cast<std::size_t>(family)].progress;
}

const SCT_Srshop* TimedOffers::getRepeatedlyDataDc(int tier, RechargeFamily family) const {
    const Tiers& tiers = getRepeatedlyDataCfg(family);
    // The test for less than 1 comes first because a negative tier would turn into a huge number
    // in the cast. Tier 1 is row 0.
    if (tier < 1 || static_cast<std::size_t>(tier) > tiers.size()) return nullptr;
    return proxy<ChargeProxy>().getGeneralList().findBy(&SCT_Srshop::dc, tiers[tier - 1].dc);
}

double TimedOffers::getCTouchGiftTime(double type) const {
    return bestLiveGift(type, std::less()).eTime;
}

double TimedOffers::getCTouchGiftShowTime(double type) const {
    return bestLiveGift(type, std::greater()).eTime;
}

TriggeredGift TimedOffers::getCTouchGiftShortTime() const {
    return bestLiveGift(std::nullopt, std::less());
}

TriggeredGift TimedOffers::getCTouchGiftEndTime() const {
    return bestLiveGift(std::nullopt, std::greater());
}

std::vector<NewOffer> TimedOffers::getNewActivitys() const {
    std::vector<NewOffer> offers;
    // These activities use one number as both type and id. A missing record makes at() throw, so
    // each call stands behind a check of its own offer.
    const auto addOwnType = [&](double id) { offers.push_back({activities_.openActivities.at(id).at(id), ""}); };
    if (getLimitGiftTime()) addOwnType(ActivityId::limitGifts);
    if (activities_.findActivity(ActivityId::recharge, ActivityId::recharge) && getRepeatedlyShowState()) {
        addOwnType(ActivityId::recharge);
    }
    // The weekly card carries no activity, so whoever reads the list must allow for null here.
    if (switchValue("isOpenWeeklyCard").flagOr(false)) offers.push_back({nullptr, "zhouKa"});

    ActivityList showing;
    activities_.pushShowActivitys(showing, ActivityType::mainCity, ActivityId::mainCity);
    activities_.pushShowActivitys(showing, ActivityType::reservation, ActivityId::reservation);
    for (const Activity& activity : showing) offers.push_back({activity, ""});
    return offers;
}

std::optional<double> TimedOffers::getHaveLiBao() const {
    for (const double id : {ActivityId::giftPacks, ActivityId::oldGiftPacks, ActivityId::otherGiftPacks}) {
        if (!activities_.getAnyActTime(ActTime::eTime, ActivityType::recharge, id)) continue;
        // The two other ids need only a running activity; giftPacks must also have a page to show.
        // If it has none, the search goes on to the older packs.
        if (id != ActivityId::giftPacks || activities_.giftPacks().mAct1601_IsHasNowGiftPage()) return id;
    }
    return std::nullopt;
}

void TimedOffers::setWarHorseGiftInfo(const RecordList<SCT_warHorseGift_info>& rows) {
    for (const auto& row : rows) warHorseGiftInfo[row.id] = row;
}

SCT_warHorseGift_info TimedOffers::getWarHorseGiftInfo(double id) const {
    const auto found = warHorseGiftInfo.find(id);
    // An id without stored progress gets a fresh record that holds just the id; nothing is added
    // to the map.
    return found == warHorseGiftInfo.end() ? SCT_warHorseGift_info{.id = id} : found->second;
}

bool TimedOffers::isWarHorseGiftAllAwd() const {
    // With no gifts configured this is true, as std::all_of is for an empty range.
    return std::all_of(warHorseGiftCfg.begin(), warHorseGiftCfg.end(),
                       [this](const auto& gift) { return getWarHorseGiftInfo(gift.id).isRwd != 0; });
}

}  // namespace kingdom
