#pragma once

#include "tolmmvc/keys.h"

namespace kingdom {

/// The kingdom map, with its stages and its boss.
inline constexpr ViewKey<> kFightView{"game.fight.FightView"};

}  // namespace kingdom
