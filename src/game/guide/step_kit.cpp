/*
 * Supplies the small pieces guide steps are built from. A step's touches go through the hook made
 * by onTap, which plays a Feedback and runs the step's actions on release. While a step waits for
 * a screen, arm and lockUntilCalled hand out callbacks tied to the runner's life, and withdraw,
 * standBy and showAndAdvance change the runner's lock and visibility around that wait.
 */
#include "game/guide/step_kit.h"

#include "catalog/lang.h"
#include "services/commands/game_box_command.h"
#include "services/commands/guide_command.h"
#include "services/commands/welfare_command.h"
#include "services/shortcuts.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom::steps {
namespace {

constexpr float kPressedScale = 1.1f;
constexpr float kPressedBarScale = 0.95f;

}  // namespace

GuideProxy& guide() {
    return dorv().getProxy<GuideProxy>();
}

GuideSpeech speech(std::string_view key, float useY, float useH) {
    return {.txt = getLang(key), .useY = useY, .useH = useH};
}

// Nothing separates the two parts: "tap" and 3 give "tap3". A prefix ending in a digit can
// therefore collide, as "tap1" with 2 and "tap" with 12 do.
GuideStepId idOf(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

Feedback clickOnly() {
    return [](bool pressed) {
        if (pressed) playClick();
    };
}

Feedback scaling(std::function<void(float)> setScale) {
    return [setScale = std::move(setScale)](bool pressed) {
        if (pressed) playClick();
        setScale(pressed ? kPressedScale : 1);
    };
}

Feedback scaleOn(NodePath path) {
    return scaling([path = std::move(path)](float scale) { guide().update(upNewGuide_CommonBtnScale, path, scale); });
}

Feedback bottomBarScale(int button) {
    return scaling([button](float scale) { guide().update(upNewGuide_BottomBtnScale, button, scale); });
}

Feedback taskBarScale() {
    // The bar shrinks to 0.95 while pressed, where scaling() enlarges a control to 1.1.
    return [](bool pressed) {
        guide().update(upNewGuide_CommonBtnScale, NodePath{"box", "mainTaskBg"}, pressed ? kPressedBarScale : 1.f);
    };
}

Feedback fadeOn(Event<std::string, int> event, std::string button) {
    return [event, button = std::move(button)](bool pressed) { guide().update(event, button, pressed ? kOpaque : 0); };
}

// Any phase but Press reaches the feedback as false, which puts the control back. The act is
// called without a check, and an empty std::function throws, so a Tap must have one; its other
// members may be empty.
GuideStep::TouchHook onTap(Tap tap) {
    return [tap = std::move(tap)](GuideTouch phase, Vec2 touchPos, GuideRunner& runner) {
        const bool released = phase == GuideTouch::Release;
        if (released && tap.prepare) tap.prepare(runner);
        if (released && !tap.log.empty()) logClick(tap.log, touchPos);
        if (tap.feedback) tap.feedback(phase == GuideTouch::Press);
        if (released) tap.act(runner);
    };
}

void arm(GuideSlot slot, GuideRunner& runner, Action callback) {
    // The inner lambda holds the runner by reference, so the whileAlive wrapper has to stay around
    // it.
    guide().arm(slot, whileAlive(runner, [&runner, callback = std::move(callback)] { callback(runner); }));
}

std::function<void()> lockUntilCalled(GuideRunner& runner) {
    runner.mNextLock = true;
    return whileAlive(runner, [&runner] { runner.mNextLock = false; });
}

void withdraw(GuideRunner& runner) {
    runner.mNextLock = true;
    runner.hide();
    runner.awaitAnswer();
}

void standBy(GuideRunner& runner) {
    runner.mNextLock = false;
    runner.show();
    runner.setStepShow(false);
}

void showAndAdvance(GuideRunner& runner) {
    runner.setStepShow(true);
    advance();
}

void advance() {
    dorv().command(GuideCommand::new_goStep);
}

void showList(int number) {
    dorv().command(GuideCommand::new_showStep, number);
}

void save(int number) {
    dorv().command(GuideCommand::saveNewerStep, number);
}

void logClick(const std::string& control, Vec2 touchPos) {
    dorv().command(GameBoxCommand::log_guideSaveUI, control, touchPos);
}

void logDropOut(int point) {
    dorv().command(GameBoxCommand::log_guideSaveOut, point);
}

void logDropOutIfAny(int point) {
    if (point > 0) logDropOut(point);
}

void report(const std::string& milestone) {
    dorv().command(SetCommand::submitGameInfoOnce, milestone);
}

}  // namespace kingdom::steps
