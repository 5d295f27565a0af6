#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "game/guide/guide_step.h"

namespace kingdom {

/// A step's identifier as a text.
std::string nameOf(const GuideStepId& id);

/// Plays as a newcomer does: taps or swipes where the guide points, reads the stories, wins the levels that it is sent
/// to, and otherwise only presses a lone button that leads on.
class GuideWalker {
public:
    explicit GuideWalker(Driver& driver) : driver_(driver) {}

    /// Gives "" once `arrived` holds, or says where it is stuck or what was wrong with a step.
    std::string walkUntil(const std::function<bool()>& arrived);
    /// Until no guide is running.
    std::string walkToEnd();
    /// Until that step of a scripted guide can be touched.
    std::string walkTo(std::string_view step);

    /// The identifier of the scripted step that is up or waiting; "" without one.
    static std::string currentStep();

    /// The scripted steps in the order in which they came up.
    std::vector<std::string> steps;

private:
    bool move();
    void followPointer(const VisibleNode& point);
    void checkControlAt(Vec2 point);
    void winLevel();

    Driver& driver_;
    std::string fault_;
    int levelPlayed_ = 0;
};

}  // namespace kingdom
