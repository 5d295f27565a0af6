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
constexpr float kBoxPitch = 150;
constexpr float kRowHeight = 95;
constexpr int kLastFixedRow = 4;  // from here on the list scrolls under the highlight
constexpr float kMapBottom = 196;
constexpr float kMapTopMargin = 122;

GuideSpeech speechOr(OwnText text, std::string_view key, float useY) {
    return text ? GuideSpeech{.txt = std::move(*text), .useY = useY} : speech(key, useY);
}

Action scrollingTo(int place) {
    return [place](GuideRunner& runner) { guide().update(upNewGuide_GameListGun, place, lockUntilCalled(runner)); };
}

/// Points at a level's play button in the list of set 1.
GuideStep levelRowStep(const GuideLayout& mes, int level, OwnText text) {
    const int row = std::min(level - 1, kLastFixedRow);
    const float drop = static_cast<float>(row - 1) * kRowHeight;
    const int scroll = level - kLastFixedRow;
    return {.area = fromTop(mes, {520, 560 - drop, 156, 63}),
            .say = speechOr(std::move(text), "gameBox.mGuide_8", (row == 1 ? 200 : 895 - drop) + mes.dh),
            .mStepBefore = scroll > 1 ? scrollingTo(scroll) : nullptr};
}

/// Points at a level's building on the map, which scrolls it up to the middle at most.
GuideStep levelBuildingStep(const GuideLayout& mes, int level, OwnText text) {
    const Vec2 onMap = GameBoxList2Map::positionOf(level);
    const float listHeight = mes.mh - kMapTopMargin - kMapBottom;
    const Vec2 point{onMap.x, kMapBottom + std::min(onMap.y, listHeight / 2)};
    return {.area = {point.x - 110, point.y - 100, 220, 200},
            .say = speechOr(std::move(text), "gameBox.mGuide_8", point.y - 350),
            .mStepBefore = scrollingTo(level)};
}

GuideStep levelStep(const GuideLayout& mes, int level, OwnText text, Action prepare, Action act) {
    GuideStep step = (mes.ver == 1 ? levelRowStep : levelBuildingStep)(mes, level, std::move(text));
    step.noMark = mes.ver == 1 || mes.ver == 2;
    step.mStepNext =
        onTap({.feedback = scaling([](float scale) { guide().update(upNewGuide_GameListPlayBtnScale, scale); }),
               .prepare = std::move(prepare),
               .log = "intoPlay",
               .act = std::move(act)});
    return step;
}

/// What the next win in a run of levels saves and logs.
struct LevelRun {
    int saves;
    int dropOut;
    int levelsLeft;
};

void armWin(const std::shared_ptr<LevelRun>& run) {
    guide().arm(mNewGuide_GamePlayWinCb1, [run] {
        dorv().getProxy<AwardProxy>().newHeroWife.clear();
        save(run->saves++);
        logDropOut(run->dropOut++);
        if (--run->levelsLeft > 0) armWin(run);
    });
}

}  // namespace

void new_pushStep_comGameBar(GuideSteps& conf, GuideStepId newId, int box, int saves, int dropOut, OwnText text) {
    const auto prepare = [=](GuideRunner& runner) {
        withdraw(runner);
        arm(mNewGuide_GameGetBarCb, runner, [=](GuideRunner& claimed) {
            standBy(claimed);
            save(saves);
            logDropOutIfAny(dropOut);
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
    if (text != kNoSpeech) step.say = speechOr(std::move(text), "gameBox.mGuide_12", 300);
}

void new_pushStep_comMainTaskGet(GuideSteps& conf, GuideStepId newId, int saves, int dropOut, OwnText text) {
    push(conf, std::move(newId),
         taskClaimStep(speechOr(std::move(text), "gameBox.mGuide_6", 400), Clicks::Logged, [saves, dropOut] {
             save(saves);
             logDropOut(dropOut);
         }));
}

void new_pushStep_comMainTaskOpen(GuideSteps& conf, GuideStepId newId, OwnText text) {
    push(conf, std::move(newId),
         {.area = kTaskBar,
          .say = speechOr(std::move(text), "guidesay_txt_11", 400),
          .mStepNext =
              onTap({.feedback = taskBarScale(), .act = sendAndAdvance(upNewGuide_HomeBtnEvent, "mainTaskEvent")})});
}

void new_pushStep_comGameOut(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int nextGuide, int dropOut,
                             OwnText text) {
    const auto leave = [nextGuide](GuideRunner&) {
        guide().update(upNewGuide_GameListBtnEvent, "close");
        advance();
        if (nextGuide > 0) {
            showList(nextGuide);
        } else {
            dorv().command(GameKey::showHomePage, 1);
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
    const auto run = std::make_shared<LevelRun>(LevelRun{saves, dropOut, levels});
    const auto prepare = [run, lastLevel = level + levels - 1](GuideRunner& runner) {
        auto& gameBox = dorv().getProxy<GameBoxProxy>();
        runner.setStepShow(false);
        gameBox.mPlayCloseLock = 1;
        gameBox.mPlayLastGuan = lastLevel;
        armWin(run);
        arm(mNewGuide_GamePlayWinCb2, runner, [&gameBox](GuideRunner& closed) {
            gameBox.mPlayCloseLock = 0;
            showAndAdvance(closed);
        });
    };
    push(conf, std::move(newId),
         levelStep(mes, level, std::move(text), prepare, sending(upNewGuide_GameListPlayEnter)));
}

void new_pushStep_comLockGuan2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, OwnText text) {
    push(conf, std::move(newId),
         levelStep(mes, level, std::move(text), {}, sendAndAdvance(upNewGuide_GameListPlayEnter)));
}

}  // namespace kingdom::steps
