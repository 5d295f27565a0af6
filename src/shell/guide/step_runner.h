#pragma once

#include <functional>
#include <memory>

#include "base/weak.h"
#include "game/guide/guide_step.h"
#include "shell/guide/guide_overlay.h"

namespace kingdom {

struct RequestFailure;
struct Touch;
class View;

/// Plays one list of steps at a time: shows each, keeps every touch but those on its highlight from the screens, and
/// hands those to the step. Any hook may move it on, stop it or give it another list.
class StepRunner final : public GuideRunner {
public:
    struct Hooks {
        std::function<void()> onStart;    ///< before the first step
        std::function<void()> onAdvance;  ///< after each move, that past the last step included
        std::function<void()> onEnd;      ///< after the last step; not after `stop` or another `play`
    };

    explicit StepRunner(Node& layer);

    /// An empty list shows nothing, until a step is added to it.
    void play(std::shared_ptr<const GuideSteps> steps, Hooks hooks);
    void advance();
    void stop();

    bool isRunning() const { return running_; }
    /// Whether closing a screen now would leave a step pointing at nothing, or waiting for ever.
    bool holdsScreens() const { return running_ && (!hasStoodBack() || awaitingAnswer_); }
    /// Null while nothing is running.
    const GuideStep* step() const { return running_ ? &step_ : nullptr; }
    /// Counts the steps put up so far.
    int turn() const { return turn_; }

    void hide() override;
    void show() override;
    void setStepShow(bool shown) override;
    void awaitAnswer() override;
    void onRequestFailed(const RequestFailure& failure);

private:
    void begin();
    void enterStep();
    void playStory();
    void update(double dt);
    void refresh();
    /// A step that has let its touch through stands back, since the screen now shows what came of it. One that lets
    /// touches through also stands aside while they could not reach what it points at.
    bool hasStoodBack() const { return turnedInto_ && (!mTurnInto || isCovered()); }
    bool isCovered() const;
    bool findsControlUnderHand() const;
    bool isUp() const;
    bool isWaitingForServer() const;
    bool passesTouches() const { return mTurnInto || step_.drag || step_.shared; }
    bool keepsFromScreens(const Touch& touch);
    void onHoleTouch(GuideTouch phase);
    void proceed(Vec2 touchPos);

    Node& node_;
    GuideOverlay overlay_;
    std::shared_ptr<const GuideSteps> steps_;
    Hooks hooks_;
    std::size_t index_ = 0;
    GuideStep step_;  // a copy, since the list may grow
    int turn_ = 0;
    int touchedTurn_ = 0;  // the step on which the touch in progress began
    double secondsUp_ = 0;
    bool running_ = false;
    bool layerShown_ = true;
    bool stepShown_ = true;
    bool turnedInto_ = false;  // the step began by letting touches through
    bool released_ = false;
    bool awaitingAnswer_ = false;
    Weak<View> letThroughTo_;       // the screen under the last touch let through
    bool controlUnderHand_ = true;  // on the screen on top, as of the last frame
};

}  // namespace kingdom
