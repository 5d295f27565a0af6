#include "engine/action/action_runner.h"

#include <algorithm>

#include "base/prefetch.h"
#include "engine/scene/node.h"
#include "engine/scheduler.h"

namespace kingdom {
namespace {

/// Once the runs outgrow the cache, each one waits on memory for itself, its node and its action. Asking for them
/// this many runs ahead (and for the nodes and actions half as far) lets those waits overlap.
constexpr std::size_t kRunsAhead = 32;

/// The parts of an action (the steps of a sequence, the round of a repeat) are made before it and from the same pool,
/// so they mostly lie in the lines just before it.
constexpr std::uintptr_t kPartLines = 3;

/// A step reads the node's first two lines: whether it is in the scene, and where it stands.
constexpr std::size_t kNodeBytes = 2 * kCacheLine;

/// What stepping `run` reads besides the run: its node, and its action, or rather the action that its shortcut leads
/// to.
void prefetchParts(const ActionRun& run) {
    run.node.prefetch(kNodeBytes);
    if (run.shortcut.action) return prefetch(run.shortcut.action, kCacheLine);
    const auto action = reinterpret_cast<std::uintptr_t>(run.action.get());
    prefetch(action - kPartLines * kCacheLine, (kPartLines + 1) * kCacheLine);
}

bool isBefore(double time, double end) {
    return time + kTimeTolerance < end;
}

void step(ActionRun& run, double dt) {
    run.elapsed += dt;
    const Shortcut& shortcut = run.shortcut;
    if (shortcut.action && run.elapsed >= shortcut.from && isBefore(run.elapsed, shortcut.until)) [[likely]] {
        return shortcut.action->seek(run, run.elapsed - shortcut.from);
    }

    Action& action = *run.action;
    if (!std::exchange(run.begun, true)) action.begin(run);
    if (!isBefore(run.elapsed, action.duration())) {
        action.finish(run);
        run.stopped = true;
        return;
    }
    action.seek(run, run.elapsed);
    if (!run.isActive()) return;
    run.shortcut = action.shortcutAt(run.elapsed);
    run.shortcut.until = std::min(run.shortcut.until, action.duration());
}

}  // namespace

void ActionRunner::update(double dt) {
    for (std::size_t index = 0, count = runs_.size(); index < count; ++index) {
        if (index + kRunsAhead < count) prefetch(runs_[index + kRunsAhead].get());
        if (index + kRunsAhead / 2 < count) prefetchParts(*runs_[index + kRunsAhead / 2]);
        ActionRun& run = *runs_[index];
        const Node* node = run.stopped ? nullptr : run.node.get();
        if (!node) {
            ended_ = true;
            continue;
        }
        if (!node->isInScene()) continue;
        step(run, dt);
        ended_ |= !run.isActive();
    }
    if (!std::exchange(ended_, false)) return;

    // What an action holds may start others as it goes, so it goes while the list is whole.
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        if (!runs_[index]->isActive()) runs_[index]->action.reset();
    }
    std::erase_if(runs_, [](auto& run) { return !run->action; });
}

}  // namespace kingdom
