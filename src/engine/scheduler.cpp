/*
 * Runs callbacks on the frame clock from a list kept in the order of ids. A timer ends by losing
 * its owner, whether the owner goes, the timer is cancelled or its single tick is due. Ended
 * timers stay in the list until `dropEnded` runs after all ticks, so a tick may start or cancel
 * timers freely.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/action/actions.h"
#include "engine/scene/node.h"

namespace kingdom {
namespace {

std::function<void(double)> ignoringTime(std::function<void()> callback) {
    return [callback = std::move(callback)](double) {
        if (callback) callback();
    };
}

}  // namespace

TimerId Scheduler::everyFrame(const Tracked& owner, std::function<void(double)> tick) {
    return start(owner, 0, true, std::move(tick));
}

TimerId Scheduler::every(const Tracked& owner, double seconds, std::function<void()> tick) {
    return start(owner, seconds, true, ignoringTime(std::move(tick)));
}

TimerId Scheduler::after(const Tracked& owner, double seconds, std::function<void()> callback) {
    return start(owner, seconds, false, ignoringTime(std::move(callback)));
}

TimerId Scheduler::start(const Tracked& owner, double interval, bool repeats, std::function<void(double)> tick) {
    // Ids count up from 1, so `None` matches no timer, and adding at the end keeps the order that
    // `find` searches by.
    const TimerId id{++lastId_};
    timers_.push_back(
        std::make_unique<Timer>(Timer{id, &owner, std::move(tick), interval > 0 ? interval : 0, repeats}));
    return id;
}

Scheduler::Timer* Scheduler::find(TimerId id) const {
    const auto found =
        std::partition_point(timers_.begin(), timers_.end(), [id](auto& timer) { return timer->id < id; });
    return found != timers_.end() && (*found)->id == id ? found->get() : nullptr;
}

void Scheduler::cancel(TimerId id) {
    // Only marked, since the timer may be the one now ticking, whose callback must outlive the
    // call.
    if (Timer* timer = find(id)) timer->owner = nullptr;
}

bool Scheduler::isScheduled(TimerId id) const {
    const Timer* timer = find(id);
    return timer && timer->owner;
}

std::size_t Scheduler::timerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](auto& timer) { return bool(timer->owner); });
}

void Scheduler::update(double dt) {
    // The count is taken once, so timers started by a tick wait for the next frame.
    for (std::size_t index = 0, count = timers_.size(); index < count; ++index) {
        Timer& timer = *timers_[index];
        if (!timer.owner) continue;
        timer.elapsed += dt;
        if (timer.elapsed + kTimeTolerance < timer.interval) continue;
        // Carries the remainder over: with interval 0.5 and 1.7 elapsed, it ticks once and keeps
        // 0.2. The maximum stops a tick let through by the tolerance from leaving a negative rest.
        timer.elapsed =
            timer.interval > 0 ? std::fmod(std::max(0.0, timer.elapsed - timer.interval), timer.interval) : 0;
        // Ended before its call, so the callback already finds itself no longer scheduled.
        if (!timer.repeats) timer.owner = nullptr;
        timer.tick(dt);
    }
    dropEnded();
}

void Scheduler::clear() {
    for (const auto& timer : timers_) timer->owner = nullptr;
    dropEnded();
}

void Scheduler::dropEnded() {
    // What a callback holds may use the scheduler as it goes, so it goes while the list is whole.
    for (std::size_t index = 0; index < timers_.size(); ++index) {
        if (!timers_[index]->owner) timers_[index]->tick = nullptr;
    }
    std::erase_if(timers_, [](auto& timer) { return !timer->tick; });
}

void nodeDelayCall(Node& node, double seconds, std::function<void()> callback) {
    node.runAction(act::sequence(act::delay(seconds), act::call(std::move(callback))));
}

}  // namespace kingdom
