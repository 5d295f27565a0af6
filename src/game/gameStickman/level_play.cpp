/*
 * Runs one attempt at a level: a swipe erases a line, an opened path makes the role walk, and the
 * walk's end may bring a fight, a weapon or a trap. The puzzle decides the rules, and the code
 * here shows its answers and reports finished steps and settled encounters back to it. Control
 * passes through callbacks, from checkMovePoint over role_readyMove, role_move and doPosEndEvent
 * to showEventEffect, and checkGameOver reports the outcome. While roleMoving_ is set, no new
 * touch is accepted.
 */
#include "game/gameStickman/level_play.h"

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/scroll_view.h"
#include "gameui/kit/panel_ui.h"
#include "services/shortcuts.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

// Seconds
constexpr double kTimeDelay = 0.2;  // before the first step
constexpr double kTimeOneBoxMove = 0.5;
constexpr double kTimeBoxFightGoBack = 0.2;
constexpr double kTouchBlock = 99;  // longer than any walk or animation, whose end lifts it

constexpr float kBoxFightMoveX = 50;
// An empty board has no size of its own, so the scroll area is laid out as if for 10 columns and 8
// rows.
constexpr MapPos kSizeWithoutMap{10, 8};

FrameTime now() {
    const Director& director = Director::current();
    return {director.frameCount(), director.frameInterval()};
}

// Has to run before the board and the role add their nodes, which it would otherwise remove along
// with those of the last attempt.
Node& emptied(ScrollView& scroll) {
    scroll.removeAllChildren();
    return scroll.inner();
}

BoardGeometry initScrollThings(ScrollView& scroll, const StickmanBoard& board) {
    const MapPos size = board.empty() ? kSizeWithoutMap : MapPos{board.mapCols(), board.mapRows()};
    const BoardGeometry geometry(size.x, size.y, scroll.worldBox());
    scroll.setInnerSize(geometry.sizeScrollInner);
    return geometry;
}

/// How far the role moves to the right for a fight; the enemy goes the other way.
float stepAsideFor(const Encounter& encounter) {
    return encounter.roleShowLeft ? -kBoxFightMoveX : kBoxFightMoveX;
}

}  // namespace

// The board panel keeps references to the puzzle's board and to the geometry, so both must be
// ready before it is built and stay in place while it lives.
LevelPlay::LevelPlay(PanelUI& stu, ScrollView& scroll, const GameStickmanProxy& proxy, StickmanPuzzle puzzle,
                     Hooks hooks)
    : stu_(stu),
      content_(emptied(scroll)),
      proxy_(proxy),
      hooks_(std::move(hooks)),
      puzzle_(std::move(puzzle)),
      touch_(initScrollThings(scroll, puzzle_.board())),
      board_(stu, content_, proxy, puzzle_.board(), geometry()),
      role_(content_, proxy, geometry(), puzzle_.roleFight()) {
    role_.node().setPosition(geometry().changeMapPosToRealPos(puzzle_.posRoleNow()));
    if (puzzle_.board().empty()) {
        toast("MapData_Error");
    } else {
        touch_.scroller().changeRoleShowInMid(role_.node().position());
    }
    placeContent();
    // Comes after the role has been placed, because the ground line depends on where its node
    // stands.
    resetBoxLineXu();
}

// Sets the flag and the touch block together; false sends 0, which lifts the block. Each call with
// true needs a later one with false, or press goes on refusing touches. The screen makes that call
// itself when it closes or rebuilds during a walk.
void LevelPlay::changeViewBackAndClick(bool moving) {
    roleMoving_ = moving;
    dorv().command(GameKey::ka, moving ? kTouchBlock : 0);
}

// Touches and scrolling

bool LevelPlay::press(Vec2 point) {
    // Refusing touches while the role moves keeps a second path from replacing the one being
    // walked.
    return !roleMoving_ && touch_.press(point, now());
}

void LevelPlay::move(Vec2 point) {
    touch_.move(point, now());
    placeContent();
}

void LevelPlay::release(Vec2 point) {
    checkMovePoint(touch_.release(point, now()));
}

