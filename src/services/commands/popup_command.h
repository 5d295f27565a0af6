#pragma once

#include <string>

#include "catalog/things.h"
#include "tolmmvc/keys.h"

namespace kingdom {

namespace PopupCommand {
/// Announces the rises in ranking races that wait to be told.
inline constexpr Command<> showRankNum{"game.popup.PopupCommand.showRankNum"};
}  // namespace PopupCommand

namespace AwardCommand {
/// Floats up the rewards that have not been shown yet.
inline constexpr Command<> float_{"game.popup.AwardCommand.float"};
}  // namespace AwardCommand

namespace HelpCommand {
/// Opens the row of the table `help` whose `screen` is the key, or whose `id` it spells.
inline constexpr Command<std::string> showHelp{"game.help.HelpCommand.showHelp"};
}  // namespace HelpCommand

namespace GameKey {
/// Opens the tip that describes a thing.
inline constexpr Command<Thing> thingInfo{"thingInfo"};
}  // namespace GameKey

}  // namespace kingdom
