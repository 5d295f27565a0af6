/*
 * Registers the realm's views and commands by calling its five installers.
 */
#include "shell/realm/realm.h"

namespace kingdom {

void installRealm(Hub& hub) {
    installThroneRoom(hub);
    installMainTask(hub);
    installMaidens(hub);
    installKingdomMap(hub);
    installBattles(hub);
}

}  // namespace kingdom
