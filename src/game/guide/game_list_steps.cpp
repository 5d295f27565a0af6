// The moves that both mini-game sets repeat: between the home screen, its task bar, the mini-game list and the levels.

#include <algorithm>
#include <memory>

#include "catalog/lang.h"
#include "game/guide/common_steps.h"
#include "game/guide/step_builders.h"
#include "services/award_proxy.h"
#include "services/commands/home_command.h"
#include "services/game_box_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::steps {
namespace {

using enum GuideSlot;

constexpr int kBoxWithoutStory = 2;
// Distance between the left edges of neighbouring boxes: box 3 starts at 86 + 2 * 150 = 386.
constexpr float kBoxPitch = 150;
constexpr float kRowHeight = 95;
constexpr int kLastFixedRow = 4;  // from here on the list scrolls under the highlight
constexpr float kMapBottom = 196;
constexpr float kMapTopMargin = 122;

// The caller's own text wins, and the key is used only when there is none.
GuideSpeech speechOr(OwnText text, std::string_view key, float useY) {
    return text ? GuideSpeech{.txt = std::move(*text), .useY = useY} : speech(key, useY);
}

Action scrollingTo(int place) {
    // The screen gets a callback to report its arrival, so the step is not left to point at a list
    // that is still moving.
    return [place](GuideRunner& runner) { guide().update(upNewGuide_GameListGun, place, lockUntilCalled(runner)); };
}

bool isGameSet(const GuideLayout& mes) {
    return mes.ver == 1 || mes.ver == 2;
}

/// Points at a level's play button in the list of set 1.
GuideStep levelRowStep(const GuideLayout& mes, int level, OwnText text) {
    // Level 2 is row 1 with its button at 560, level 3 lies 95 lower at 465, and from level 5 on
    // the row stays at 4, at 275. Level 1 gives row 0, one row above at 655.
    const int row = std::min(level - 1, kLastFixedRow);
    const float drop = static_cast<float>(row - 1) * kRowHeight;
    const int scroll = level - kLastFixedRow;
    // Row 1 has its speech below the button at 200. The other rows have it above, at 895 less the
    // drop, so that it moves down with them.
    return {.area = fromTop(mes, {520, 560 - drop, 156, 63}),
            .say = speechOr(std::move(text), "gameBox.mGuide_8", (row == 1 ? 200 : 895 - drop) + mes.dh),
            .noMark = isGameSet(mes),
            .mStepBefore = scroll > 1 ? scrollingTo(scroll) : nullptr};
}

/// Points at a level's building on the map, which scrolls it up to the middle at most.
GuideStep levelBuildingStep(const GuideLayout& mes, int level, OwnText text) {
    const Vec2 onMap = GameBoxList2Map::positionOf(level);
    const float listHeight = mes.mh - kMapTopMargin - kMapBottom;
    // On a screen 1334 high the list measures 1016, so the point rises to at most 196 + 508 = 704.
    // Lower buildings keep their own height above the bottom edge.
    const Vec2 point{onMap.x, kMapBottom + std::min(onMap.y, listHeight / 2)};
    return {.area = {point.x - 110, point.y - 100, 220, 200},
            .say = speechOr(std::move(text), "gameBox.mGuide_8", point.y - 350),
            .noMark = isGameSet(mes),
            .mStepBefore = scrollingTo(level)};
}

GuideStep::TouchHook onPlayButton(Action prepare, Action act) {
    return onTap({.feedback = scaling([](float scale) { guide().update(upNewGuide_GameListPlayBtnScale, scale); }),
                  .prepare = std::move(prepare),
                  .log = "intoPlay",
                  .act = std::move(act)});
}

// Moves on as soon as the game is entered, whereas enteringRun waits until it has closed.
GuideStep::TouchHook enteringLevel() {
    return onPlayButton({}, sendAndAdvance(upNewGuide_GameListPlayEnter));
}

/// What the next win in a run of levels saves and logs.
struct LevelRun {
    int saves;
    int dropOut;
    int levelsLeft;
};

// A slot gives up its callback when it fires, so each win has to arm the next. A run from step 17
// with four levels left saves 17, 18, 19 and 20, and then leaves the slot empty.
void armWin(const std::shared_ptr<LevelRun>& run) {
    guide().arm(mNewGuide_GamePlayWinCb1, [run] {
        dorv().getProxy<AwardProxy>().newHeroWife.clear();
        save(run->saves++);
        logDropOut(run->dropOut++);
        if (--run->levelsLeft > 0) armWin(run);
    });
}

/// The guide moves on when the mini-game closes.
GuideStep::TouchHook enteringRun(int firstLevel, LevelRun start) {
    // The counters are made once with the step, not on each touch. The last level counts the first
    // one in: level 12 with four left ends at 15.
    const auto prepare = [run = std::make_shared<LevelRun>(start),
                          lastLevel = firstLevel + start.levelsLeft - 1](GuideRunner& runner) {
        auto& gameBox = dorv().getProxy<GameBoxProxy>();
        runner.setStepShow(false);
        // Held for the whole run and released only by the callback for the closed game, which must
        // therefore stay armed until then.
        gameBox.mPlayCloseLock = 1;
        gameBox.mPlayLastGuan = lastLevel;
        armWin(run);
        arm(mNewGuide_GamePlayWinCb2, runner, [&gameBox](GuideRunner& closed) {
            gameBox.mPlayCloseLock = 0;
            showAndAdvance(closed);
        });
    };
    // Sends without advancing, because the callback armed in prepare moves the guide on. Advancing
    // here as well would skip a step.
    return onPlayButton(prepare, sending(upNewGuide_GameListPlayEnter));
}

}  // namespace

