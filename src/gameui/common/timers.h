#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/weak.h"
#include "engine/action/action.h"
#include "engine/scheduler.h"

/// Named timers, long work spread over frames, and the gradual release of retired widgets.
/// A holder is a view, a node or a `Lifetime` member; its timers end with it. It has two sets of keys that never
/// meet: its own, and those of its pool. Starting a timer under a key cancels the one before it.
namespace kingdom::UICommon {

/// Processor time, in seconds, after which a tick of sliced work leaves the remaining items to the next tick.
inline constexpr double kSliceBudget = 1.0 / 120;

/// Gets the item's position, from 1.
using ItemCall = std::function<void(int position)>;

// The holder's own keys

/// Every `time` seconds: ends if `endCall` says so, and otherwise runs `startCall`. Either may be empty.
void addScheduler(const Tracked& holder, std::string_view key, std::function<void()> startCall,
                  std::function<bool()> endCall = {}, double time = 1);
/// Works through `length` items in slices, from the next tick on. The key is free again when the last item runs.
/// A length of 0 does nothing, not even to an earlier run.
void scheduleLoad(const Tracked& holder, std::string_view key, int length, ItemCall call);
void closeSchedule(const Tracked& holder, std::string_view key);
/// The timer under one of the holder's own keys.
std::optional<TimerId> getScheduleByKey(const Tracked& holder, std::string_view key);

// The holder's pool

void mOpenScheduleFunc(const Tracked& holder, std::string_view key, double interval, std::function<void()> callback);
/// As `scheduleLoad`, but the run ends one tick after its last item and then calls `overCall`.
/// With a length of 0 that is called at once.
void mScheduleScriptFunc(const Tracked& holder, std::string_view key, int length, ItemCall callback,
                         std::function<void()> overCall = {});
void mCloseScheduleFunc(const Tracked& holder, std::string_view key);
void mCloseAllScheduleFunc(const Tracked& holder);
std::optional<TimerId> getScheduleFuncByKey(const Tracked& holder, std::string_view key);

/// Calls back as soon as the node's actions run, then every `delay` seconds. The node owns the action it gives.
const Action* schedule(Node* node, std::function<void()> callback, double delay, int tag = kNoTag);

/// Takes `item` from its parent and frees it in slices, a child at a time, after those handed in before it.
/// One that is waiting already has no parent, and is not queued again.
void addRelease(Node* item);
void addRelease(std::unique_ptr<Node> item);

/// Closes every view above the guide and popup layers, also those that open meanwhile. No guide starts during it.
void closeAllView();

}  // namespace kingdom::UICommon
