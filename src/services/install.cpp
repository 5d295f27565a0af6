/*
 * Brings the service proxies to life and defines the commands for the seal's sound and for badge
 * counters. Asking the hub for a proxy is enough, since its constructor makes its subscriptions.
 */
#include "services/install.h"

#include "services/award_proxy.h"
#include "services/bag_proxy.h"
#include "services/commands/sound_command.h"
#include "services/login.h"
#include "services/main_task_proxy.h"
#include "services/mark_proxy.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/switch_proxy.h"
#include "services/time_proxy.h"
#include "services/tracking.h"
#include "services/wife_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {

void installServices(Hub& hub) {
    // An answer reaches its subscribers in this order, and everything else reads the clock, the server and the
    // switches.
    hub.getProxy<TimeProxy>();
    installLogin(hub);
    hub.getProxy<GobalSwitchProxy>();
    hub.getProxy<PlayerProxy>();
    hub.getProxy<BagProxy>();
    // Its badges depend on what the bag holds, so it comes after the bag.
    hub.getProxy<ServantProxy>();
    hub.getProxy<WifeProxy>();
    hub.getProxy<AwardProxy>();
    hub.getProxy<MainTaskProxy>();
    installTracking(hub);

    // Both handlers keep a reference to the hub, which must therefore outlive them.
    hub.define(SoundCommand::sealsomething, [&hub] { hub.command(GameKey::sound, "general/seal.mp3"); });
    // The command carries the count first and the path second, the reverse of `setVal`.
    hub.define(GameKey::mark,
               [&hub](double count, const MarkPath& path) { hub.getProxy<MarkProxy>().setVal(path, count); });
}

}  // namespace kingdom
