// What the mini-game sets show between their runs of levels: maidens, heroes, the kingdom, affairs and taxes.

#include "engine/director.h"
#include "engine/scheduler.h"
#include "game/guide/common_steps.h"
#include "game/guide/step_builders.h"
#include "services/commands/game_box_command.h"
#include "services/game_box_proxy.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::steps {
namespace {

using enum GuideSlot;

constexpr Clicks kLogged = Clicks::Logged;
constexpr int kHeroesButton = 1;
constexpr int kTreasurer = 3;  // the hero who explains the levies
// The number of the main task opened before the affair step; new_pushStep_game4_6 opens the one
// after it, 5.
constexpr int kAffairTask = 4;
constexpr double kTipsHeldSeconds = 0.5;

// The handler keeps the milestone as a bare pointer, so the text must outlive the step. String
// literals do.
KeyMoment savingAndReporting(int saves, int dropOut, const char* milestone) {
    return [=] {
        save(saves);
        logDropOut(dropOut);
        report(milestone);
    };
}

// For steps that need not be a saving point: with saves at 0 nothing is saved, while the drop-out
// number is still passed on.
KeyMoment savingIfAny(int saves, int dropOut) {
    return [=] {
        if (saves > 0) save(saves);
        logDropOutIfAny(dropOut);
    };
}

// Claiming and moving on are separate: the first slot saves and logs while the guide stands by,
// and the end of the story advances. Progress is therefore kept even if the story is not watched
// to its end.
GuideStep maidenClaimStep(Vec2 anchor, int saves, int dropOut, int maiden) {
    const auto prepare = [=](GuideRunner& runner) {
        withdraw(runner);
        arm(mNewGuide_GameGetWifeCb, runner, [=](GuideRunner& claimed) {
            standBy(claimed);
            save(saves);
            logDropOut(dropOut);
        });
        arm(mNewGuide_StoryEndCb, runner, showAndAdvance);
    };
    const auto setScale = [maiden](float scale) { guide().update(upNewGuide_GameWifeRenBtnScale, maiden, scale); };
    // The area is centred on the anchor sideways, 76 being half of 152. An anchor of (300, 500)
    // gives an area starting at (224, 448.5), reaching up to 503.5, and a speech at 140.
    return {.area = {anchor.x - 76, anchor.y - 51.5f, 152, 55},
            .say = speech("gameBox.v6_pass_wife", anchor.y - 360),
            .mStepNext = onTap({.feedback = scaling(setScale),
                                .prepare = prepare,
                                .log = "saveWifeGet",
                                .act = sending(upNewGuide_GameWifeRenBtnEvent, maiden)})};
}

// Styles 1 and 3 have their own card positions; every other value, 2 included, falls back to the
// last one.
Rect firstHeroCard(int style) {
    if (style == 1) return {22, 693, 221, 420};
    if (style == 3) return {17, 795, 228, 328};
    return {20, 660, 221, 420};
}

/// The hero list replays every phase on its first card.
void touchFirstHero(GuideTouch phase, Vec2 touchPos, GuideRunner&) {
    // This function is the touch hook itself and is not wrapped in onTap, so it has to do its own
    // logging and advancing.
    logClick("servantInfo", touchPos);
    guide().update(upNewGuide_ServantFirstItemTouch, phase);
    // Any other phase leaves the step where it is. The list receives the release before the guide
    // moves on.
    if (phase == GuideTouch::Release) advance();
}

GuideStep levelUpStep(int saves, int dropOut) {
    const auto prepare = [=](GuideRunner&) {
        // The step ends on the answer to the level-up, not on the tap. The save and the drop-out
        // log come before the advance, so the next step starts with progress already stored.
        guide().arm(mNewGuide_ServantLvUpCb, [=] {
            save(saves);
            logDropOut(dropOut);
            advance();
            report("f_upgradeGuide");
        });
    };
    return {.area = {398, 19, 236, 80},
            .mStepNext = onTap({.feedback = scaleOn({"page1", "btnTba"}),
                                .prepare = prepare,
                                .log = "servantLvUp",
                                .act = sending(upNewGuide_ServantDetailBtnEvent, "lvUp")})};
}

// Serves both the hero's detail screen and the hero list. They differ in the bar that holds the
// button and in whether the advance comes from act or from a slot armed in prepare.
GuideStep heroBackStep(const GuideLayout& mes, std::string bar, Action prepare, Action act) {
    return {.area = fromTop(mes, kBackButton),
            .say = speech("gameBox.mGuide_5", 700),
            .mStepNext = onTap({.feedback = scaleOn({std::move(bar), "btnBack"}),
                                .prepare = std::move(prepare),
                                .log = "close",
                                .act = std::move(act)})};
}

/// The window of a level that waits for a main task.
GuideStep lockedLevelStep(const GuideLayout& mes, int dropOut) {
    const auto leaveGame = [dropOut](GuideRunner&) {
        auto& player = dorv().getProxy<PlayerProxy>();
        // The list moves on before the mini-game is left, so the jump already finds the next step
        // current.
        advance();
        // The lock is up only while the command call, the log and the report run. Work that the
        // command puts off until later would run with the lock down again.
        player.mHomeStepLock = true;
        dorv().command(GameBoxCommand::mJumpOut);
        logDropOut(dropOut);
        report("minigame_unlock");
        player.mHomeStepLock = false;
    };
    // The speech rises by half of mes.dh1: a dh1 of 60 puts it at 130.
    return {.area = centred(mes, {10, 480, 730, 375}),
            .inner = centred(mes, {265, 540, 220, 80}),
            .say = speech("gameBox.mGuide_17", 100 + mes.dh1 / 2, kLowSpeech),
            .mStepNext = onTap({.feedback = scaleOn({"boxNode", "btn2"}), .act = leaveGame})};
}

/// The player touches the real option.
GuideStep affairStep(int saves, int dropOut) {
    // There is no tap hook to arm from, so both slots are armed when the step begins. The first
    // answer takes back mTurnInto and waits, and the second saves, logs and advances.
    const auto letThrough = [=](GuideRunner& runner) {
        runner.mTurnInto = true;
        arm(mNewGuide_ZhengWuCb1, runner, [](GuideRunner& touched) {
            touched.mTurnInto = false;
            touched.awaitAnswer();
        });
        guide().arm(mNewGuide_ZhengWuCb2, [=] {
            save(saves);
            logDropOut(dropOut);
            advance();
        });
    };
    return {.area = {373, 73, 360, 190},
            .hand = Vec2{553, 215},
            .say = speech("newZhengWu.help.title_1", 600),
            .mStepBefore = letThrough};
}

// Raises the flag at once and lowers it half a second later. The hand update follows the lowering,
// so whatever it sets off finds the tips allowed again.
void holdBackTips() {
    guide().mMainFuncTipNoOpen = true;
    dorv().director().scheduler().after(guide(), kTipsHeldSeconds, [] {
        guide().mMainFuncTipNoOpen = false;
        guide().update(upNewGuide_GameListPushHand);
    });
}

void pushLevy(GuideSteps& conf, const GuideLayout& mes, Levy levy, GuideStepId newId, int saves, int dropOut) {
    GuideStep step = collectStep(mes, levy, kLogged, savingIfAny(saves, dropOut));
    // collectStep leaves the explainer's hero unset, so the treasurer is added here for the sets
    // alone.
    if (step.mes) step.mes->hid = kTreasurer;
    push(conf, std::move(newId), std::move(step));
}

}  // namespace

