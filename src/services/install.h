#pragma once

namespace kingdom {

class Hub;

/// Makes the services' proxies, so that they hear the server from the first answer on, and defines those commands
/// that need no screen.
void installServices(Hub& hub);

}  // namespace kingdom
