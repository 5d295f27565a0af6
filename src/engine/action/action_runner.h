#pragma once

#include <memory>
#include <vector>

#include "base/weak.h"
#include "engine/action/action.h"
#include "engine/action/lanes.h"

namespace kingdom {

class ActionRunner;

/// One action playing on one node.
struct ActionRun {
    Weak<Node> node;
    ActionPtr action;
    int tag = kNoTag;
    bool begun = false;
    bool stopped = false;
    /// Spares most frames the walk down a sequence or repeat to the step that moves the node. Its times are kept
    /// with the run's time, in the runner.
    Shortcut shortcut;
    /// The runner that plays it, until it lets the run go, and the run's lane there, which holds what a frame reads and
    /// writes of the run.
    ActionRunner* runner = nullptr;
    std::size_t lane = 0;
    /// The spot of the node, while the run is active: all that a chain of moves reads and writes of it as it hands
    /// over from one move to the next, which so reads no line of the node.
    NodeSpot* spot = nullptr;

    /// To be asked after every step that can call out: the call may have stopped the action or removed the node.
    bool isActive() const { return !stopped && node; }
};

/// Steps the running actions of all nodes in the scene, in the order in which they were started.
class ActionRunner {
public:
    ActionRunner() = default;
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;
    /// The runs that nodes still hold forget it.
    ~ActionRunner();

    void add(std::shared_ptr<ActionRun> run);
    /// `run` was stopped or lost its node: it steps no more, and the update in progress, or else the next one, lets
    /// it go.
    void noteEnded(const ActionRun& run);
    void update(double dt);

private:
    /// Steps the run for a frame that its lane does not cover: by its shortcut, or from its action down.
    void stepRun(std::size_t index);
    /// Steps `run` from its action down, `time` seconds into it, and finds its next shortcut. False once it has ended.
    bool stepAction(ActionRun& run, double time);
    void letEndedGo();

    /// Side by side with `runs_`: what most frames read and write of each run.
    Lanes lanes_;
    std::vector<std::shared_ptr<ActionRun>> runs_;
    /// Whether a run may have ended since the last clean-up, which most frames need not do.
    bool ended_ = false;
};

}  // namespace kingdom