// Called every frame, and returns early when nothing moves. The fling is advanced first, so that
// the check against the role's position works on the newest scroll position.
void LevelPlay::updateThings() {
    MapScroller& scroller = touch_.scroller();
    if (!scroller.isFlinging() && !roleMoving_) return;
    if (scroller.isFlinging()) scroller.autoScrollMove();
    if (roleMoving_) scroller.checkMapMove(role_.node().position());
    placeContent();
}

// The parts of the result are handled independently. An empty path means that the role stays where
// it is, even if a line was erased.
void LevelPlay::checkMovePoint(const std::vector<LineData>& selected) {
    const SwipeResult result = puzzle_.checkMovePoint(selected);
    if (result.refused) toast("gameStickman.noChaTip");
    if (result.erased) board_.hideLine(*result.erased);
    if (!result.path.empty()) role_readyMove(result.path);
}

// The lines are redrawn first, because the role's ground line depends on whether the box's bottom
// line is now dashed.
void LevelPlay::resetBoxLineXu() {
    board_.resetBoxLineXu();
    checkRoleBottomLine();
}

void LevelPlay::checkRoleBottomLine() {
    constexpr float kRounding = 0.01f;  // what a chain of relative moves may leave over
    const MapPos pos = puzzle_.posRoleNow();
    // The puzzle's position and the node's can differ: in a fight the role stands 50 to the side
    // of its box, far beyond the 0.01 allowed, and the ground line stays hidden.
    const bool standsInBox = puzzle_.board().boxAt(pos) &&
                             role_.node().position().distanceTo(geometry().changeMapPosToRealPos(pos)) < kRounding;
    // The dashed test looks the box up by position, so it may run only once standsInBox has shown
    // that there is a box.
    role_.showGroundLine(standsInBox && !board_.isDrawnDashed({pos, LineSide::Bottom}));
}

// Walking

void LevelPlay::role_readyMove(const std::vector<WalkStep>& path) {
    // Blocks before the short delay rather than after it, so that no swipe can come in between.
    changeViewBackAndClick(true);
    path_.assign(path.begin(), path.end());
    // With no previous direction, the first step always differs and starts its walk animation.
    rolePreMoveDir_.reset();
    nodeDelayCall(role_.node(), kTimeDelay, [this] {
        role_.showGroundLine(false);
        role_move();
    });
}

// Takes one step and calls itself again when that movement ends, until the path is empty.
void LevelPlay::role_move() {
    if (path_.empty()) return doPosEndEvent();
    const WalkStep step = path_.front();
    path_.pop_front();
    // Going on in the same direction keeps the animation running: steps Left, Left, Bottom start
    // one at the first and the third step only.
    if (step.dir != rolePreMoveDir_) role_.walk(step.dir);

    const Vec2 offset = Vec2(step.posNext.x - step.posNow.x, step.posNext.y - step.posNow.y) * geometry().step;
    role_.node().runAction(act::sequence(act::moveBy(kTimeOneBoxMove, offset), act::call([this, step] {
                                             // The puzzle hears of a step only when the role has
                                             // finished it on screen, and before the next one
                                             // starts.
                                             puzzle_.finishStep(step);
                                             rolePreMoveDir_ = step.dir;
                                             role_move();
                                         })));
}

void LevelPlay::doPosEndEvent() {
    role_.stand(rolePreMoveDir_ != LineSide::Left);
    // Lifted before the encounter is shown, because a fight sets a block of its own that a later
    // call would cancel.
    changeViewBackAndClick(false);
    if (const auto encounter = puzzle_.arrive()) showEventEffect(*encounter);
    resetBoxLineXu();
    hooks_.arrived();
}

// Fights, weapons and traps

void LevelPlay::showEventEffect(const Encounter& encounter) {
    const BoxTraits& traits = traitsOf(encounter.cell.type);
    if (traits.kind == BoxKind::Enemy) return fight(encounter);

    if (traits.kind == BoxKind::Weapon) {
        proxy_.playPickupWeaponAudio();
        role_.playPickupWeaponEff(traits.weapon);
    } else {
        // Whatever is neither enemy nor weapon is handled as a trap, with the same sound for each.
        proxy_.playPitfallAudio(1);
    }
    board_.nodeEnemy(encounter.pos).setVisible(false);
    addRoleFight(encounter);
}

