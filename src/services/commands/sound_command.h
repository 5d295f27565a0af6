#pragma once

#include "tolmmvc/keys.h"

namespace kingdom::SoundCommand {

/// The thud of a stamp.
inline constexpr Command<> sealsomething{"game.all.sealsomething"};

}  // namespace kingdom::SoundCommand
