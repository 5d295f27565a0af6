#pragma once

#include <functional>

#include "base/value.h"
#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

/// The ways to other players: their profiles, feasts, desks, children and alliances.
namespace kingdom {

namespace RankCommand {
inline constexpr Command<double /*uid*/, bool /*fromChat*/> showRoleView{"game.rank.RankCommand.showRoleView"};
}

namespace FeastCommand {
/// Fetches the feasts that are open now.
inline constexpr Command<Done> getInfoByChat{"game.feast.FeastCommand.getInfoByChat"};
inline constexpr Command<double /*host*/> goto_{"game.feast.FeastCommand.goto"};
inline constexpr Command<double /*host*/> gotoBeautyFeast{"game.feast.FeastCommand.gotoBeautyFeast"};
}  // namespace FeastCommand

namespace GovernmentCommand {
/// Fetches the desks that are open now.
inline constexpr Command<Done> refreshListInfo{"game.government.GovernmentCommand.refreshListInfo"};
inline constexpr Command<double /*host*/> comein{"game.government.GovernmentCommand.comein"};
}  // namespace GovernmentCommand

namespace MarryCommand {
inline constexpr Command<double /*uid*/, double /*childId*/, ParsedValue /*offer*/> checkSonMarry{
    "game.marry.MarryCommand.checkSonMarry"};
}

/// Told when the alliance screen opens and closes.
struct UnionScreenHooks {
    std::function<void()> openBack;
    std::function<void()> closeBack;
};

namespace UnionCommand {
/// `Done` runs once the player has joined that alliance.
inline constexpr Command<double /*allianceId*/, Done> openUnionInfo{"game.union.UnionCommand.openUnionInfo"};
inline constexpr Command<UnionScreenHooks> enterUnion{"game.union.UnionCommand.enterUnion"};
}  // namespace UnionCommand

namespace Act1520Command {
/// Moves the open event map to a cell, given as "x_y_z".
inline constexpr Command<std::string> gotoMapFromChat{"act1520.script.Act1520Command.gotoMapFromChat"};
}  // namespace Act1520Command

}  // namespace kingdom