void new_pushStep_comGameBar(GuideSteps& conf, GuideStepId newId, int box, int saves, int dropOut, OwnText text) {
    const auto prepare = [=](GuideRunner& runner) {
        withdraw(runner);
        // The save happens when the claim is reported and not on the touch, so a claim that never
        // comes through leaves the saved step as it was.
        arm(mNewGuide_GameGetBarCb, runner, [=](GuideRunner& claimed) {
            standBy(claimed);
            save(saves);
            logDropOutIfAny(dropOut);
            // No story follows this box, so its end is signalled here. The slot below is armed in
            // the same preparation and is already waiting when the claim arrives.
            if (box == kBoxWithoutStory) guide().new_guideCommonCall(mNewGuide_StoryEndCb);
        });
        arm(mNewGuide_StoryEndCb, runner, showAndAdvance);
    };
    const auto setScale = [box](float scale) { guide().update(upNewGuide_GameListBarBtnScale, box, scale); };
    GuideStep& step = push(conf, std::move(newId),
                           {.area = {86 + static_cast<float>(box - 1) * kBoxPitch, 5, 129, 160},
                            .mStepNext = onTap({.feedback = scaling(setScale),
                                                .prepare = prepare,
                                                .log = "barBtn",
                                                .act = sending(upNewGuide_GameListBarBtnEvent, box)})});
    // With kNoSpeech the step keeps no speech at all, while an absent text still gets the default
    // one.
    if (text != kNoSpeech) step.say = speechOr(std::move(text), "gameBox.mGuide_12", 300);
}

void new_pushStep_comMainTaskGet(GuideSteps& conf, GuideStepId newId, int task, int saves, int dropOut, OwnText text) {
    push(conf, std::move(newId),
         taskClaimStep(speechOr(std::move(text), "gameBox.mGuide_6", 400), Clicks::Logged,
                       [saves, dropOut] {
                           // Saving and logging wait for the hook given to taskClaimStep. The task
                           // number only goes into the step's message and does not choose what is
                           // claimed.
                           save(saves);
                           logDropOut(dropOut);
                       }))
        .newMsg = "claim main task " + std::to_string(task);
}