void new_pushStep_game6_1(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                          int dropOut, int maiden) {
    const std::vector<GameWifeScene> scenes = dorv().getProxy<GameBoxProxy>().getGameWifeRenMes();
    // Maidens count from 1 and scenes from 0, so maiden 1 reads scene 0. A maiden of 0 wraps round
    // to a huge index, which the next check turns away along with numbers past the end; then no
    // step is pushed at all.
    const auto index = static_cast<std::size_t>(maiden - 1);
    if (index >= scenes.size()) return;

    // base is the number before the first step, here and in the other sets: a base of 10 gives
    // this set the numbers 11, 12 and 13.
    push(conf, idOf(prefix, base + 1),
         {.area = {35, 210, 129, 160},
          .say = speech("gameBox.mGuide_12", 600),
          .mStepNext = onTap({.feedback = scaleOn({"wifeBox", "ren", "rb", "rbm"}),
                              .log = "saveWifeBtn",
                              .act = sendAndAdvance(upNewGuide_GameListBtnEvent, "saveWife")})});
    push(conf, idOf(prefix, base + 2), maidenClaimStep(scenes[index].p2, saves, dropOut, maiden));
    push(conf, idOf(prefix, base + 3),
         {.area = fromTop(mes, kBackButton),
          .say = speech("gameBox.mGuide_5", 700 + mes.dh),
          .mStepNext = onTap({.feedback = scaleOn({"gTop", "btnBack"}),
                              .log = "close",
                              .act = sendAndAdvance(upNewGuide_GameWifeBtnEvent, "close")})});
}

