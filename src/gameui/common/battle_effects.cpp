/*
 * Builds battle animations from chained actions on the nodes it is given, and reports progress
 * through callbacks. The three startHitEffect variants move the hero differently, but each leads
 * to an Outcome, which runs onHit and has damageUp raise the number before onEnd. Two of them get
 * there through strike, which shakes the boss first; the duel calls the Outcome directly.
 * attackEffect stands apart: it flies a missile in an arc while roTaTion turns it. Where a
 * required node is null, the function returns and its callbacks do not run.
 */
#include "gameui/common/battle_effects.h"

#include <cmath>

#include <fmt/core.h>

#include "base/number.h"
#include "engine/action/actions.h"
#include "engine/ui/bitmap_text.h"
#include "engine/ui/text.h"
#include "gameui/common/formats.h"
#include "gameui/common/resources.h"

namespace kingdom::UICommon {
namespace {

using BattleExports::config;
using Loop = FrameAnimation::Loop;

// Times are seconds, and distances points.
constexpr double kBeat = 0.15;
// startHitEffect uses this as an absolute scale, but startHitEffect1 multiplies it by the
// fighter's resting scale.
constexpr float kWindUpScale = 1.1f;
constexpr float kLeapScale = 0.7f;
constexpr Vec2 kCrouch{0, -100};
constexpr Vec2 kShake{0, 20};

constexpr double kChargeTime = 0.3;
constexpr Vec2 kCharge{80, 80};

constexpr double kDamageTime = 1;
constexpr Vec2 kDamageRise{0, 150};
constexpr int kCountFrames = 50;
constexpr int kFloatingTextOrder = 100;

constexpr double kShotTime = 1;
constexpr double kTurnTime = 0.2;
constexpr double kTurnPause = 0.3;
constexpr Vec2 kAimAboveFeet{0, 50};
constexpr float kControlRise = 200;
constexpr float kArcRise = 100;

// The muzzle is an offset from the shooter's position: a left shooter at (100, 200) fires from
// (170, 300).
struct Shot {
    std::string_view animation;
    std::string_view movement;
    Vec2 muzzle;
};

constexpr Shot kLeftShot{"hero2", "bullet", {70, 100}};
constexpr Shot kRightShot{"npc2", "arrow", {0, 50}};

/// What follows once a blow has landed.
struct Outcome {
    // Weak, because the boss may be removed while the actions that lead here are still running.
    Weak<Node> boss;
    double damage = 0;
    std::function<void()> onHit;
    std::function<void()> onEnd;

