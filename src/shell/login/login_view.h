#pragma once

#include "tolmmvc/keys.h"

namespace kingdom {

class Hub;

/// The title screen, shown while the client logs in. It offers another try when that fails, and gives way to the
/// home screen when it succeeds.
inline constexpr ViewKey<> kLoginView{"game.login.LoginView"};

/// Also brings the title screen back whenever the server has ended the session.
void installLoginView(Hub& hub);

}  // namespace kingdom