void new_pushStep_game4_1(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                          int dropOut) {
    // The visit marks mInGameGuideGetRen while the summons is under way and saves at its first
    // answer. Leaving the backyard starts list saves + 1, so a save of 6 leads to list 7.
    MaidenVisit visit{.clicks = kLogged,
                      .listSpeech = "gameBox.mGuide_13",
                      .onSummoning = [](bool underWay) { guide().mInGameGuideGetRen = underWay; },
                      .onSummoned = savingAndReporting(saves, dropOut, "f_wifeGuide"),
                      .nextGuide = saves + 1};
    // Increments before use, so a base of 20 gives 21 to 25. base is a copy, and the caller's
    // number stays as it was.
    for (GuideStepId& id : visit.ids) id = idOf(prefix, ++base);
    pushMaidenVisit(conf, mes, visit);
}

void new_pushStep_game4_2(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                          int dropOut) {
    // Advances before it sends the close event, so the step for the hero list is already current
    // when the detail screen closes.
    const auto closeDetail = [](GuideRunner&) {
        advance();
        guide().update(upNewGuide_ServantDetailBtnEvent, "close");
    };
    // The last step's act only sends the close event. The advance and the next list wait for this
    // slot, which puts them after the answer to the closing.
    const auto awaitClosing = [saves](GuideRunner&) {
        guide().arm(mNewGuide_ServantCloseCb, [saves] {
            advance();
            showList(saves + 1);
        });
    };

    push(conf, idOf(prefix, base + 1),
         {.area = {258, 8, 116, 113},
          .say = speech("gameBox.mGuide_15", 300),
          .mStepNext = onTap({.feedback = bottomBarScale(kHeroesButton),
                              .log = "servantList",
                              .act = sendAndAdvance(upNewGuide_BottomBtnEvent, "servant")})});
    // The hook is passed bare, without onTap, so that the card sees each phase the step passes on.
    // mes.open1 picks the card's position.
    push(conf, idOf(prefix, base + 2), {.area = fromTop(mes, firstHeroCard(mes.open1)), .mStepNext = touchFirstHero});
    push(conf, idOf(prefix, base + 3),
         {.area = {32, 285, 346, 60}, .say = speech("guidesay_txt_2000", 400), .shuoming = 1});
    push(conf, idOf(prefix, base + 4), levelUpStep(saves, dropOut));
    push(conf, idOf(prefix, base + 5), heroBackStep(mes, "FileNode_1", {}, closeDetail));
    push(conf, idOf(prefix, base + 6),
         heroBackStep(mes, "FileNode_2", awaitClosing, sending(upNewGuide_ServantBtnEvent, "close")));
}

void new_pushStep_game4_3(GuideSteps& conf, GuideStepId newId) {
    push(conf, std::move(newId), kingdomEntryStep("gameBox.mGuide_3", kLogged));
}

void new_pushStep_game4_3_1(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                            int dropOut) {
    push(conf, idOf(prefix, base + 1), firstStageStep(kLogged));
    // The save, drop-out log and milestone run from the slot that stageFightStep arms for
    // onFought, so they do not wait for the win.
    push(conf, idOf(prefix, base + 2),
         stageFightStep(mes, kLogged, savingAndReporting(saves, dropOut, "f_hook1Guide")));
}

void new_pushStep_game4_3_2(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                            int dropOut) {
    push(conf, idOf(prefix, base + 1), bossStageStep(mes, kLogged));
    push(conf, idOf(prefix, base + 2), bossFightStep(kLogged, savingAndReporting(saves, dropOut, "f_BossGuide")));
}

void new_pushStep_game4_3_3(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int nextGuide) {
    push(conf, std::move(newId), leaveKingdomStep(mes, "gameBox.mGuide_5", kLogged, nextGuide));
}