    void operator()() const {
        // onHit runs even if the boss is gone by now, but damageUp then returns at once and onEnd
        // is not called.
        callHandler(onHit);
        damageUp(boss.get(), damage, onEnd);
    }
};

/// Plays the effect and shakes the boss, and then shows the outcome.
ActionPtr strike(FrameAnimation* hitEffect, Outcome outcome) {
    return act::call([effect = Weak(hitEffect), outcome = std::move(outcome)] {
        if (effect) effect->playWithIndex(0, Loop::Once);
        // Without a boss the sequence stops here, and neither callback runs. The outcome is queued
        // on the boss itself, 0.3 seconds after the strike, behind the two halves of the shake.
        if (!outcome.boss) return;
        outcome.boss->runAction(
            act::sequence(act::moveBy(kBeat, kShake), act::moveBy(kBeat, -kShake), act::call(outcome)));
    });
}

void playMovement(const Node& node, std::string_view movement, Loop loop = Loop::AsInFile) {
    // A node without a Fighter, or whose animation is gone, just skips the movement; the timing of
    // the sequence around it does not change.
    const auto* fighter = node.attachment<Fighter>();
    if (fighter && fighter->cavalryAni) fighter->cavalryAni->play(movement, loop);
}

// Keeps a reference to the fighter and a view of the name until the action runs. It must therefore
// be run by that same fighter, as the callers here do, and the name must be a lasting constant.
ActionPtr perform(const Node& fighter, std::string_view movement, Loop loop = Loop::AsInFile) {
    return act::call([&fighter, movement, loop] { playMovement(fighter, movement, loop); });
}

void charge(Node& fighter, Vec2 offset, ActionPtr ending) {
    playMovement(fighter, config.ANIMATION_MOVE);
    fighter.runAction(
        act::sequence(act::moveBy(kChargeTime, offset), perform(fighter, config.ANIMATION_ATTACK), std::move(ending)));
}

// Counted from the start with the 0.3 seconds of the charge, the boss falls at 1.3, the hero
// cheers at 1.9 and the outcome follows at 2.3.
void heroWins(Node& hero, Node& boss, Outcome outcome) {
    charge(hero, kCharge,
           act::sequence(act::delay(1.6), perform(hero, config.ANIMATION_CHEER), act::delay(0.4),
                         act::call(std::move(outcome))));
    charge(boss, -kCharge, act::sequence(act::delay(1), perform(boss, config.ANIMATION_DEATH)));
}

void heroFalls(Node& hero, Node& boss, Outcome outcome) {
    // Lets the later fade reach the hero's children too.
    hero.setCascadeOpacity(true);
    // The hero falls at 2.3 seconds, the boss cheers at 2.7 and the outcome comes at 3.7, once the
    // fade is over. It has to precede removeSelf, which takes away the node that runs this
    // sequence.
    charge(hero, kCharge,
           act::sequence(act::delay(2), perform(hero, config.ANIMATION_DEATH, Loop::Once), act::delay(0.4),
                         act::fadeOut(1), act::call(std::move(outcome)), act::removeSelf()));
    charge(boss, -kCharge, act::sequence(act::delay(2.4), perform(boss, config.ANIMATION_CHEER)));
}

BitmapText& addCentred(Node& box, std::string_view text, std::string_view font) {
    auto& label = box.add<BitmapText>(text, font);
    label.setPosition(box.contentSize().center());
    return label;
}

}  // namespace

void startHitEffect(Node* servant, Node* boss, FrameAnimation* hitEffect, Vec2 target, double damage,
                    std::function<void()> onHit, std::function<void()> onEnd) {
    if (!servant || !boss) return;
    // The strike comes after 0.6 seconds, onHit at 0.9 and onEnd at 1.9. The hero is left hidden
    // at the target with a scale of 0.7, so a caller who wants to use the node again must restore
    // it.
    servant->runAction(act::sequence(
        act::scaleTo(kBeat, kWindUpScale), act::easeSineInOut(act::moveBy(kBeat, kCrouch)),
        act::parallel(act::easeSineIn(act::moveTo(2 * kBeat, target)), act::scaleTo(2 * kBeat, kLeapScale)),
        act::hide(), strike(hitEffect, {boss, damage, std::move(onHit), std::move(onEnd)})));
}

void startHitEffect1(Node* servant, Node* boss, FrameAnimation* hitEffect, double damage, std::function<void()> onHit,
                     std::function<void()> onEnd) {
    if (!servant || !boss) return;
    // The scale comes from the attachment and not from the node, so a hit that begins during
    // another pulse still returns to the true size. A node without a Fighter is given one, with
    // scale 1.
    const float resting = servant->ensureAttachment<Fighter>().mScale;
    servant->runAction(act::sequence(act::scaleTo(kBeat, kWindUpScale * resting),
                                     strike(hitEffect, {boss, damage, std::move(onHit), std::move(onEnd)}),
                                     act::delay(2 * kBeat), act::scaleTo(kBeat, resting)));
}

void startHitEffectNew(Node* servant, Node* boss, double damage, std::function<void()> onHit,
                       std::function<void()> onEnd, bool bossIsDie) {
    if (!servant || !boss) return;
    (bossIsDie ? heroWins : heroFalls)(*servant, *boss, {boss, damage, std::move(onHit), std::move(onEnd)});
}

void damageUp(Node* box, double damage, std::function<void()> callback) {
    if (!box) return;
    BitmapText& number = addCentred(*box, "-" + numberText(damage), "fonts/yellow.fnt");
    const auto finish = [&number, callback = std::move(callback)] {
        // The label is removed before the callback, so the callback finds the box without it.
        number.removeFromParent();
        callHandler(callback);
    };
    number.runAction(act::sequence(act::moveBy(kDamageTime, kDamageRise), act::call(finish)));
}

void addNumEffect(Text* text, double old, double count, const std::function<void()>& callback, int numType) {
    if (!text) return;
    // A count of 1234 gives steps of 24, so the text ends 1200 above `old`. A count from 0 to 49
    // gives steps of 0: the text stays at `old`, and the callback still comes after 50 frames.
    const double step = std::floor(count / kCountFrames);
    // The capture copies the callback, which is needed because the parameter is a reference and
    // the updates go on after this function has returned.
    text->setUpdate([=, frame = 0](double) mutable {
        const double value = old + step * ++frame;
        text->setString(numType == 1 ? formatNum(value) : numberText(value));
        if (frame < kCountFrames) return;
        text->clearUpdate();
        callHandler(callback);
    });
}

void textEffect(Node* box, std::string_view text, double time, float height, std::optional<float> scale) {
    if (!box) return;
    BitmapText& label = addCentred(*box, text, "fonts/yellow2.fnt");
    label.setZOrder(kFloatingTextOrder);
    label.setScale(scale.value_or(1));
    label.runAction(
        act::sequence(act::parallel(act::moveBy(time, {0, height}), act::fadeOut(time)), act::removeSelf()));
}

void attackEffect(Node* root, const BattleEntity& shooter) {
    if (!root || !shooter.targetEnemy) return;
    const Shot& shot = shooter.side == BattleSide::Right ? kRightShot : kLeftShot;
    const Vec2 start = shooter.position;
    const Vec2 end = shooter.targetEnemy->position + kAimAboveFeet;
    // Used just for turning the missile, as the peak of an imagined path above the midpoint. From
    // (100, 200) to a target at (500, 200), the end is (500, 250) and this point is (300, 450).
    const Vec2 control((start.x + end.x) / 2, end.y + kControlRise);

    Node& missile = root->add();
    missile.setPosition(start + shot.muzzle);
    // If the animation cannot be loaded, an empty node flies and is removed as usual.
    if (auto look = loadArmatureM(fmt::format("armature/battle/{0}/{0}.ExportJson", shot.animation), shot.animation)) {
        missile.addChild(std::move(look)).play(shot.movement);
    }
    missile.runAction(act::sequence(act::jumpTo(kShotTime, end, (start.y + end.y) / 2 + kArcRise), act::removeSelf()));
    // Runs beside the flight and takes 0.7 of its 1 second, so both turns are done before the
    // missile is removed.
    missile.runAction(act::sequence(roTaTion(start, control, shooter.side), act::delay(kTurnPause),
                                    roTaTion(control, end, shooter.side)));
}

ActionPtr roTaTion(Vec2 from, Vec2 to, BattleSide side) {
    const Vec2 way = to - from;
    // A vertical path would divide by zero, so it is taken as 90 degrees directly.
    const float angle = way.x == 0 ? 90 : toDegrees(std::atan(std::abs(way.y / way.x)));
    // The sign depends on the side as well as on the slope. For a left shot, a way of (200, 200)
    // gives -45 and (200, -200) gives 45; for a right shot the signs are reversed.
    const bool clockwise = (side == BattleSide::Right) == (way.y > 0);
    return act::rotateTo(kTurnTime, clockwise ? angle : -angle);
}

}  // namespace kingdom::UICommon
