#include "services/time_proxy.h"

#include <algorithm>
#include <cmath>

#include "base/clocks.h"
#include "base/countdown.h"
#include "base/whole_number.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "protocol/network.h"
#include "protocol/records/basics.h"
#include "protocol/records/system.h"
#include "protocol/state_tree.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

/// The server sends whole seconds and its answers take a while. Following every difference below this many seconds
/// would make countdowns stutter.
constexpr double kDriftTolerance = 2;

}  // namespace

TimeProxy::TimeProxy() {
    dorv().state().subscribe(sc::system.sys, *this, [this] { learnTime(); });
    dorv().director().scheduler().everyFrame(*this, [this](double) { tick(); });
}

double TimeProxy::getTime() const {
    return std::floor(dorv().director().clocks().deviceTime() + lead_);
}

double TimeProxy::getLong(const SCT_CdLabel& cd) const {
    return cd.next - getTime();
}

std::string TimeProxy::showTime(const SCT_CdLabel& cd) const {
    return countdownText(getLong(cd));
}

std::string TimeProxy::today() const {
    return dorv().director().clocks().localDate(getTime(), "%Y-%m-%d");
}

void TimeProxy::track(const SCT_CdLabel& cd) {
    if (!cd.label.empty()) tickEvents_.insert(tickEventName(cd.label));
}

void TimeProxy::checkTime(Alarm alarm) {
    const std::string label = alarm.label;
    alarms_[label] = std::move(alarm);
}

void TimeProxy::learnTime() {
    // A server's clock before 1970 or past the calendar's end is broken, and the clock stays as it was.
    const auto time = wholeWithin(dorv().state().get(sc::system.sys).time, whole::timeStamp, "system.sys.time");
    if (!time) return;
    const double answered = *time;
    // The answer has been on its way since then, so the server's clock now reads at most this much.
    const double latest = answered + dorv().network().answerTravel();
    const double now = getTime();
    // The clock is never left behind the server's, or a day that has begun there would not have begun here.
    if (now < answered) {
        lead_ += answered - now;
    } else if (now > latest + kDriftTolerance) {
        lead_ -= now - latest;
    }
}

void TimeProxy::tick() {
    const double now = getTime();
    if (now == lastTick_) return;
    lastTick_ = now;

    ringAlarms();
    update(upSecond);
    for (const std::string& event : tickEvents_) update(Event<>{event});
}

void TimeProxy::ringAlarms() {
    std::vector<std::function<void()>> due;
    std::erase_if(alarms_, [&](const auto& entry) {
        const Alarm& alarm = entry.second;
        if (alarm.next > lastTick_) return false;
        if (alarm.meCheckBack) due.push_back(alarm.meCheckBack);
        return true;
    });
    for (const auto& callback : due) callback();
}

}  // namespace kingdom
