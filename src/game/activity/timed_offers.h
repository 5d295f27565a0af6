#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/activity/activity_proxy.h"
#include "protocol/records/continuous_recharge.h"
#include "protocol/records/paid_packs.h"
#include "protocol/records/seven_day_tasks.h"
#include "protocol/records/timed_offers.h"

namespace kingdom {

struct SCT_Srshop;

/// A limited-time gift: its configuration together with this player's progress.
struct LimitGift {
    SCT_limitTimeGift_cfg cfg;
    double endTime = 0;  ///< 0 when it has not been offered to the player
    double hasNum = 0;
    std::set<double> showArrMap;  ///< the things that it is shown on
    bool mState = false;          ///< not sold out
};

/// The multi-tier recharges, which follow one rule.
enum class RechargeFamily { Act1065, Act1134, Act1500 };

/// The tier of a recharge that the player is at.
struct RechargeState {
    int tier = 1;  ///< from 1
    double dc = 0;
    double isRec = 0;  ///< 1 once paid for
    double isRwd = 0;  ///< 1 once its reward is taken

    bool operator==(const RechargeState&) const = default;
};

/// A gift that a condition has triggered; all zero when there is none.
struct TriggeredGift {
    double eTime = 0;
    double type = 0;
    double id = 0;

    bool operator==(const TriggeredGift&) const = default;
};

/// Something newly on offer: an activity, or else the weekly card.
struct NewOffer {
    Activity activity;
    std::string type;  ///< "zhouKa" for the weekly card
};

/// The paid offers that run for a time: limited-time and triggered gifts, the multi-tier recharges, war-horse gifts.
class TimedOffers {
public:
    using LimitGifts = std::vector<std::shared_ptr<const LimitGift>>;
    using Tiers = RecordList<SCT_multiGearContinuous_cfg>;
    using Progress = RecordList<SCT_multiGearContinuous_info>;

    explicit TimedOffers(const ActivityProxy& activities) : activities_(activities) {}

    LimitGifts limitGiftList;  ///< those not sold out first, then by their end and `dc`
    std::map<double, std::shared_ptr<const LimitGift>> limitGiftMap;  ///< the same gifts by `dc`
    RecordList<SCT_warHorseGift_cfg> warHorseGiftCfg;
    std::map<double, SCT_warHorseGift_info> warHorseGiftInfo;
    SCT_newUserInfo newSevenDaysInfo;
    SCT_SC_timelimitreserve limitReserve;

    // Limited-time gifts

    void loadLimitGift(const SCT_SC_limitTimeGift& state);
    bool isOpenLimitGift() const;
    /// Of the gift on sale that ends first; nothing once the activity has ended.
    std::optional<LimitGiftTime> getLimitGiftTime() const;
    std::optional<double> getLimitGiftEndTime() const;
    std::optional<LimitGiftTime> getLimitGiftTimeByData(double type, double id) const;
    /// Those on sale, whether the activity runs or not.
    LimitGifts getLimitGiftList() const;

    // Multi-tier recharge

    void loadRepeatedly(RechargeFamily family, Tiers tiers, Progress progress);
    /// Nothing when the family has nothing to offer.
    std::optional<RechargeState> getRepeatedlyShowState(RechargeFamily family = RechargeFamily::Act1065) const;
    const Tiers& getRepeatedlyDataCfg(RechargeFamily family = RechargeFamily::Act1065) const;
    const Progress& getRepeatedlyDataInfo(RechargeFamily family = RechargeFamily::Act1065) const;
    /// The product that reaches a tier, or null.
    const SCT_Srshop* getRepeatedlyDataDc(int tier, RechargeFamily family = RechargeFamily::Act1065) const;

    auto getRepeatedlyShowState_1134() const { return getRepeatedlyShowState(RechargeFamily::Act1134); }
    auto& getRepeatedlyDataCfg_1134() const { return getRepeatedlyDataCfg(RechargeFamily::Act1134); }
    auto& getRepeatedlyDataInfo_1134() const { return getRepeatedlyDataInfo(RechargeFamily::Act1134); }
    auto getRepeatedlyDataDc_1134(int tier) const { return getRepeatedlyDataDc(tier, RechargeFamily::Act1134); }
    auto getRepeatedlyShowState_1500() const { return getRepeatedlyShowState(RechargeFamily::Act1500); }
    auto& getRepeatedlyDataCfg_1500() const { return getRepeatedlyDataCfg(RechargeFamily::Act1500); }
    auto& getRepeatedlyDataInfo_1500() const { return getRepeatedlyDataInfo(RechargeFamily::Act1500); }
    auto getRepeatedlyDataDc_1500(int tier) const { return getRepeatedlyDataDc(tier, RechargeFamily::Act1500); }

    // Triggered gifts that are neither bought nor over. Of equal ends the first in the list counts.

    /// The earliest and the latest end among those of a type; 0 when there is none.
    double getCTouchGiftTime(double type) const;
    double getCTouchGiftShowTime(double type) const;
    /// The one that ends first, and last.
    TriggeredGift getCTouchGiftShortTime() const;
    TriggeredGift getCTouchGiftEndTime() const;

    // Others

    std::vector<NewOffer> getNewActivitys() const;
    /// The id of the gift-pack activity that the home screen offers.
    std::optional<double> getHaveLiBao() const;

    void setWarHorseGiftCfg(const RecordList<SCT_warHorseGift_cfg>& rows) { warHorseGiftCfg = rows; }
    /// Gifts that `rows` does not name keep their progress.
    void setWarHorseGiftInfo(const RecordList<SCT_warHorseGift_info>& rows);
    SCT_warHorseGift_info getWarHorseGiftInfo(double id) const;
    bool isWarHorseGiftAllAwd() const;

    void setSewSevenDaysInfo(const SCT_newUserInfo& record) { newSevenDaysInfo = record; }
    void loadLimitReserve(const SCT_SC_timelimitreserve& record) { limitReserve = record; }

private:
    struct Recharge {
        Tiers tiers;
        Progress progress;  // its last row is the current tier
    };

    /// None once the activity has ended.
    LimitGifts runningGifts() const;

    const ActivityProxy& activities_;
    std::array<Recharge, 3> recharges_;  // by family
};

}  // namespace kingdom
