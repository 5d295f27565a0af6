/*
 * Tells the home of each sign-in or online prize whether it is open and whether something can be
 * claimed, by comparing the state tree's records with `kWaits` and with the server's time.
 */
#include "services/attendance_proxies.h"

#include <algorithm>

#include "protocol/records/attendance.h"
#include "protocol/records/seven_days.h"
#include "protocol/state_tree.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

/// The state of a reward that has been earned and not taken.
constexpr double kWaits = 1;

}  // namespace

bool SevenDaysProxy::isSevenDaysClose() const {
    return serverTime() >= dorv().state().get(sc::sevenSign.countdown);
}

// The state of a day's prize is held in `type` here, where the other records use `rwd` or
// `status`.
bool SevenDaysProxy::isSevenDaysRed() const {
    return dorv().state().get(sc::sevenSign.cfg).level.findBy(&SCT_sevenLevel::type, kWaits) != nullptr;
}

const SCT_fourteenDaysSignInfo* FourteenDaysProxy::info() const {
    return dorv().state().find(sc::fourteenDaysSignIn.info);
}

// `info()` is tested first because it is null until the record arrives.
bool FourteenDaysProxy::isFourteenDaysRed() const {
    return info() && std::any_of(info()->taskData.begin(), info()->taskData.end(),
                                 [](const auto& day) { return day.tasks.findBy(&SCT_WTasks::rwd, kWaits); });
}

bool OnlineRwdProxy::isOpen() const {
    const auto& info = dorv().state().get(sc::totalOnline.info);
    return info.isOpenOnline != 0 || info.isOpenLogin != 0;
}

// The online page is also red once the next reward's time has come, even if no status says so yet.
// The test for `onlineNextTime > 0` matters: at 0 the time comparison alone would hold at once.
bool OnlineRwdProxy::isRed(Page page) const {
    const auto& info = dorv().state().get(sc::totalOnline.info);
    const auto& rewards = page == Page::Login ? info.loginStatus : info.onlineStatus;
    if (rewards.findBy(&SCT_totalOnlineInfoStatus::status, kWaits)) return true;
    return page == Page::Online && info.onlineNextTime > 0 && serverTime() >= info.onlineNextTime;
}

double OnlineRwdProxy::getOnlineRwdTime() const {
    const double next = dorv().state().get(sc::totalOnline.info).onlineNextTime;
    return next > 0 ? next : kNoFurtherReward;
}

}  // namespace kingdom
