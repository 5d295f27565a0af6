#pragma once

#include <string>

#include "protocol/records/basics.h"
#include "tolmmvc/keys.h"

/// What the paid offers share. The buying screen sets the offer's lock before the payment; the offer's result routine
/// lifts it, so that only the first outcome of a purchase is told.
namespace kingdom {

struct GiftBagContents {
    std::string biaohao;  ///< the title
    RecordList<SCT_ItemInfo> items;
};

/// Shows what a pack that has just been bought holds.
inline constexpr ViewKey<GiftBagContents> kGiftBagRwdView{"game.activity.GiftBagRwdView"};

void announcePurchase();
/// Tells of the failure if `lock` is set, and lifts it.
void failPurchase(bool& lock);

}  // namespace kingdom
