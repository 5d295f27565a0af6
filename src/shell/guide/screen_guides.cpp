/*
 * Plays a screen's own list of steps, or one built from a table row, on the on-screen runner, and
 * keeps the shared guide state in line with it. A table guide is refused while another guide runs,
 * whereas a script ends the running one and takes its place. Running out of steps, a call to `end`
 * and the loss of the screen all lead to `onEnded`, which clears the state and marks a table guide
 * as seen. A tap on a highlighted control is only noted; `watch` moves the step on from a later
 * frame.
 */
#include "shell/guide/screen_guides.h"

#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/widget.h"
#include "game/activity/activity_proxy.h"
#include "game/guide/guide_proxy.h"
#include "game/guide/guide_services.h"
#include "game/guide/guide_tables.h"
#include "protocol/network.h"
#include "services/player_proxy.h"
#include "shell/guide/guide_view.h"

namespace kingdom {
namespace {

StepRunner& runner() {
    return GuideView::current()->onScreen();
}

/// How far the step lies above its place on the shortest screen.
float liftOf(ValueView row, const GuideLayout& layout) {
    const std::string tie = row["tie"].textOr("bottom");
    // With `dh` and `dh1` both 200, "top" gives 200, "center" 100, and "bottom" or an unset `tie`
    // 0.
    return tie == "top" ? layout.dh : tie == "center" ? layout.dh1 / 2 : 0;
}

}  // namespace

ScreenGuides::ScreenGuides() : guide_(dorv().getProxy<GuideProxy>()) {
    dorv().director().scheduler().everyFrame(*this, [this](double) { watch(); });
}

void ScreenGuides::playScript(GuideSteps steps, std::function<void()> onEnd) {
    // A script cut short here doesn't get its `onEnd`, as `stop` drops the hooks. This happens
    // even if the new list is empty.
    end();
    if (steps.empty()) return callHandler(onEnd);
    kind_ = Kind::Script;
    screen_ = topView();
    tiedToScreen_ = true;
    guide_.isGuiding = true;
    runner().play(std::make_shared<GuideSteps>(std::move(steps)), {.onAdvance = [this] { guide_.update(newGoStep); },
                                                                   .onEnd =
                                                                       [this, onEnd = std::move(onEnd)] {
                                                                           // The state is cleared first, so that `onEnd` may
                                                                           // start another guide without having it wiped
                                                                           // afterwards.
                                                                           onEnded();
                                                                           if (onEnd) onEnd();
                                                                       }});
    guide_.update(newShowGuide);
}

void ScreenGuides::showGuide(int id, bool again) {
    playTable(Kind::Table, id, again);
}

/// The tasks of the table are those of the classic quest.
void ScreenGuides::showTaskGuide(int taskId) {
    const std::optional<int> id = guide_.tables().getGuideByTaskID(taskId);
    if (id && guide_.isOpenGameGuide != 1 && playTable(Kind::Task, *id, false)) guide_.taskGuideId = *id;
}

bool ScreenGuides::playTable(Kind kind, int id, bool again) {
    const ValueView row = guide_.tables().getGuideConfById(id);
    if (row["info"].size() == 0 || kind_ != Kind::None || guide_.isNewGuiding || guide_.noShowGuide()) return false;
    // `again` waives this check alone; the level limit below still holds.
    if (!again && guide_.services().getIsYinDaoGuo(id)) return false;
    // Someone who has come far needs no introduction, even on a new device.
    if (const auto last = row["lastOffice"].number(); last && dorv().getProxy<PlayerProxy>().level() > *last) {
        return false;
    }

    const GuideLayout layout = guide_.layout();
    auto steps = std::make_shared<GuideSteps>();
    for (const ValueView step : row["info"].items()) steps->push_back(stepFrom(step, layout));

    // `play` enters the first step before it returns, so the state has to be in place by then.
    kind_ = kind;
    tableId_ = guide_.shuoming = id;
    screen_ = topView();
    // A row with `travels` set outlives the screen it began on.
    tiedToScreen_ = !row["travels"].isSet();
    guide_.isGuiding = true;
    guide_.update(showBtnAct, false);
    runner().play(std::move(steps), {.onEnd = [this] { onEnded(); }});
    return true;
}

GuideStep ScreenGuides::stepFrom(ValueView row, const GuideLayout& layout) {
    const float lift = liftOf(row, layout);
    GuideStep step{
        .area = {row["x"].floatOr(0), row["y"].floatOr(0) + lift, row["width"].floatOr(0), row["height"].floatOr(0)},
        .shuoming = row["shuoming"].intOr(0),
        .storyId = row["storyId"].intOr(0),
        .noMark = row["nocenter"].intOr(0) == 1,
        .newId = stepIdOf(row)};
    // An `hx` and `hy` of 0 count as unset and leave the step's own default. With `hy` 50 and a
    // lift of 100, the hand is at 150.
    if (const Vec2 hand{row["hx"].floatOr(0), row["hy"].floatOr(0)}; hand != Vec2{}) step.hand = hand + Vec2{0, lift};
    if (const auto say = guide_.tables().getGuideSayById(row["say"].intOr(0))) {
        step.say = {.txt = say->txt2.empty() ? say->txt : say->txt + "\n" + say->txt2,
                    .useY = say->useY,
                    .pass = row["dingzi"].intOr(0) == 1};
    }
    if (const ValueView mes = row["mes"]; mes.exists()) {
        step.mes = {.item = mes["item"].intOr(0), .item2 = mes["item2"].intOr(0), .useY = mes["useY"].floatOr(0)};
    }
    // Explanations and stories get no `mStepNext`, so the runner moves on from them by itself.
    if (step.shuoming || step.storyId) return step;

    // The touch also reaches the control below, which does the real work; the handler just records
    // that it happened.
    step.shared = true;
    step.mStepNext = [this, waits = row["isWait"].intOr(0) == 1, saves = row["isSave"].intOr(0) != 0](
                         GuideTouch phase, Vec2, GuideRunner& touched) {
        if (phase != GuideTouch::Release) return;
        // Holds off further taps on this step until the runner enters the next one, which clears
        // the lock.
        touched.mNextLock = true;
        passedTap_ = PassedTap{runner().turn(), waits, saves};
    };
    return step;
}

void ScreenGuides::advance(Kind kind) {
    if (kind_ == kind) runner().advance();
}

void ScreenGuides::end() {
    if (kind_ == Kind::None) return;
    // `stop` calls no hook, so `onEnded` has to be called here.
    runner().stop();
    onEnded();
}

// May run twice for one guide, at a step with `isSave` and again at the end. `tableId_` is kept
// after the guide ends, so it is still valid here.
void ScreenGuides::markSeen() {
    if (!guide_.services().getIsYinDaoGuo(tableId_)) guide_.services().setYinDaoLe(tableId_);
    const ValueView key = guide_.tables().getGuideConfById(tableId_)["firstVisitKey"];
    if (const auto text = key.text()) dorv().getProxy<ActivityProxy>().pushCommonActRed(*text);
}

void ScreenGuides::onEnded() {
    const Kind ended = std::exchange(kind_, Kind::None);
    passedTap_.reset();
    // The scripted guide shares this flag, so it stays set while that one is playing.
    guide_.isGuiding = guide_.isNewGuiding;
    guide_.taskGuideId = 0;
    // A script has no table row, and `tableId_` may still hold that of an earlier guide.
    if (ended == Kind::Script) return;
    markSeen();
    guide_.update(showBtnAct, true);
}

void ScreenGuides::watch() {
    if (kind_ == Kind::None) return;
    if (tiedToScreen_ && !screen_) return end();
    if (!passedTap_ || (passedTap_->waitsForServer && dorv().network().pending() > 0)) return;

    const PassedTap tap = *passedTap_;
    // Cleared before anything is called, so that one tap can't be handled twice.
    passedTap_.reset();
    if (tap.saves) markSeen();
    // The control may have moved the guide on already. If the tap came on turn 7 and the runner is
    // now on 8, advancing again would skip a step.
    if (tap.turn == runner().turn()) runner().advance();
}

}  // namespace kingdom
