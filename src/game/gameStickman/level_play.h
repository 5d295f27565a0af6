#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "game/gameStickman/board_panel.h"
#include "game/gameStickman/phone_vibrance.h"
#include "game/gameStickman/role_widget.h"
#include "game/gameStickman/rules/board_touch.h"
#include "game/gameStickman/rules/puzzle.h"

namespace kingdom {

class ScrollView;

/// One built board, from the first swipe to its outcome: it hands touches to the rules and acts out what they decide.
/// The screen makes a new one for every attempt.
class LevelPlay {
public:
    struct Hooks {
        std::function<void()> arrived;           ///< a walk has ended, and what was in the box has begun to happen
        std::function<void()> cheered;           ///< the last enemy has fallen
        std::function<void(LevelOutcome)> over;  ///< once at most
    };

    /// Replaces all that is on the content of `scroll`.
    LevelPlay(PanelUI& stu, ScrollView& scroll, const GameStickmanProxy& proxy, StickmanPuzzle puzzle, Hooks hooks);

    StickmanPuzzle& puzzle() { return puzzle_; }
    const BoardGeometry& geometry() const { return touch_.geometry(); }
    /// The role walks, fights or cheers, and all touches are blocked.
    bool isRoleMoving() const { return roleMoving_; }
    void changeViewBackAndClick(bool moving);

    [[nodiscard]] bool press(Vec2 point);
    void move(Vec2 point);
    void release(Vec2 point);
    void cancel() { touch_.cancel(); }
    std::optional<Vec2> erasePos() const { return touch_.erasePos(); }

    /// One frame of the fling and of following the role.
    void updateThings();

private:
    void placeContent() { content_.setPosition(touch_.scroller().position()); }
    void checkMovePoint(const std::vector<LineData>& selected);
    void resetBoxLineXu();
    void checkRoleBottomLine();

    void role_readyMove(const std::vector<WalkStep>& path);
    void role_move();
    void doPosEndEvent();

    void showEventEffect(const Encounter& encounter);
    void fight(const Encounter& encounter);
    void playFightAudio(const Encounter& encounter) const;
    void settleFight(const Encounter& encounter);
    void fightOverRoleGoback(float stepAside);
    void cheer(bool facesRight);
    void addRoleFight(const Encounter& encounter);
    void checkGameOver();

    PanelUI& stu_;
    Node& content_;
    const GameStickmanProxy& proxy_;
    Hooks hooks_;
    StickmanPuzzle puzzle_;
    BoardTouch touch_;
    BoardPanel board_;
    RoleWidget role_;
    PhoneVibrance vibrance_;

    bool roleMoving_ = false;
    std::deque<WalkStep> path_;  // the steps still to make
    std::optional<LineSide> rolePreMoveDir_;
};

}  // namespace kingdom
