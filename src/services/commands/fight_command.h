#pragma once

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

/// The kingdom map, with its stages and its boss.
inline constexpr ViewKey<> kFightView{"game.fight.FightView"};

namespace FightCommand {
/// Attacks the next stop, and charges at the chapter's boss.
inline constexpr Command<bool /*guided*/, Done> pve{"game.fight.FightCommand.pve"};
inline constexpr Command<bool /*guided*/, Done> pvb{"game.fight.FightCommand.pvb"};
}  // namespace FightCommand

}  // namespace kingdom
