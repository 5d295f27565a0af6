/*
 * Runs repeating work under string keys on the engine's scheduler and builds longer jobs on top of
 * it. The keyed functions look up the holder in `TimerHolders`, whose `NamedTimers` turn a key
 * into a scheduler id. Sliced work goes through `runSlice`, which spends a time budget in each
 * tick, and `ReleaseQueue` is itself a user of `scheduleLoad`, taking one widget apart after
 * another. `schedule` stands apart: it is an action on the node, so no key finds or closes it.
 */
#include "gameui/common/timers.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/clocks.h"
#include "base/string_tools.h"
#include "engine/action/actions.h"
#include "engine/director.h"
#include "engine/scene/node.h"
#include "services/guide_gate.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/proxy.h"

namespace kingdom::UICommon {
namespace {

constexpr std::size_t kStandingLayers = 2;  // the guide's and the popups'
// Hiding a view may open another, so closing is repeated; this ends it when views keep opening.
constexpr int kMostClosingPasses = 10;

Scheduler& scheduler() {
    return Director::current().scheduler();
}

/// One holder's timers by key. An id may outlast its timer; the scheduler knows which still run.
class NamedTimers {
public:
    /// `tick` gets its own timer's id.
    void start(const Tracked& holder, std::string_view key, double interval, std::function<void(TimerId)> tick) {
        // The id is known only after `every` has returned, but the tick needs it. The tick
        // therefore holds a shared cell that is filled afterwards.
        const auto self = std::make_shared<TimerId>();
        *self = scheduler().every(holder, interval, [self, tick = std::move(tick)] { tick(*self); });
        // The new timer takes over the key before the old one is cancelled.
        scheduler().cancel(std::exchange(ids_[std::string(key)], *self));
    }

    std::optional<TimerId> find(std::string_view key) const {
        const auto found = ids_.find(key);
        if (found == ids_.end() || !scheduler().isScheduled(found->second)) return std::nullopt;
        return found->second;
    }

    void close(std::string_view key) {
        const auto found = ids_.find(key);
        if (found == ids_.end()) return;
        scheduler().cancel(found->second);
        ids_.erase(found);
    }

    void closeAll() {
        // The map is emptied before the first cancel, so nothing that a cancel sets off can
        // disturb the loop.
        for (const auto& [key, id] : std::exchange(ids_, {})) scheduler().cancel(id);
    }

private:
    StringMap<TimerId> ids_;
};

/// Keeps the keys of all holders, so that anything with a lifetime can be one.
class TimerHolders final : public Proxy {
public:
    static constexpr std::string_view kPath = "gameui.UICommon.TimerHolders";

    struct Keys {
        Weak<const Tracked> holder;
        NamedTimers own;
        NamedTimers mSchedulePool;
    };

    // The address is the key, and a new object may be allocated where a dead holder stood. The
    // weak reference is empty then, and the entry is replaced, so the newcomer does not inherit
    // old keys.
    Keys& of(const Tracked& holder) {
        const auto found = keys_.find(&holder);
        if (found != keys_.end() && found->second.holder) return found->second;
        // Sweeping only after the map has doubled keeps a list with a timer in every row linear.
        if (keys_.size() > 2 * sizeAfterSweep_) {
            // After a sweep that left 100 entries, the next one comes when a new holder finds more
            // than 200.
            std::erase_if(keys_, [](const auto& entry) { return !entry.second.holder; });
            sizeAfterSweep_ = keys_.size();
        }
        return keys_[&holder] = {.holder = &holder};
    }

private:
    std::unordered_map<const Tracked*, Keys> keys_;
    std::size_t sizeAfterSweep_ = 0;
};

NamedTimers& ownTimers(const Tracked& holder) {
    return dorv().getProxy<TimerHolders>().of(holder).own;
}

NamedTimers& pool(const Tracked& holder) {
    return dorv().getProxy<TimerHolders>().of(holder).mSchedulePool;
}

/// Runs the items from `next` on until the budget is spent, or one of them has ended `timer`.
void runSlice(TimerId timer, int& next, int length, const ItemCall& call) {
    const Clocks& clocks = Director::current().clocks();
    const double start = clocks.processorTime();
    // Looked at before each item, since the item before may have closed the timer. An item that
    // has begun is not cut short, so one long item can overrun the budget.
    while (next <= length && scheduler().isScheduled(timer) && clocks.processorTime() - start <= kSliceBudget) {
        call(next++);
    }
}

/// The retired widgets, oldest first. The first is being taken apart.
class ReleaseQueue final : public Proxy {
public:
    static constexpr std::string_view kPath = "gameui.UICommon.ReleaseQueue";

