#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

class Node;

/// Where a request to open an activity comes from, and where in it the player is to land.
struct OpenActParams {
    bool fromHome = false;
    bool fromGun = false;  ///< from the home screen's scrolling entry
    bool toWall = false;
    bool to1745HeroBag = false;

    bool operator==(const OpenActParams&) const = default;
};

namespace ActivityCommand {

/// Fetches the activity's state and opens its screen; `Done` runs once that is open. The sender may be null.
inline constexpr Command<double /*type*/, double /*id*/, Node* /*sender*/, Done, OpenActParams> openActView{
    "game.activity.ActivityCommand.openActView"};

/// Shows the triggered gifts of one type, or one of them. The callbacks run when a screen that covers the home screen
/// opens and closes.
inline constexpr Command<double /*type*/, std::optional<double> /*id*/, std::function<void()> /*onOpen*/,
                         std::function<void()> /*onClose*/, bool /*unasked*/>
    openCTouchGift{"game.activity.ActivityCommand.openCTouchGift"};
/// Asks the server whether what the player has just done has triggered a gift.
inline constexpr Command<> checkCTouchGift{"game.activity.ActivityCommand.checkCTouchGift"};

inline constexpr Command<> mYongVipOpenMain{"game.activity.ActivityCommand.mYongVipOpenMain"};
/// Fetches the personal shop afresh.
inline constexpr Command<> mAct1692Shua{"game.activity.ActivityCommand.mAct1692Shua"};
inline constexpr Command<Done> getYearData{"game.activity.ActivityCommand.getYearData"};

}  // namespace ActivityCommand

namespace SurpriseOfferCommand {
inline constexpr Command<double /*shopId*/, double /*endTime*/> getInfo{
    "game.surpriseOffer.SurpriseOfferCommand.getInfo"};
}

inline constexpr ViewKey<std::optional<double> /*dc*/> kLimitGiftView{"game.activity.LimitGiftView"};
inline constexpr ViewKey<> kZeroLiBaoView{"game.activity.ZeroLiBaoView"};
inline constexpr ViewKey<int> kVipInvitPreView{"game.activity.VipInvitPreView"};
inline constexpr ViewKey<bool /*unasked*/> kYearDataView{"game.activity.YearDataView"};

}  // namespace kingdom
