#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/guide/guide_proxy.h"

/// What all step builders are put together from.
namespace kingdom::steps {

GuideProxy& guide();

// Places

inline Rect fromTop(const GuideLayout& mes, Rect area) {
    area.y += mes.dh;
    return area;
}
inline Rect centred(const GuideLayout& mes, Rect area) {
    area.y += mes.dh1 / 2;
    return area;
}

inline constexpr Rect kBackButton{13, 1197, 85, 85};      ///< from the top
inline constexpr Rect kWayHomeButton{690, 1200, 50, 85};  ///< from the top
inline constexpr Rect kTaskBar{25, 200, 300, 60};
inline constexpr float kLowSpeech = 150;  ///< the height of a speech box that has to fit under a window

GuideSpeech speech(std::string_view key, float useY, float useH = 0);
/// The identifier of a builder's nth step.
GuideStepId idOf(std::string_view prefix, int number);

// Touches

/// Shows a control as pressed or not.
using Feedback = std::function<void(bool pressed)>;
using Action = std::function<void(GuideRunner& runner)>;

Feedback clickOnly();
/// These click on the press.
Feedback scaling(std::function<void(float scale)> setScale);
Feedback scaleOn(NodePath path);
Feedback bottomBarScale(int button);
/// These do not.
Feedback taskBarScale();
Feedback fadeOn(Event<std::string, int> event, std::string button);

/// What a step does with a tap. The release runs `prepare`, logs the click, undoes the feedback and runs `act`, so
/// that a screen which answers at once finds its slots armed.
struct Tap {
    Feedback feedback;
    Action prepare;
    std::string log;  ///< the control's name in the click log; empty for none
    Action act;
};
GuideStep::TouchHook onTap(Tap tap);

/// Only sends the event.
template <class... Args, class... Given>
Action sending(Event<Args...> event, Given... given) {
    return [=](GuideRunner&) { guide().update(event, given...); };
}

// Waiting for a screen

/// The callback does nothing once the runner has gone.
void arm(GuideSlot slot, GuideRunner& runner, Action callback);
/// Locks the runner and gives the function that unlocks it.
std::function<void()> lockUntilCalled(GuideRunner& runner);
/// Locks and hides the runner until the server has answered.
void withdraw(GuideRunner& runner);
/// Unlocks and shows the runner again, with the step still hidden.
void standBy(GuideRunner& runner);
void showAndAdvance(GuideRunner& runner);

// Progress

void advance();
void showList(int number);
void save(int number);
void logClick(const std::string& control, Vec2 touchPos);
void logDropOut(int point);
/// Nothing for a point of 0 or less.
void logDropOutIfAny(int point);
void report(const std::string& milestone);

/// Sends the event, then moves on.
template <class... Args, class... Given>
Action sendAndAdvance(Event<Args...> event, Given... given) {
    return [=](GuideRunner&) {
        guide().update(event, given...);
        advance();
    };
}

}  // namespace kingdom::steps
