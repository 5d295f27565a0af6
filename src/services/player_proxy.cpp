#include "services/player_proxy.h"

#include <cmath>

#include "base/clocks.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/time_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {

PlayerProxy::PlayerProxy() {
    dorv().state().subscribe(sc::user.user, *this, [this] { update(upUser); });
}

const SCT_UserInfo* PlayerProxy::user() const {
    return dorv().state().find(sc::user.user);
}

const SCT_SCbanben* PlayerProxy::banben() const {
    return dorv().state().find(sc::user.banben);
}

double PlayerProxy::uid() const {
    return user() ? user()->uid : 0;
}

double PlayerProxy::level() const {
    return user() ? user()->level : 0;
}

double PlayerProxy::getAreaOpenTime() const {
    return dorv().serverinfo.openTime;
}

double PlayerProxy::getAreaOpenDays() const {
    return std::floor((dorv().getProxy<TimeProxy>().getTime() - getAreaOpenTime()) / kSecondsPerDay);
}

}  // namespace kingdom
