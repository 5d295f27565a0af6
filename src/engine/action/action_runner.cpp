#include "engine/action/action_runner.h"

#include "engine/scene/node.h"
#include "engine/scheduler.h"

namespace kingdom {
namespace {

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