// Moves both sides apart and lets the enemy's animation set the length of the fight; the numbers
// are settled only when it ends.
void LevelPlay::fight(const Encounter& encounter) {
    vibrance_.playFight(stu_, encounter.roleWins, puzzle_.weapon());
    playFightAudio(encounter);

    Node& nodeEnemy = board_.nodeEnemy(encounter.pos);
    role_.node().setX(role_.node().x() + stepAsideFor(encounter));
    // Subtracting the same value sends the enemy the other way: with roleShowLeft it is -50, so
    // the role goes 50 to the left and the enemy 50 to the right.
    nodeEnemy.setX(nodeEnemy.x() - stepAsideFor(encounter));
    role_.playRoleFightEff(encounter.roleWins, encounter.roleShowLeft);

    StickmanFigure& enemy = *board_.enemyAt(encounter.pos);
    enemy.faceRight(!encounter.roleShowLeft);
    const RoleType action = encounter.roleWins ? RoleType::BeHit : RoleType::Attack;
    const std::string animation = proxy_.getEnemy_EffName(encounter.cell.type, puzzle_.weapon(), action);
    // Without the animation there is nothing to wait for, so the touches are never blocked.
    if (!enemy.canPlay(animation)) return settleFight(encounter);

    changeViewBackAndClick(true);
    enemy.play(animation, [this, encounter] {
        // Has to come before settling, since beating the last enemy starts the cheer, which blocks
        // touches again.
        changeViewBackAndClick(false);
        settleFight(encounter);
    });
}

// A won fight sounds like the role's weapon. In a lost one the bat has its own sound, and the
// other enemies share the one for NoWeapon.
void LevelPlay::playFightAudio(const Encounter& encounter) const {
    if (encounter.roleWins) return proxy_.playWeaponAtkAudio(puzzle_.weapon());
    if (encounter.cell.type == MapBoxType::Enemy_1) return proxy_.playBatFightAudio();
    proxy_.playWeaponAtkAudio(WeaponImgNum::NoWeapon);
}

void LevelPlay::settleFight(const Encounter& encounter) {
    board_.nodeEnemy(encounter.pos).setVisible(!encounter.roleWins);
    // Settles the encounter before the enemies are counted below, so the one just beaten no longer
    // counts: after the last one the count is 0 and the role cheers instead of stepping back.
    addRoleFight(encounter);
    if (!encounter.roleWins) return;
    if (puzzle_.allEnemyCount() > 0) return fightOverRoleGoback(stepAsideFor(encounter));
    cheer(encounter.roleShowLeft);
}

// Undoes the step aside: a role that went 50 to the right moves 50 to the left. Only then is it
// back in its box, so the ground line is checked again at the end.
void LevelPlay::fightOverRoleGoback(float stepAside) {
    role_.changeRoleEffByType(RoleType::Walk);
    role_.node().runAction(act::sequence(act::moveBy(kTimeBoxFightGoBack, {-stepAside, 0}), act::call([this] {
                                             role_.changeRoleEffByType(RoleType::Standby);
                                             checkRoleBottomLine();
                                         })));
}

void LevelPlay::cheer(bool facesRight) {
    changeViewBackAndClick(true);
    role_.cheer(facesRight, [this] {
        checkGameOver();
        changeViewBackAndClick(false);
    });
    hooks_.cheered();
}

// Must run once for each encounter, as it settles the result in the puzzle. The outcome is tested
// when the number's animation ends; the exception for the last enemy keeps the win from being
// reported twice, here and by the cheer.
void LevelPlay::addRoleFight(const Encounter& encounter) {
    const NumberCount count = puzzle_.settle(encounter);
    // After the last enemy the test waits for the cheer instead.
    if (encounter.roleWins && puzzle_.allEnemyCount() <= 0) return role_.toNumEffect(count, {});
    role_.toNumEffect(count, [this] { checkGameOver(); });
}

// Without an outcome from the puzzle nothing is reported and the attempt goes on.
void LevelPlay::checkGameOver() {
    if (const auto outcome = puzzle_.checkGameOver()) hooks_.over(*outcome);
}

}  // namespace kingdom