    void add(std::unique_ptr<Node> item) {
        item->setVisible(false);
        releasePool_.push_back(std::move(item));
        // The widget being taken apart stays at the front, so a later one finds the queue occupied
        // and waits for `startRelease` to reach it.
        if (releasePool_.size() == 1) startRelease();
    }

private:
    void startRelease() {
        while (!releasePool_.empty() && releasePool_.front()->childCount() == 0) dropFirst();
        if (releasePool_.empty()) return;

        // A copy, because freeing children changes the node's own list. The references are weak,
        // as a child may be gone before its turn.
        const std::vector<Node*> listed = releasePool_.front()->children();
        const int count = static_cast<int>(listed.size());
        scheduleLoad(*this, "releaseItem", count,
                     [this, count, children = std::vector<Weak<Node>>(listed.begin(), listed.end())](int position) {
                         free(children[position - 1].get());
                         if (position < count) return;
                         // `scheduleLoad` has already cancelled its timer at the last position, so
                         // the next widget can use the same key. Children added since the list was
                         // copied go with their parent here.
                         dropFirst();
                         startRelease();
                     });
    }

    /// Now rather than at the end of the frame, so that the slice is charged for it.
    void free(Node* child) const {
        // A child that has been moved out of the widget in the meantime is spared.
        if (child && child->isDescendantOf(*releasePool_.front())) child->detach().reset();
    }

    void dropFirst() {
        Director::current().dispose(std::move(releasePool_.front()));
        releasePool_.pop_front();
    }

    std::deque<std::unique_ptr<Node>> releasePool_;
};

}  // namespace

void addScheduler(const Tracked& holder, std::string_view key, std::function<void()> startCall,
                  std::function<bool()> endCall, double time) {
    ownTimers(holder).start(holder, key, time,
                            [startCall = std::move(startCall), endCall = std::move(endCall)](TimerId timer) {
                                // Asked before `startCall` in each tick, the first included, so
                                // the work may never run at all.
                                if (endCall && endCall()) return scheduler().cancel(timer);
                                // `endCall` may have closed this timer itself and still returned
                                // false; the work must not run then.
                                if (startCall && scheduler().isScheduled(timer)) startCall();
                            });
}

void scheduleLoad(const Tracked& holder, std::string_view key, int length, ItemCall call) {
    if (length <= 0) return;
    ownTimers(holder).start(holder, key, kFrameInterval,
                            [length, call = std::move(call), next = 1](TimerId timer) mutable {
                                runSlice(timer, next, length, [&](int position) {
                                    // Cancelled before the last call and by id, so a new run that
                                    // this call starts under the same key is left alone.
                                    if (position == length) scheduler().cancel(timer);
                                    if (call) call(position);
                                });
                            });
}

void closeSchedule(const Tracked& holder, std::string_view key) {
    ownTimers(holder).close(key);
}

std::optional<TimerId> getScheduleByKey(const Tracked& holder, std::string_view key) {
    return ownTimers(holder).find(key);
}

void mOpenScheduleFunc(const Tracked& holder, std::string_view key, double interval, std::function<void()> callback) {
    pool(holder).start(holder, key, interval, [callback = std::move(callback)](TimerId) {
        if (callback) callback();
    });
}

void mScheduleScriptFunc(const Tracked& holder, std::string_view key, int length, ItemCall callback,
                         std::function<void()> overCall) {
    if (!callback) callback = [](int) {};
    if (!overCall) overCall = [] {};
    // Returns before the pool is touched, so an earlier run under this key goes on.
    if (length <= 0) return overCall();
    pool(holder).start(
        holder, key, kFrameInterval,
        [length, callback = std::move(callback), overCall = std::move(overCall), next = 1](TimerId timer) mutable {
            // Three short items run in the first tick and leave `next` at 4; the second tick calls
            // `overCall`. If an item closes the key, `overCall` does not come.
            if (next <= length) return runSlice(timer, next, length, callback);
            scheduler().cancel(timer);
            overCall();
        });
}

void mCloseScheduleFunc(const Tracked& holder, std::string_view key) {
    pool(holder).close(key);
}

void mCloseAllScheduleFunc(const Tracked& holder) {
    pool(holder).closeAll();
}

std::optional<TimerId> getScheduleFuncByKey(const Tracked& holder, std::string_view key) {
    return pool(holder).find(key);
}

const Action* schedule(Node* node, std::function<void()> callback, double delay, int tag) {
    if (!node) return nullptr;
    ActionPtr action = act::repeatForever(act::sequence(act::call(std::move(callback)), act::delay(delay)));
    // Taken before the move, which leaves `action` empty. The pointer is good only as long as the
    // node keeps the action.
    const Action* running = action.get();
    node->runAction(std::move(action), tag);
    return running;
}

void addRelease(Node* item) {
    if (item) addRelease(item->detach());
}

void addRelease(std::unique_ptr<Node> item) {
    if (item) dorv().getProxy<ReleaseQueue>().add(std::move(item));
}

void closeAllView() {
    Hub& hub = dorv();
    GuideGate& gate = hub.getProxy<GuideGate>();
    gate.noShowGuide = true;
    for (int pass = 0; pass < kMostClosingPasses; ++pass) {
        // A copy, so the positions hold while views are being hidden. Each pass fetches the list
        // again to catch views that have opened since.
        const std::vector<std::string> open = hub.viewPool();
        if (open.size() <= kStandingLayers) break;
        // Last to first: of five open views, those at positions 5, 4 and 3 are hidden and the
        // first two stay.
        for (std::size_t position = open.size(); position > kStandingLayers; --position) hub.hide(open[position - 1]);
    }
    gate.noShowGuide = false;
}

}  // namespace kingdom::UICommon
