#pragma once

#include <memory>
#include <vector>

#include "base/weak.h"
#include "engine/action/action.h"

namespace kingdom {

/// One action playing on one node.
struct ActionRun {
    Weak<Node> node;
    ActionPtr action;
    int tag = kNoTag;
    double elapsed = 0;
    bool begun = false;
    bool stopped = false;
    /// Spares most frames the walk down a sequence or repeat to the step that moves the node.
    Shortcut shortcut;

    /// To be asked after every step that can call out: the call may have stopped the action or removed the node.
    bool isActive() const { return !stopped && node; }
};

/// Steps the running actions of all nodes in the scene, in the order in which they were started.
class ActionRunner {
public:
    void add(std::shared_ptr<ActionRun> run) { runs_.push_back(std::move(run)); }
    /// A run was stopped or lost its node: the update in progress, or else the next one, lets the ended runs go.
    void noteEnded() { ended_ = true; }
    void update(double dt);

private:
    std::vector<std::shared_ptr<ActionRun>> runs_;
    /// Whether a run may have ended since the last clean-up, which most frames need not do.
    bool ended_ = false;
};

}  // namespace kingdom
