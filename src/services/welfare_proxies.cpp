/*
 * Answers questions about cards, sign-in, rating, products and invitations by reading the state
 * tree afresh on each call. The proxies keep no copy of their own, so an answer is as new as the
 * last message from the server. Most of the badge tests compare a status with kWaits, and a record
 * that has not arrived counts as nothing waiting.
 */
#include "services/welfare_proxies.h"

#include <algorithm>

#include "protocol/records/card_subscription.h"
#include "protocol/records/payment.h"
#include "protocol/records/welfare.h"
#include "protocol/state_tree.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

/// The state of a reward that has been earned and not taken.
constexpr double kWaits = 1;

// A switch that yields no flag counts as off.
bool isOn(std::string_view key) {
    return switchValue(key).flagOr(false);
}

}  // namespace

bool WelfareProxy::isQiandaoRed() const {
    const auto* today = dorv().state().find(sc::fuli.qiandao);
    // Before the record arrives there is no badge, since a missing record must not be taken for a
    // sign-in of 0.
    return today && today->qiandao == 0;
}

const SCT_CardType* WelfareProxy::card(CardId id) const {
    return dorv().state().get(sc::fuli.mooncard).find(static_cast<double>(id));
}

std::optional<double> WelfareProxy::freeStatus() const {
    const SCT_CardType* week = weeklyCardMes();
    // Here 0 is a meaningful answer, so a field the server left out is told apart from a 0 it
    // sent; otherwise the default would look like a card that can be taken.
    if (!week || !wasReceived(*week, &SCT_CardType::freeStatus)) return std::nullopt;
    return week->freeStatus;
}

const RecordList<SCT_ItemInfo>& WelfareProxy::weeklyCardReward() const {
    return dorv().state().get(sc::fuli.mooncard_over_list);
}

bool WelfareProxy::isReceiveSuperZhouKa() const {
    return weeklyCardMes() && weeklyCardMes()->weekRwdStatus4 == kWaits;
}

bool WelfareProxy::isReceiveSuperYueKa() const {
    return weeklyCardMes() && weeklyCardMes()->weekRwdStatus5 == kWaits;
}

std::optional<double> WelfareProxy::score() const {
    const auto* rating = dorv().state().find(sc::fuli.score);
    return rating ? std::optional(rating->status) : std::nullopt;
}

int WelfareProxy::getIsSatisfyConditons() const {
    // An empty optional never equals kWaits, so a missing rating gives 0 without a separate test.
    return score() == kWaits ? 1 : 0;
}

bool WelfareProxy::rewardWaits(CardId id) const {
    return card(id) && card(id)->type == kWaits;
}

const RecordList<SCT_Srshop>& ChargeProxy::getGeneralList() const {
    return dorv().state().get(sc::order.rshop);
}

const SCT_Srshop* ChargeProxy::yearObj() const {
    // The product type uses the same numbers as CardId, so the yearly card is looked up as type 2.
    return getGeneralList().findBy(&SCT_Srshop::type, static_cast<double>(CardId::Year));
}

bool SubscribeCardProxy::isSwitchOpenNewSubscribe() const {
    return isOn("isOpenNewSubscribe");
}

bool SubscribeCardProxy::isShowMainOutRed() const {
    // One subscription message with the waiting status is enough to light the badge.
    return dorv()
               .state()
               .get(sc::cardAutoSubscribe.info)
               .subscribeMsg.findBy(&SCT_cardAutoSubscribeInfoSubscribeMsg::status, kWaits) != nullptr;
}

bool SubscribeCardProxy::getRecruitCardRed() const {
    const SCT_CardType* card = dorv().getProxy<WelfareProxy>().card(CardId::Recruit);
    return card && (card->recruitmentCardStaus6 == kWaits || card->recruitmentCardStaus7 == kWaits);
}

bool InviteFriendsProxy::isSwitchOpenInviteFriends() const {
    return isOn("isOpenInviteFriends");
}

bool InviteFriendsProxy::getInviteFriendsEnterRed() const {
    const auto& invitations = dorv().state().get(sc::fuli.inviteFriends);
    // With 3 draws earned and 2 used the badge is lit; at 3 and 3 it goes out.
    return invitations.lotteryNum > invitations.hasLotteryNum;
}

}  // namespace kingdom
