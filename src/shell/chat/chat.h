#pragma once

namespace kingdom {

class Hub;

/// The chat's proxies, commands, screen and dialogs, and the destinations of its cards.
void installChat(Hub& hub);

}  // namespace kingdom
