#pragma once

#include <optional>
#include <string_view>

#include "protocol/record.h"
#include "tolmmvc/proxy.h"

/// The standing features of the welfare page, read from what the server has sent.
namespace kingdom {

struct SCT_CardType;
struct SCT_ItemInfo;
struct SCT_Srshop;

/// The `id` of a card in `sc::fuli.mooncard`, and the `type` of the product that buys it.
enum class CardId { Month = 1, Year = 2, Week = 3, Season = 4, Recruit = 5 };

/// The daily sign-in, the cards and the rating.
class WelfareProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.welfare.WelfareProxy";

    /// Today's sign-in waits.
    bool isQiandaoRed() const;

    /// Null until the server has sent that card.
    const SCT_CardType* card(CardId id) const;
    const SCT_CardType* weeklyCardMes() const { return card(CardId::Week); }
    /// 0 while the free three-day card can be taken.
    std::optional<double> freeStatus() const;
    /// What the weekly card has earned since it was last looked at.
    const RecordList<SCT_ItemInfo>& weeklyCardReward() const;

    /// The day's reward of a card waits.
    bool isReceiveYueKaValue() const { return rewardWaits(CardId::Month); }
    bool isReceiveNianKaValue() const { return rewardWaits(CardId::Year); }
    bool isReceiveJiKaValue() const { return rewardWaits(CardId::Season); }
    bool isReceiveZhouKaValue() const { return rewardWaits(CardId::Week); }
    /// The gems that come at once with a super card wait.
    bool isReceiveSuperZhouKa() const;
    bool isReceiveSuperYueKa() const;
    bool weeklyRewardWaits() const { return isReceiveZhouKaValue() || isReceiveSuperZhouKa() || isReceiveSuperYueKa(); }

    /// 0 until the player has rated the game.
    std::optional<double> score() const;
    /// The number of rewards for rating that wait.
    int getIsSatisfyConditons() const;

private:
    bool rewardWaits(CardId id) const;
};

/// The products that can be bought for money.
class ChargeProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.charge.ChargeProxy";

    const RecordList<SCT_Srshop>& getGeneralList() const;
    /// The product that buys the yearly card, or null.
    const SCT_Srshop* yearObj() const;
};

/// The cards that renew themselves, and the recruiting privilege.
class SubscribeCardProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.subscribeCard.SubscribeCardProxy";

    bool isSwitchOpenNewSubscribe() const;
    bool isShowMainOutRed() const;
    bool getRecruitCardRed() const;
};

class InviteFriendsProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.inviteFriends.InviteFriendsProxy";

    bool isSwitchOpenInviteFriends() const;
    /// A draw that an invitation has earned waits.
    bool getInviteFriendsEnterRed() const;
};

}  // namespace kingdom
