#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "catalog/charge.h"
#include "tolmmvc/keys.h"

namespace kingdom {

class ActivityProxy;
struct SCT_permanentVipEventInfo;

inline constexpr Event<> upYongVipMainPage{"upYongVipMainPage"};

/// A row of the table "permanentVipEvent", with the player's standing as last computed.
struct VipGift {
    enum class State { Claimable = 1, Buyable = 2, SoldOut = 3, Claimed = 4 };

    double id = 0;
    double dc = 0;
    double limit = 0;  ///< purchases a day, if `is_limit`
    bool is_limit = false;
    double canFreeNum = 0;           ///< purchases in all after which it is free once a day
    std::optional<double> showType;  ///< 1 by main task, 2 by the server's age
    double showNeedNum = 0;
    std::optional<ChargeInfo> chargeInfo;

    double hasNum = 0;  ///< purchases today
    double getStatus = 0;
    double allHasNum = 0;
    double allDepNum = 0;  ///< purchases until it is free
    double depNum = 0;     ///< purchases left today
    State state = State::Buyable;
};

/// The standing offer of packs that turn into a daily gift once they have been bought often enough.
class VipGifts {
public:
    using Gifts = std::vector<std::shared_ptr<VipGift>>;

    /// The shared note that is "ok" once the page has opened by itself.
    static constexpr std::string_view kAutoOpenNote = "mYongVip_AutoOpen_y1";

    explicit VipGifts(const ActivityProxy& activities) : activities_(activities) {}

    // By gift id
    std::map<double, double> yongVipMap_todayBuyData;
    std::map<double, double> yongVipMap_todayGetData;
    std::map<double, double> yongVipMap_buyData;

    // The purchase in progress
    bool mYongVipBuyLock = false;
    double mYongVipBuyId = 0;
    double mYongVipBuyHasNum = 0;  ///< the gift's `hasNum` when the purchase began

    void loadInfo(const SCT_permanentVipEventInfo& info);

    /// The gifts that the player may see, in table order; `GetGiftData` also computes their standing.
    Gifts mYongVip_GetGiftList();
    Gifts mYongVip_GetGiftData();
    void mYongVip_PushData(VipGift& gift) const;
    bool mYongVip_IsShowGift(const VipGift& gift) const;

    bool mYongVip_IsRed();
    bool mYongVip_IsOpen() const;
    /// The page has not opened by itself yet.
    bool mYongVip_AutoOpen() const;

    void mYongVip_CheckBuyResult();
    void mYongVip_CheckBuyFailed();

private:
    const ActivityProxy& activities_;
    Gifts table_;  // read on first use
};

}  // namespace kingdom
