#pragma once

namespace kingdom {

class Hub;

/// The small screens in which the player rules: all of the following.
void installRealm(Hub& hub);

/// The throne room with its taxes and affairs.
void installThroneRoom(Hub& hub);
/// The main-task popup, and the ways that its tasks lead.
void installMainTask(Hub& hub);
/// The backyard, the maiden list and the summons.
void installMaidens(Hub& hub);
/// The kingdom map with its stage window, and the two fights.
void installKingdomMap(Hub& hub);
void installBattles(Hub& hub);

}  // namespace kingdom
