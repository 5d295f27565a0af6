#pragma once

namespace kingdom {

class Hub;

/// The dialogs that report a message and that send, open and list a red envelope, and the commands that show them.
void installChatDialogs(Hub& hub);

}  // namespace kingdom
