/*
 * Walks through the game's guides by polling. Each round notes the scripted step, tests whether
 * the goal is reached, makes at most one move and waits a breath. A move follows the guide's
 * pointer, else presses a lone button, else wins a level. A fault found on the way is kept in the
 * walker and ends the walk; since it is not cleared, a later walk with the same walker returns it
 * at once.
 */
#include "support/shell/guide_walker.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/input/input.h"
#include "engine/ui/widget.h"
#include "game/gameStickman/game_stickman_proxy.h"
#include "game/gameStickman/rules/tutorial.h"
#include "game/guide/guide_proxy.h"
#include "services/commands/game_box_command.h"
#include "services/game_box_proxy.h"
#include "shell/guide/guide_view.h"
#include "support/game/stickman_gestures.h"
#include "support/game/stickman_solver.h"

namespace kingdom {
namespace {

constexpr double kBreathSeconds = 0.25;
// Idle time is counted in breaths of 0.25 s, so the walk gives up on the 121st round in a row
// without a move.
constexpr double kPatienceSeconds = 30;
constexpr int kMostMovesOnAStep = 80;
// Half the length of a swipe, which runs from 25 before the pointer's centre to 25 past it.
constexpr float kSwipeReach = 25;

bool isBlocked() {
    return dorv().director().input().isTouchBlocked();
}

// Needs a current guide view and a step in the guide that is chosen, since both are dereferenced.
const GuideStep& stepOnTop() {
    const GuideView& view = *GuideView::current();
    return *(view.onScreen().isRunning() ? view.onScreen() : view.scripted()).step();
}

}  // namespace

std::string nameOf(const GuideStepId& id) {
    if (const int* number = std::get_if<int>(&id)) return std::to_string(*number);
    const std::string* text = std::get_if<std::string>(&id);
    return text ? *text : "";
}

std::string GuideWalker::currentStep() {
    const GuideStep* step = GuideView::current()->scripted().step();
    return step ? nameOf(step->newId) : "";
}

std::string GuideWalker::walkToEnd() {
    return walkUntil([] { return !dorv().getProxy<GuideProxy>().isGuiding; });
}

std::string GuideWalker::walkTo(std::string_view step) {
    // The name alone is not enough: a step can be current while its pointer is not up yet or
    // touches are still blocked.
    return walkUntil([&] { return currentStep() == step && driver_.find("guidePoint") && !isBlocked(); });
}

std::string GuideWalker::walkUntil(const std::function<bool()>& arrived) {
    double idle = 0;
    int moves = 0;
    while (fault_.empty()) {
        if (const std::string step = currentStep(); !step.empty() && (steps.empty() || steps.back() != step)) {
            steps.push_back(step);
            moves = 0;
        }
        // Tested before the move, so a walk that starts at its goal touches nothing.
        if (arrived()) return "";
        const bool moved = !isBlocked() && move();
        // Moving clears the idle time, so a step that takes taps without leading on is caught by
        // the count of moves instead, at the 81st.
        idle = moved ? 0 : idle + kBreathSeconds;
        moves += moved ? 1 : 0;
        if (idle > kPatienceSeconds || moves > kMostMovesOnAStep) fault_ = "stuck";
        if (!arrived()) driver_.wait(kBreathSeconds);
    }
    return fmt::format("{} at step {} on {}", fault_, currentStep(), topView() ? topView()->path() : "no view");
}

bool GuideWalker::move() {
    if (const auto point = driver_.find("guidePoint")) {
        followPointer(*point);
        return true;
    }
    // A hole without a pointer means waiting, not trying the buttons below.
    if (driver_.find("guideHole")) return false;
    // A reward may be shown over a story.
    for (const char* button : {"btnContinue", "storyNext", "GameResultView/btnNext", "GameResultView/btnLeave"}) {
        if (driver_.find(button)) return driver_.tap(button);
    }
    const int level = dorv().getProxy<GameBoxProxy>().getCurGuan(GameBoxProxy::kStickman);
    const bool isOnBoard = topView() && topView()->path() == kGameStickmanMainView.path;
    // The last test keeps a level from being played again while the proxy still gives its number.
    if (!isOnBoard || level <= kMustGuideLevMax || level == levelPlayed_) return false;
    // Set before winLevel, which reads it to choose the map.
    levelPlayed_ = level;
    winLevel();
    return true;
}

void GuideWalker::followPointer(const VisibleNode& point) {
    const GuideStep& step = stepOnTop();
    const Vec2 target = point.rect.center();
    if (const auto texts = driver_.overflowingTexts(); !texts.empty()) fault_ = "no room for " + texts.front();
    if (!step.shuoming && !step.drag) checkControlAt(target);
    if (!fault_.empty()) return;
    if (!step.drag) return driver_.tap(target);

    // The swipe follows the longer side of the step's area: one of 300 by 80 is swiped sideways, a
    // square one along y.
    const Vec2 reach = step.area.width > step.area.height ? Vec2{kSwipeReach, 0} : Vec2{0, kSwipeReach};
    driver_.drag(target - reach, target + reach, 0.05);
}

/// A control as large as the screen, such as a veil, does not count.
void GuideWalker::checkControlAt(Vec2 point) {
    const std::vector<VisibleNode> nodes = visibleNodes(topView()->root());
    const bool found = std::any_of(nodes.begin(), nodes.end(), [&](const VisibleNode& visible) {
        const auto* widget = dynamic_cast<const Widget*>(visible.node);
        return widget && widget->isTouchEnabled() && visible.rect.contains(point) && visible.rect.width < 600;
    });
    if (!found) fault_ = fmt::format("no control under {},{}", point.x, point.y);
}

void GuideWalker::winLevel() {
    const auto moves = solveStickman(dorv().getProxy<GameStickmanProxy>().getCfgMapData(levelPlayed_));
    for (const LineData& line : moves.value()) {
        swipeStickmanLine(driver_, line);
        // Waits out the touch block that a line may cause before the next one is swiped.
        driver_.waitUntil([] { return !isBlocked(); }, kPatienceSeconds);
    }
}

}  // namespace kingdom
