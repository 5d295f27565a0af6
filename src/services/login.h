#pragma once

namespace kingdom {

class Hub;

/// Defines `LoginCommand`, and asks the server for the new day's state at each of its midnights.
void installLogin(Hub& hub);

}  // namespace kingdom
