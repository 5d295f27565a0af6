#pragma once

#include "tolmmvc/keys.h"

namespace kingdom {

class Hub;

/// Stands in for the purchase of gems, and says so: it places an order and reports it complete, with no payment in
/// between. The built-in server credits such an order.
inline constexpr ViewKey<> kFreeRechargeView{"game.charge.FreeRechargeView"};

/// The dialog, and `PlayerCommand::goldBuy`, which leads to it.
void installFreeRecharge(Hub& hub);

}  // namespace kingdom