// The task number appears only in the message here too. Nothing is saved or logged, and the guide
// moves on with the touch.
void new_pushStep_comMainTaskOpen(GuideSteps& conf, GuideStepId newId, int task, OwnText text) {
    push(conf, std::move(newId),
         {.area = kTaskBar,
          .say = speechOr(std::move(text), "guidesay_txt_11", 400),
          .newMsg = "open main task " + std::to_string(task),
          .mStepNext =
              onTap({.feedback = taskBarScale(), .act = sendAndAdvance(upNewGuide_HomeBtnEvent, "mainTaskEvent")})});
}

void new_pushStep_comGameOut(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int nextGuide, int dropOut,
                             OwnText text) {
    // The list is closed and the guide advanced before anything new is shown. A next guide of 0
    // returns to the palace page.
    const auto leave = [nextGuide](GuideRunner&) {
        guide().update(upNewGuide_GameListBtnEvent, "close");
        advance();
        if (nextGuide > 0) {
            showList(nextGuide);
        } else {
            dorv().command(GameKey::showHomePage, kPalace);
        }
    };
    push(conf, std::move(newId),
         {.area = fromTop(mes, kBackButton),
          .say = speechOr(std::move(text), "gameBox.mGuide_5", 700 + mes.dh),
          .mStepNext = onTap({.feedback = scaleOn({"gTop", "btnBack"}),
                              .prepare = [dropOut](GuideRunner&) { logDropOutIfAny(dropOut); },
                              .log = "close",
                              .act = leave})});
}

void new_pushStep_comGameEnter(GuideSteps& conf, GuideStepId newId, OwnText text) {
    // The name of the game is looked up while the list is built, so a later change does not reach
    // this text.
    if (!text) text = lang("gameBox.mGuide_14", dorv().getProxy<GameBoxProxy>().curGameName());
    push(conf, std::move(newId),
         {.area = {470, 200, 100, 100},
          .say = GuideSpeech{.txt = std::move(*text), .useY = 650},
          .mStepNext = onTap({.feedback = scaleOn({"quest", "btn_quest"}),
                              .log = "intoGameBox",
                              .act = sendAndAdvance(upNewGuide_HomeBtnEvent, "quest")})});
}

void new_pushStep_comLockGuan(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, int saves,
                              int dropOut, int levels, OwnText text) {
    // Version 1 has rows and every other version, 0 included, gets the map. Both builders need the
    // same signature for this choice.
    const auto build = mes.ver == 1 ? new_pushStep_comLockGuan_1 : new_pushStep_comLockGuan_2;
    build(conf, mes, std::move(newId), level, saves, dropOut, levels, std::move(text));
}

void new_pushStep_comLockGuan_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, int saves,
                                int dropOut, int levels, OwnText text) {
    // The level serves twice: it places the highlight and starts the run whose last level
    // enteringRun works out.
    push(conf, std::move(newId), levelRowStep(mes, level, std::move(text))).mStepNext =
        enteringRun(level, {saves, dropOut, levels});
}

void new_pushStep_comLockGuan_2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, int saves,
                                int dropOut, int levels, OwnText text) {
    push(conf, std::move(newId), levelBuildingStep(mes, level, std::move(text))).mStepNext =
        enteringRun(level, {saves, dropOut, levels});
}

// For a single entry without a run: no win is armed, nothing is saved or logged, and the close
// lock stays untouched.
void new_pushStep_comLockGuan2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, OwnText text) {
    const auto build = mes.ver == 1 ? new_pushStep_comLockGuan2_1 : new_pushStep_comLockGuan2_2;
    build(conf, mes, std::move(newId), level, std::move(text));
}

void new_pushStep_comLockGuan2_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, OwnText text) {
    push(conf, std::move(newId), levelRowStep(mes, level, std::move(text))).mStepNext = enteringLevel();
}

void new_pushStep_comLockGuan2_2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, OwnText text) {
    push(conf, std::move(newId), levelBuildingStep(mes, level, std::move(text))).mStepNext = enteringLevel();
}

}  // namespace kingdom::steps
