/*
 * Gives the rest of the game the player's record, level and server age, read from the current
 * state on each call. Two things are instead parsed and kept when they arrive: the server's
 * `listenConfig`, and in `testHttpData` what can be read of the last failed request.
 */
#include "services/player_proxy.h"

#include <cmath>

#include <fmt/core.h>

#include "base/clocks.h"
#include "base/whole_number.h"
#include "catalog/conf.h"
#include "protocol/network.h"
#include "protocol/records/login.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/popup_proxy.h"

namespace kingdom {

PlayerProxy::PlayerProxy() {
    dorv().state().subscribe(sc::user.user, *this, [this] { update(upUser); });
    dorv().state().subscribe(sc::loginMod.listenConfig, *this, [this] {
        listenConfig = parseValue(dorv().state().get(sc::loginMod.listenConfig).jsonConfig);
    });
    dorv().getProxy<PopupProxy>().subscribe(*this, requestFailed, [this](const RequestFailure* failure) {
        // Without a snapshot there is nothing to read, and what an earlier failure left is kept.
        if (failure->snapshot.empty()) return;
        // The snapshot's first line is the reason, and the rest the answer.
        const ParsedValue answer = parseValue(failure->snapshot.substr(failure->snapshot.find('\n') + 1));
        // `answer` ends with this callback, so its two parts are written out as JSON and parsed
        // into a value that lasts. The doubled braces are fmt's way of writing literal ones.
        testHttpData = parseValue(
            fmt::format(R"({{"a":{},"u":{}}})", answer.view()["set"].json(), answer.view()["update"].json()));
    });
}

const SCT_UserInfo* PlayerProxy::user() const {
    return dorv().state().find(sc::user.user);
}

const SCT_SCbanben* PlayerProxy::banben() const {
    return dorv().state().find(sc::user.banben);
}

ValueView PlayerProxy::getConf(std::string_view table, std::string_view field, double value) const {
    // The qualified name picks the free function; a bare `getConf` would find this method and call
    // itself without end.
    return kingdom::getConf(table, field, value);
}

double PlayerProxy::uid() const {
    return user() ? user()->uid : 0;
}

double PlayerProxy::level() const {
    // Gates and yields are reckoned from it; a level that is no count opens nothing, as an unknown player's.
    return user() ? intWithin(user()->level, whole::count(), "user.user.level").value_or(0) : 0;
}

ValueView PlayerProxy::getUserFrameConf(double id) {
    // Qualified here too, since a bare `getConf` would name the non-static method, which a static
    // one cannot call without an object.
    return kingdom::getConf("userFrame", "id", id);
}

ValueView PlayerProxy::getUserChatFrameConf(double id) {
    return kingdom::getConf("userChatFrame", "id", id);
}

double PlayerProxy::getAreaOpenTime() const {
    return dorv().serverinfo.openTime;
}

double PlayerProxy::getAreaOpenDays() const {
    // Counts spans of 24 hours since the opening, not calendar days: after 47 hours the result is
    // 1. An opening time still ahead gives a negative number.
    return std::floor((serverTime() - getAreaOpenTime()) / kSecondsPerDay);
}

}  // namespace kingdom
