#include "shell/guide/step_runner.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/ui/widget.h"
#include "protocol/network.h"
#include "services/commands/guide_command.h"
#include "shell/guide/guide_view.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr int kTimedExplanation = 2;
constexpr double kExplanationSeconds = 4;

/// Requests that go out beside those that a step waits for.
constexpr std::array<std::string_view, 4> kBackgroundRequests{"guide.", "chat.", "user.saveNewGuide", "user.adok"};

Node& addSheet(Node& layer) {
    Node& sheet = layer.add();
    sheet.setContentSize(layer.contentSize());
    return sheet;
}

}  // namespace

StepRunner::StepRunner(Node& layer) : node_(addSheet(layer)), overlay_(node_) {
    node_.setUpdate([this](double dt) { update(dt); });
    node_.addTouchListener({
        .began = [this](const Touch& touch) { return keepsFromScreens(touch); },
        .ended =
            [this](const Touch& touch) {
                if (isUp() && step_.shuoming && !mNextLock && touchedTurn_ == turn_) proceed(touch.location);
            },
        .wheel = [this](Vec2, float) { return isUp(); },
    });
    overlay_.hole().onTouch([this](TouchPhase phase) {
        if (phase == TouchPhase::Began) onHoleTouch(GuideTouch::Press);
        if (phase == TouchPhase::Ended) onHoleTouch(GuideTouch::Release);
        if (phase == TouchPhase::Cancelled) onHoleTouch(GuideTouch::Cancel);
    });
}

void StepRunner::play(std::shared_ptr<const GuideSteps> steps, Hooks hooks) {
    stop();
    steps_ = std::move(steps);
    hooks_ = std::move(hooks);
    index_ = 0;
    if (!steps_->empty()) begin();
}

void StepRunner::begin() {
    callHandler(hooks_.onStart);
    enterStep();
}

void StepRunner::advance() {
    if (!running_) return;
    const Hooks hooks = hooks_;
    const bool isOver = ++index_ >= steps_->size();
    if (isOver) {
        stop();
    } else {
        enterStep();
    }
    callHandler(hooks.onAdvance);
    if (isOver) callHandler(hooks.onEnd);
}

void StepRunner::stop() {
    ++turn_;
    running_ = false;
    steps_.reset();
    hooks_ = {};
    refresh();
}

void StepRunner::hide() {
    layerShown_ = false;
    refresh();
}

void StepRunner::show() {
    layerShown_ = true;
    awaitingAnswer_ = false;
    refresh();
}

void StepRunner::setStepShow(bool shown) {
    stepShown_ = shown;
    awaitingAnswer_ = false;
    refresh();
}

void StepRunner::awaitAnswer() {
    awaitingAnswer_ = true;
    released_ = true;
}

void StepRunner::onRequestFailed(const RequestFailure& failure) {
    const bool isBackground = std::any_of(kBackgroundRequests.begin(), kBackgroundRequests.end(),
                                          [&](std::string_view name) { return failure.request.starts_with(name); });
    if (running_ && awaitingAnswer_ && !isBackground) enterStep();
}

void StepRunner::enterStep() {
    const int turn = ++turn_;
    step_ = (*steps_)[index_];
    running_ = layerShown_ = stepShown_ = true;
    mNextLock = mTurnInto = turnedInto_ = released_ = awaitingAnswer_ = false;
    letThroughTo_ = nullptr;
    secondsUp_ = 0;

    callHandler(step_.mStepBefore, *this);
    if (turn != turn_) return;
    turnedInto_ = mTurnInto;
    if (!step_.storyId) overlay_.show(step_);
    controlUnderHand_ = !turnedInto_ || findsControlUnderHand();
    refresh();
    if (step_.storyId) playStory();
}

void StepRunner::playStory() {
    dorv().show(kStoryView, step_.storyId, whileAlive(*this, [this, turn = turn_] {
                    if (turn == turn_) proceed({});
                }));
}

void StepRunner::update(double dt) {
    if (!running_ && steps_ && !steps_->empty()) begin();
    // Only a step that still lets touches through asks what is under its hand. One that has had its touch stands back
    // whatever the screen shows, and the one that ends a guide may have been such a step.
    if (running_ && turnedInto_ && mTurnInto) controlUnderHand_ = findsControlUnderHand();
    if (isUp()) secondsUp_ += dt;
    if (isUp() && step_.shuoming == kTimedExplanation && secondsUp_ >= kExplanationSeconds) proceed({});
    refresh();
}

void StepRunner::refresh() {
    overlay_.setVisible(isUp());
    overlay_.setInviting(isUp() && !mNextLock && !isWaitingForServer());
    overlay_.hole().setSwallowTouches(!passesTouches());
}

bool StepRunner::isUp() const {
    return running_ && layerShown_ && stepShown_ && !step_.storyId && !hasStoodBack();
}

bool StepRunner::isWaitingForServer() const {
    return running_ && released_ && (isUp() || awaitingAnswer_) && dorv().network().pending() > 0;
}

/// The screen may have been opened by a touch that missed what the step waits for, or by anything else as the step
/// went up, and the touches let through would then reach nothing that could ever move the step on. While such a screen
/// is on top, the step stands aside so that the player can use it and leave it.
bool StepRunner::isCovered() const {
    const View* touched = letThroughTo_.get();
    return !controlUnderHand_ || (touched && topView() != touched);
}

/// A control that covers the whole layer is a screen's backdrop, which keeps touches from those below.
bool StepRunner::findsControlUnderHand() const {
    const View* top = topView();
    if (!top) return false;
    const Vec2 point = overlay_.pointInWorld();
    const Rect whole = node_.worldBox();
    std::vector<const Node*> pending{&top->root()};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (!node->isVisible()) continue;
        const auto* widget = dynamic_cast<const Widget*>(node);
        const Rect box = node->worldBox();
        if (widget && widget->isTouchEnabled() && box.contains(point) && box.intersection(whole) != whole) return true;
        for (const Node* child : node->children()) pending.push_back(child);
    }
    return false;
}

bool StepRunner::keepsFromScreens(const Touch& touch) {
    touchedTurn_ = turn_;
    if (isWaitingForServer()) return true;
    if (!isUp()) return false;
    if (mNextLock) return true;
    const bool letsThrough = step_.drag || (passesTouches() && overlay_.hole().containsWorldPoint(touch.location));
    if (letsThrough && mTurnInto) letThroughTo_ = topView();
    return !letsThrough;
}

void StepRunner::onHoleTouch(GuideTouch phase) {
    if (phase == GuideTouch::Press) touchedTurn_ = turn_;
    if (!running_ || mTurnInto || turnedInto_ || step_.drag || touchedTurn_ != turn_) return;
    const Vec2 touchPos = overlay_.hole().touch().location;
    if (phase == GuideTouch::Release && !mNextLock) return proceed(touchPos);
    callHandler(step_.mStepNext, phase == GuideTouch::Press ? phase : GuideTouch::Cancel, touchPos, *this);
}

void StepRunner::proceed(Vec2 touchPos) {
    if (!step_.mStepNext) return advance();
    released_ = true;
    callHandler(step_.mStepNext, GuideTouch::Release, touchPos, *this);
    refresh();
}

}  // namespace kingdom
