#include "services/login.h"

#include <memory>
#include <random>

#include <fmt/core.h>

#include "base/log.h"
#include "base/weak.h"
#include "base/whole_number.h"
#include "catalog/lang.h"
#include "catalog/locales.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "protocol/records/guide.h"
#include "protocol/records/login.h"
#include "protocol/records/system.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"
#include "services/commands/login_command.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

constexpr const char* kPlatform = "desktop";
constexpr std::string_view kDeviceAccountKey = KeyValueStore::kDeviceAccountKey;
constexpr double kNewDayRetrySeconds = 30;

/// Made on first use. It is all that a server knows a guest by, so it comes from the system and not from the
/// game's repeatable random numbers.
std::string deviceAccount() {
    KeyValueStore& store = deviceStore();
    if (!store.contains(kDeviceAccountKey)) {
        std::random_device random;
        store.setString(kDeviceAccountKey,
                        fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random()));
    }
    return store.getString(kDeviceAccountKey);
}

bool hasSession(const StateTree& state) {
    return wire::sessionPlayer(state) && !state.get(sc::loginMod.loginAccount).token.empty();
}

/// A server that answers with something else than it was asked for must not let the player in: the game would
/// run on an empty kingdom, and every later request would go out without the session.
bool brought(bool present, std::string_view what) {
    if (!present) logWarning("The login answer brought no {}", what);
    return present;
}

/// Whether the answer to one request brought a part of the state: what a login before it left there does not count.
/// It lives as long as the request's callbacks, which hold it.
class Arrival : public Tracked {
public:
    template <class T>
    static std::shared_ptr<const Arrival> of(const StateKey<T>& key) {
        auto arrival = std::make_shared<Arrival>();
        dorv().state().subscribe(key, *arrival, [seen = arrival.get()] { seen->arrived_ = true; });
        return arrival;
    }

    bool arrived() const { return arrived_; }

private:
    bool arrived_ = false;
};

void enterGame(const Done& done) {
    const double language = findLocale(LANGUAGE())->number;
    const auto player = Arrival::of(sc::user.user);
    const auto entered = [done, player] {
        const bool present = player->arrived() && hasAccount(dorv().state());
        if (!brought(present, "player of this account")) return done.fail();
        dorv().getProxy<PlayerProxy>().update(upLogin);
        done();
    };
    send(cs::guide::login, {.platform = kPlatform, .language = language}, {entered, [done] { done.fail(); }});
}

void signIn(const Done& done) {
    const auto session = Arrival::of(sc::loginMod.loginAccount);
    const auto signedIn = [done, session] {
        if (!brought(session->arrived() && hasSession(dorv().state()), "session")) return done.fail();
        enterGame(done);
    };
    send(cs::login::loginAccount, {.platform = kPlatform, .openid = deviceAccount()},
         {signedIn, [done] { done.fail(); }});
}

void learnServer(Hub& hub) {
    const auto& servers = hub.state().get(sc::system.his_server_list);
    if (!servers.empty()) hub.serverinfo = {servers[0].id, servers[0].showtime};
}

void askForNewDayAt(double time) {
    const auto retry = [] { askForNewDayAt(serverTime() + kNewDayRetrySeconds); };
    dorv().getProxy<TimeProxy>().checkTime({time, "newDay", [retry] { send(cs::user::adok, {}, {{}, retry}); }});
}

}  // namespace

bool hasAccount(const StateTree& state) {
    const SCT_UserInfo* user = state.find(sc::user.user);
    return hasSession(state) && user && user->uid == state.get(sc::loginMod.loginAccount).uid;
}

void installLogin(Hub& hub) {
    hub.define(LoginCommand::enter, signIn);
    hub.state().subscribe(sc::system.his_server_list, hub, [&hub] { learnServer(hub); });
    hub.state().subscribe(sc::system.sys, hub, [&clock = hub.state().get(sc::system.sys)] {
        const auto midnight = wholeWithin(clock.nextTime, whole::timeStamp, "system.sys.nextTime");
        if (midnight && *midnight > clock.time) askForNewDayAt(*midnight);
    });
}

}  // namespace kingdom
