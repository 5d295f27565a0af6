#pragma once

#include "services/commands/game_box_command.h"

namespace kingdom {

class Hub;

namespace GameStickmanCommand {

/// Claims the reward of a won level, which moves the current level on.
inline constexpr Command<int /*level*/, Done> CS_user_getMatchManRwd{
    "game.gameStickman.GameStickmanCommand.CS_user_getMatchManRwd"};
inline constexpr Command<int /*level*/, FailedType> CS_user_saveFailLog{
    "game.gameStickman.GameStickmanCommand.CS_user_saveFailLog"};

}  // namespace GameStickmanCommand

/// Defines the commands and the play screen.
void installGameStickman(Hub& hub);

}  // namespace kingdom