// Leads out of the mini-game, through the main task to an affair, and then home, with six numbers
// from base + 1 to base + 6. The two drop-out numbers belong to different moments: leavingDropOut
// to the jump out, affairDropOut to the affair's second answer.
void new_pushStep_game4_4(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int level,
                          int saves, int leavingDropOut, int affairDropOut) {
    new_pushStep_comLockGuan2(conf, mes, idOf(prefix, base + 1), level);
    push(conf, idOf(prefix, base + 2), lockedLevelStep(mes, leavingDropOut));
    new_pushStep_comMainTaskOpen(conf, idOf(prefix, base + 3), kAffairTask);
    // Needs no slot, so prepare is empty and the act advances before it presses the window's
    // button.
    push(conf, idOf(prefix, base + 4), taskButtonStep(mes, {}, [](GuideRunner&) {
             advance();
             pressTaskWindow("goEvent");
         }));
    push(conf, idOf(prefix, base + 5), affairStep(saves, affairDropOut));
    push(conf, idOf(prefix, base + 6),
         {.area = fromTop(mes, kWayHomeButton),
          .say = speech("guidesay_txt4_100", 700 + mes.dh),
          .mStepNext = onTap(
              {.feedback = clickOnly(), .log = "gohome", .act = sendAndAdvance(upNewGuide_ShiyeBtnEvent, "gohome")})});
}

void new_pushStep_game4_5_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves, int dropOut) {
    const auto prepare = [=](GuideRunner& runner) {
        withdraw(runner);
        // On the claim, progress is saved first, then the task window is closed and the guide-over
        // screen is shown. That screen's two slots are armed below on the same release, so they
        // are in place before it opens.
        guide().arm(mNewGuide_MainTaskFirstCb1, [=] {
            save(saves);
            logDropOutIfAny(dropOut);
            pressTaskWindow("close");
            dorv().show(kGameGuideOverView);
        });
        arm(mNewGuide_GameGuideOverCb1, runner, standBy);
        arm(mNewGuide_GameGuideOverCb2, runner, showAndAdvance);
    };
    push(conf, std::move(newId), taskButtonStep(mes, prepare, [](GuideRunner&) { pressTaskWindow("getEvent"); }));
}

/// The guide-over screen's close slot is armed with the claim's, at the release; nothing arms the slot of its opening.
void new_pushStep_game4_5_2(GuideSteps& conf, GuideStepId newId, int saves, int dropOut) {
    // Stands in for the default showAndAdvance as onOver, so the end of the claim opens the screen
    // without advancing. The advance comes from the slot in awaitGuideOver.
    const auto congratulate = [](GuideRunner&) { dorv().show(kGameGuideOverView); };
    const auto awaitGuideOver = [](GuideRunner& runner) { arm(mNewGuide_GameGuideOverCb2, runner, showAndAdvance); };
    push(conf, std::move(newId),
         taskClaimStep(speech("gameBox.mGuide_6", 400), kLogged, savingIfAny(saves, dropOut), congratulate,
                       awaitGuideOver));
}

void new_pushStep_game4_6(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves) {
    // Goes in as prepare, with finish as the act, so the advance is made here and finish must not
    // make another. It also clears the flag that new_pushStep_game4_1 sets during the summons.
    const auto endList = [](GuideRunner&) {
        guide().mInGameGuideGetRen = false;
        holdBackTips();
        advance();
    };
    const auto finish = [saves](GuideRunner&) {
        pressTaskWindow("goEvent");
        save(saves);
        report("task_4");
        report("tutoriol_completed");
    };
    // Opens task 5, the one after the affair's task.
    new_pushStep_comMainTaskOpen(conf, idOf(prefix, base + 1), kAffairTask + 1);
    push(conf, idOf(prefix, base + 2), taskButtonStep(mes, endList, finish));
}

// Coin and food have no drop-out number of their own and hand on 0; the army levy takes one from
// its caller.
void new_pushStep_game_6_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves) {
    pushLevy(conf, mes, Levy::Coin, std::move(newId), saves, 0);
}

void new_pushStep_game_6_2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves) {
    pushLevy(conf, mes, Levy::Food, std::move(newId), saves, 0);
}

void new_pushStep_game_6_3(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves, int dropOut) {
    pushLevy(conf, mes, Levy::Army, std::move(newId), saves, dropOut);
}

}  // namespace kingdom::steps
