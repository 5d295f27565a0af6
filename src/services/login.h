#pragma once

namespace kingdom {

class Hub;
class StateTree;

/// Defines `LoginCommand`, and asks the server for the new day's state at each of its midnights.
void installLogin(Hub& hub);

/// Whether the state holds what makes a player: a session and the user's own record, of the same id.
bool hasAccount(const StateTree& state);

}  // namespace kingdom
