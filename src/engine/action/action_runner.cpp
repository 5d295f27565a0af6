#include "engine/action/action_runner.h"

#include "base/prefetch.h"
#include "engine/scene/node.h"
#include "engine/scheduler.h"

namespace kingdom {
namespace {

/// Once the runs outgrow the cache, each one waits on memory for itself, its node and its action. Asking for them
/// this many runs ahead (and for the nodes and actions half as far) lets those waits overlap.
constexpr std::size_t kRunsAhead = 16;

/// The parts of an action (the steps of a sequence, the round of a repeat) are made before it and from the same pool,
/// so they mostly lie in the lines just before it.
constexpr std::uintptr_t kPartLines = 3;

void prefetchAction(const Action& action) {
    prefetch(reinterpret_cast<std::uintptr_t>(&action) - kPartLines * kCacheLine, (kPartLines + 1) * kCacheLine);
}

void step(ActionRun& run, double dt) {
    Action& action = *run.action;
    if (!std::exchange(run.begun, true)) action.begin(run);
    run.elapsed += dt;
    if (run.elapsed + kTimeTolerance < action.duration()) return action.seek(run, run.elapsed);
    action.finish(run);
    run.stopped = true;
}

}  // namespace

void ActionRunner::update(double dt) {
    for (std::size_t index = 0, count = runs_.size(); index < count; ++index) {
        if (index + kRunsAhead < count) __builtin_prefetch(runs_[index + kRunsAhead].get());
        if (index + kRunsAhead / 2 < count) {
            const ActionRun& later = *runs_[index + kRunsAhead / 2];
            later.node.prefetch();
            prefetchAction(*later.action);
        }
        ActionRun& run = *runs_[index];
        if (run.isActive() && run.node->isInScene()) step(run, dt);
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
