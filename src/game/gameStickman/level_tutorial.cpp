#include "game/gameStickman/level_tutorial.h"

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/scene/node.h"
#include "game/gameStickman/rules/puzzle.h"
#include "game/guide/guide_events.h"
#include "services/commands/guide_command.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr float kSpeechY = 200;
constexpr float kSpeechHeight = 150;
constexpr int kGoesOnByItself = 2;
constexpr double kStrokeSeconds = 1.5;

GuideStep guideStepOf(const StickmanGuideStep& step) {
    return {.area = {step.area.origin() - Vec2(0, Config().LIUDI), step.area.size()},
            .say = GuideSpeech{lang(step.textKey), kSpeechY, kSpeechHeight},
            .shuoming = step.cusDrag ? 0 : kGoesOnByItself,
            .drag = step.cusDrag.has_value()};
}

}  // namespace

LevelTutorial::LevelTutorial(View& view, Node& pointer) : view_(view), pointer_(pointer) {
    view.on(newShowGuide, [this] {
        if (puzzle_) setStep(1);
    });
    view.on(newGoStep, [this] {
        if (puzzle_) setStep(puzzle_->guideStep() + 1);
    });
}

void LevelTutorial::showGuide(StickmanPuzzle& puzzle, const BoardGeometry& geometry) {
    if (!puzzle.isGuideLevel() || puzzle.board().empty()) return;
    puzzle_ = &puzzle;
    script_ = getGuideConf_1(geometry);
    GuideSteps steps;
    for (const StickmanGuideStep& step : script_) steps.push_back(guideStepOf(step));
    view_.command(GuideCommand::newShowGuide, std::move(steps), whileAlive(view_, [this] { forget(); }));
}

void LevelTutorial::onArrival() {
    if (puzzle_) view_.command(GuideCommand::newGoStep);
}

void LevelTutorial::end() {
    if (!puzzle_) return;
    forget();
    view_.command(GuideCommand::newShowGuide, GuideSteps{});
}

void LevelTutorial::forget() {
    puzzle_ = nullptr;
    script_.clear();
    doGuideEraseAct(0);
}

void LevelTutorial::setStep(int step) {
    puzzle_->setGuideStep(step);
    doGuideEraseAct(step);
}

void LevelTutorial::doGuideEraseAct(int step) {
    const std::optional<GuideStroke> stroke =
        step >= 1 && step <= std::ssize(script_) ? script_[step - 1].cusDrag : std::nullopt;
    pointer_.stopAllActions();
    pointer_.setVisible(stroke.has_value());
    if (!stroke) return;
    const auto [sPos, ePos] = *stroke;
    pointer_.setPosition(sPos);
    pointer_.runAction(act::repeatForever(act::sequence(act::moveTo(0, sPos), act::moveTo(kStrokeSeconds, ePos))));
}

}  // namespace kingdom
