#include "engine/action/action_runner.h"

#include <algorithm>
#include <utility>

#include "engine/scene/node.h"
#include "engine/scheduler.h"

namespace kingdom {
namespace {

bool isBefore(double time, double end) {
    return time + kTimeTolerance < end;
}

}  // namespace

ActionRunner::~ActionRunner() {
    for (const auto& run : runs_) run->runner = nullptr;
}

void ActionRunner::add(std::shared_ptr<ActionRun> run) {
    run->runner = this;
    // A run whose node is gone already gets a lane that has ended, which the next frame lets go.
    Node* node = run->node.get();
    run->spot = node ? &node->spot() : nullptr;
    run->lane = lanes_.add(run->spot);
    runs_.push_back(std::move(run));
}

void ActionRunner::noteEnded(const ActionRun& run) {
    ended_ = true;
    lanes_.end(run.lane);
}

void ActionRunner::update(double dt) {
    if (lanes_.step(dt, [this](std::size_t index) { stepRun(index); })) ended_ = true;
    if (std::exchange(ended_, false)) letEndedGo();
}

void ActionRunner::stepRun(std::size_t index) {
    ActionRun& run = *runs_[index];
    const double time = lanes_.time(index);
    if (run.shortcut.glide) lanes_.giveBackGlide(index, *run.shortcut.glide);
    const Shortcut& shortcut = run.shortcut;
    if (shortcut.action && time >= shortcut.from && isBefore(time, shortcut.until)) {
        shortcut.action->seek(run, time - shortcut.from);
    } else if (!stepAction(run, time)) {
        return;
    }
    // Time only goes forward, so a move that is the run's step now is so until the shortcut's end. A hand-over that
    // lands a hair before the move's start, within the tolerance, has shown it at its start.
    if (!run.shortcut.glide) return;
    lanes_.takeGlide(index, *run.shortcut.glide, run.shortcut.from, run.shortcut.until,
                     run.shortcut.action->duration());
}

bool ActionRunner::stepAction(ActionRun& run, double time) {
    // What follows may call out, and a call may start runs and so move the lanes.
    Action& action = *run.action;
    if (!std::exchange(run.begun, true)) action.begin(run);
    if (!isBefore(time, action.duration())) {
        action.finish(run);
        run.stopped = true;
        noteEnded(run);
        return false;
    }
    // Written in place, as what it gives is worth nothing once the run has ended.
    action.seekAndShortcut(run, time, 0, run.shortcut);
    if (!run.isActive()) {
        noteEnded(run);
        return false;
    }
    run.shortcut.until = std::min(run.shortcut.until, action.duration());
    return true;
}

void ActionRunner::letEndedGo() {
    // What an action holds may start others as it goes, so it goes while the lists are whole.
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        if (!runs_[index]->isActive()) runs_[index]->action.reset();
    }
    std::size_t kept = 0;
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        if (!runs_[index]->action) {
            runs_[index]->runner = nullptr;
            continue;
        }
        if (kept != index) {
            lanes_.moveLane(index, kept);
            runs_[kept] = std::move(runs_[index]);
        }
        runs_[kept]->lane = kept;
        ++kept;
    }
    lanes_.resize(kept);
    runs_.resize(kept);
}

}  // namespace kingdom
