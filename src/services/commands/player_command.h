#pragma once

#include "base/weak.h"
#include "tolmmvc/keys.h"

namespace kingdom {

class Node;

/// Keeps the resource bar of a screen's panel current. It has nothing of its own to show.
inline constexpr ViewKey<Weak<Node> /*panel*/, Weak<Node> /*bar*/> kResTopView{"game.player.ResTopView"};

namespace PlayerCommand {
/// Leads to the purchase of gems.
inline constexpr Command<> goldBuy{"game.player.PlayerCommand.goldBuy"};
}  // namespace PlayerCommand

}  // namespace kingdom
