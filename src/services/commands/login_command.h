#pragma once

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom::LoginCommand {

/// Signs in with this device's account, fetches the whole state and sends `upLogin` on the player proxy.
inline constexpr Command<Done> enter{"game.login.LoginCommand.enter"};

}  // namespace kingdom::LoginCommand
