#pragma once

namespace kingdom {

class Hub;

/// The home screen, which opens after the login, the welfare page, and the panel for destinations outside this client.
void installHome(Hub& hub);

}  // namespace kingdom
