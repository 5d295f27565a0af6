#pragma once

#include <vector>

#include "game/gameStickman/rules/tutorial.h"

namespace kingdom {

class Node;
class StickmanPuzzle;
class View;

/// The tutorial of the first level: hands the guide its script, keeps the puzzle at the guide's step and slides the
/// pointer along the line to erase.
class LevelTutorial {
public:
    /// `view` must be bound to the guide's proxy.
    LevelTutorial(View& view, Node& pointer);

    /// Does nothing on a later level. The puzzle must last until `end`.
    void showGuide(StickmanPuzzle& puzzle, const BoardGeometry& geometry);
    void onArrival();
    /// Takes the script away from the guide, if it is still playing.
    void end();

private:
    void setStep(int step);
    void doGuideEraseAct(int step);
    void forget();

    View& view_;
    Node& pointer_;
    StickmanPuzzle* puzzle_ = nullptr;  // null unless the tutorial is being shown
    std::vector<StickmanGuideStep> script_;
};

}  // namespace kingdom
