#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "game/guide/step_kit.h"

/// The steps that the classic guide and the mini-game sets both take. The sets also log their clicks, and each guide
/// has its own identifiers and its own things to do at a step's key moment.
namespace kingdom::steps {

enum class Clicks { Unlogged, Logged };
using KeyMoment = std::function<void()>;

/// Brings a building of the palace into view and enters it.
GuideStep buildingStep(int building, Rect area, GuideSpeech say, Clicks clicks);

struct MaidenVisit {
    std::array<GuideStepId, 5> ids;
    Clicks clicks = Clicks::Unlogged;
    bool inPassing = false;       ///< how the backyard is spoken of
    std::string_view listSpeech;  ///< the key of what is said at the maiden list's entrance
    std::function<void(bool underWay)> onSummoning;
    KeyMoment onSummoned;
    int nextGuide = 0;
};
/// Into the backyard and the maiden list, a summons, and out of both.
void pushMaidenVisit(GuideSteps& conf, const GuideLayout& mes, const MaidenVisit& visit);

enum class Levy { Coin, Food, Army };
GuideStep collectStep(const GuideLayout& mes, Levy levy, Clicks clicks, KeyMoment onCollected);

GuideStep kingdomEntryStep(std::string_view speechKey, Clicks clicks);
GuideStep firstStageStep(Clicks clicks);
GuideStep stageFightStep(const GuideLayout& mes, Clicks clicks, KeyMoment onFought);
GuideStep bossStageStep(const GuideLayout& mes, Clicks clicks);
/// Without `onFought` it does not wait for the start of the fight.
GuideStep bossFightStep(Clicks clicks, KeyMoment onFought);
/// With a `nextGuide` of 0 it starts no list.
GuideStep leaveKingdomStep(const GuideLayout& mes, std::string_view speechKey, Clicks clicks, int nextGuide);

/// Claims a finished task from the task bar. `onOver` runs when the claim is over. `armAfter` arms, on the release
/// and after the claim's own slots, those of what the claim leads to.
GuideStep taskClaimStep(GuideSpeech say, Clicks clicks, KeyMoment onClaimed, Action onOver = showAndAdvance,
                        Action armAfter = {});
/// The button of the main task's window.
GuideStep taskButtonStep(const GuideLayout& mes, Action prepare, Action act);
void pressTaskWindow(const std::string& event);

inline GuideStep& push(GuideSteps& conf, GuideStepId newId, GuideStep step) {
    step.newId = std::move(newId);
    return conf.emplace_back(std::move(step));
}

}  // namespace kingdom::steps
