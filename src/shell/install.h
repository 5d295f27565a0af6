#pragma once

namespace kingdom {

class Hub;

/// Makes the proxies of game/ and defines every screen, with the commands that open them.
void installShell(Hub& hub);

/// Opens the guide and popup layers and logs in; the home screen follows.
void startShell(Hub& hub);

}  // namespace kingdom
