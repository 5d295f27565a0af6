#include "engine/action/action_runner.h"

#include <algorithm>
#include <limits>

#include "base/prefetch.h"
#include "engine/scene/node.h"
#include "engine/scheduler.h"

namespace kingdom {
namespace {

/// Once the nodes outgrow the cache, each step waits on memory for its node's spot. Asking for the spot this many
/// lanes ahead lets those waits overlap; the lanes themselves are read in order, which the core foresees.
constexpr std::size_t kLanesAhead = 16;

/// The end of a lane's glide while it has none.
constexpr double kNever = -std::numeric_limits<double>::infinity();

bool isBefore(double time, double end) {
    return time + kTimeTolerance < end;
}

}  // namespace

ActionRunner::~ActionRunner() {
    for (const auto& run : runs_) run->runner = nullptr;
}

void ActionRunner::add(std::shared_ptr<ActionRun> run) {
    run->runner = this;
    run->lane = lanes_.size();
    lanes_.push_back({.spot = &run->node->spot()});
    runs_.push_back(std::move(run));
}

void ActionRunner::noteEnded(const ActionRun& run) {
    ended_ = true;
    lanes_[run.lane].spot = nullptr;
}

void ActionRunner::update(double dt) {
    for (std::size_t index = 0, count = lanes_.size(); index < count; ++index) {
        // A step of a move reads and writes only the node's spot: whether it is in the scene, its marks and where it
        // stands. A dead lane's spot is null, which is only handed on.
        if (index + kLanesAhead < count) prefetchLine(lanes_[index + kLanesAhead].spot);
        Lane& lane = lanes_[index];
        NodeSpot* spot = lane.spot;
        if (!spot) {
            ended_ = true;
            continue;
        }
        if (!spot->inScene) continue;
        lane.elapsed += dt;
        if (isBefore(lane.elapsed, lane.glideUntil)) [[likely]] {
            lane.glide.show(*spot, (lane.elapsed - lane.glideFrom) / lane.glideDuration);
        } else {
            stepRun(index);
        }
    }
    if (std::exchange(ended_, false)) letEndedGo();
}

void ActionRunner::stepRun(std::size_t index) {
    ActionRun& run = *runs_[index];
    Lane& lane = lanes_[index];
    const double elapsed = lane.elapsed;
    if (lane.glideDuration > 0) {
        // The move that the lane stepped in its place takes its state back, for the parts that hold it to go on.
        *run.shortcut.glide = lane.glide;
        lane.glideUntil = kNever;
        lane.glideDuration = 0;
    }
    const Shortcut& shortcut = run.shortcut;
    if (shortcut.action && elapsed >= shortcut.from && isBefore(elapsed, shortcut.until)) {
        shortcut.action->seek(run, elapsed - shortcut.from);
    } else if (!stepAction(run, elapsed)) {
        return;
    }
    // Time only goes forward, so a move that is the run's step now is so until the shortcut's end.
    if (!run.shortcut.glide || elapsed < run.shortcut.from) return;
    Lane& glider = lanes_[index];
    glider.glideFrom = run.shortcut.from;
    glider.glideUntil = run.shortcut.until;
    glider.glideDuration = run.shortcut.action->duration();
    glider.glide = *run.shortcut.glide;
}

bool ActionRunner::stepAction(ActionRun& run, double elapsed) {
    // What follows may call out, and a call may start runs and so move the lanes.
    Action& action = *run.action;
    if (!std::exchange(run.begun, true)) action.begin(run);
    if (!isBefore(elapsed, action.duration())) {
        action.finish(run);
        run.stopped = true;
        noteEnded(run);
        return false;
    }
    const Shortcut shortcut = action.seekAndShortcut(run, elapsed);
    if (!run.isActive()) {
        noteEnded(run);
        return false;
    }
    run.shortcut = shortcut;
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
            lanes_[kept] = lanes_[index];
            runs_[kept] = std::move(runs_[index]);
        }
        runs_[kept]->lane = kept;
        ++kept;
    }
    lanes_.resize(kept);
    runs_.resize(kept);
}

}  // namespace kingdom
