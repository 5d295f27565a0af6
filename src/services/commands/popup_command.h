#pragma once

#include "tolmmvc/keys.h"

namespace kingdom::PopupCommand {

/// Announces the rises in ranking races that wait to be told.
inline constexpr Command<> showRankNum{"game.popup.PopupCommand.showRankNum"};

}  // namespace kingdom::PopupCommand
