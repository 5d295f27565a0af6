// The classic guide: two stories, the taxes, the first fights and the first main task.

#include "catalog/guide_progress.h"
#include "game/guide/common_steps.h"
#include "game/guide/guide_services.h"
#include "game/guide/step_builders.h"
#include "services/commands/guide_command.h"
#include "services/commands/huaan_command.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom::steps {
namespace {

using enum GuideSlot;

constexpr Clicks kUnlogged = Clicks::Unlogged;
constexpr int kThroneRoom = 3;
constexpr Rect kGate{586, 205, 156, 114};  // between the palace and the city

void raiseOffice(const Done& done = {}) {
    dorv().command(GuideCommand::UpOffice, done);
}

KeyMoment saving(int number) {
    return [number] { save(number); };
}

GuideStep storyStep(int story, KeyMoment onTold) {
    return {.storyId = story, .mStepNext = [onTold = std::move(onTold)](GuideTouch, Vec2, GuideRunner&) {
                onTold();
                advance();
            }};
}

/// Whether the list that armed the slot is still being played; it is then disarmed.
bool isStillArmed(GuideSlot slot) {
    if (!guide().isArmed(slot)) return false;
    guide().new_guideCommonCall(slot);
    return true;
}

/// The opening story ends with a rise in office, which also grants the reward of its last scene. Only the answer saves
/// the step: a rise that fails is not saved past and lost, and the story is told again instead. Once the next story
/// has begun, the reward is shown over it, and the story goes on when it is closed; shown first, the reward would lie
/// under that story, and the step after it would point at the home screen beneath the reward. While the answer is
/// awaited the slot stays armed with nothing to do, so that entering a server, which disarms it, also drops what the
/// answer would do.
void pushCoronation(GuideSteps& conf, int saves) {
    push(conf, 1, {.storyId = 1, .mStepNext = [saves](GuideTouch, Vec2, GuideRunner& runner) {
                       runner.awaitAnswer();
                       guide().arm(mNewGuide_StoryRiseCb, [] {});
                       const auto raised = [saves] {
                           if (!isStillArmed(mNewGuide_StoryRiseCb)) return;
                           save(saves);
                           advance();
                           guide().services().getLastSceneRwd({});
                       };
                       const auto failed = [saves] {
                           if (isStillArmed(mNewGuide_StoryRiseCb)) showList(saves);
                       };
                       raiseOffice({whileAlive(runner, raised), whileAlive(runner, failed)});
                   }});
}

GuideSpeech inPassing(std::string_view key, float useY) {
    GuideSpeech say = speech(key, useY);
    say.pass = true;
    return say;
}

Feedback clickWith(Event<> effect) {
    return [effect](bool pressed) {
        if (!pressed) return;
        playClick();
        guide().update(effect);
    };
}

void new_pushStep_1(GuideSteps& conf) {
    pushCoronation(conf, 1);
}

void new_pushStep_2(GuideSteps& conf) {
    push(conf, 4, storyStep(2, saving(2)));
}

/// The throne room and its finance minister.
void new_pushStep_3(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 6, buildingStep(kThroneRoom, {438, 585, 142, 482}, inPassing("guidesay_txt_5", 150), kUnlogged));
    const bool secondStyle = mes.open2 == 2;
    push(conf, 7,
         {.area = secondStyle ? Rect{22, 450, 304, 482} : Rect{10, 2, 304, 482},
          .say = inPassing("guidesay_txt_6", secondStyle ? 150 : 500),
          .mStepNext = onTap({.feedback = clickOnly(),
                              .act = [](GuideRunner&) { dorv().command(HuaanCommand::showHuaanView, advance); }})});
}

void new_pushStep_3_1(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 9, collectStep(mes, Levy::Coin, kUnlogged, saving(3)));
}

void new_pushStep_3_2(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 11, collectStep(mes, Levy::Food, kUnlogged, saving(4)));
}

void new_pushStep_3_3(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 13, collectStep(mes, Levy::Army, kUnlogged, saving(5)));
}

/// Home from the taxes.
void new_pushStep_4(GuideSteps& conf, const GuideLayout& mes) {
    const auto goHome = [](GuideRunner&) {
        guide().update(upNewGuide_HuaanBtnEvent, "gohome");
        advance();
        showList(6);
    };
    push(conf, 16,
         {.area = fromTop(mes, kWayHomeButton),
          .say = speech("guidesay_txt4_100", 700 + mes.dh),
          .mStepNext = onTap({.feedback = clickOnly(), .act = goHome})});
}

/// To the kingdom map, and the first stage fight, which saves 7: no step saves 6.
void new_pushStep_6(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 17, {.storyId = 7011});
    if (mes.open3) {
        push(conf, "19_2", kingdomEntryStep("guidesay_txt2_17", kUnlogged));
    } else {
        push(conf, 18,
             {.area = kGate,
              .say = speech("guidesay_txt2_16", 800),
              .mStepNext = onTap(
                  {.feedback = clickWith(upNewGuide_HomePlayOutEff), .act = sendAndAdvance(upNewGuide_HomeGoOut)})});
        push(conf, 19,
             {.area = {190, 196, 370, 232},
              .say = speech("guidesay_txt2_17", 500),
              .mStepNext = onTap({.feedback = fadeOn(upNewGuide_CityBtnOpacity, "b2"),
                                  .act = sendAndAdvance(upNewGuide_CityBtnClick, "b2")})});
    }
    push(conf, 21, firstStageStep(kUnlogged));
    push(conf, 22, stageFightStep(mes, kUnlogged, saving(7)));
}

void new_pushStep_7_1(GuideSteps& conf) {
    push(conf, 31, {.storyId = 7043});
}

/// What lies between the stage fight and the boss.
void new_pushStep_7(GuideSteps& conf) {
    new_pushStep_7_1(conf);
}

/// The boss, and the way back.
void new_pushStep_8(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 48, bossStageStep(mes, kUnlogged));
    push(conf, 50, {.storyId = 7001});
    push(conf, 51, bossFightStep(kUnlogged, {}));
    push(conf, 53, leaveKingdomStep(mes, "guidesay_txt3_13", kUnlogged, mes.open3 ? 8 : 0));
    if (mes.open3) return;

    const auto goIn = [](GuideRunner&) {
        advance();
        guide().update(upNewGuide_CityGoOut);
    };
    push(conf, 54,
         {.area = kGate,
          .say = speech("guidesay_txt3_14", 550),
          .mStepNext = onTap({.feedback = clickWith(upNewGuide_CityPlayOutEff), .act = goIn})});
}

/// The first main task is claimed and the second begun.
void new_pushStep_9(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 56, taskClaimStep(speech("guidesay_txt_11", 400), kUnlogged, saving(8)));
    new_pushStep_comMainTaskOpen(conf, 60, 2);
    push(conf, 61, taskButtonStep(mes, {}, [](GuideRunner&) {
             advance();
             report("tutoriol_completed");
             pressTaskWindow("goEvent");
         }));
}

void new_pushStep_40001(GuideSteps& conf) {
    pushCoronation(conf, kMaidenOpeningProgress);
}

/// The maiden opening raises the office a second time.
void new_pushStep_40002(GuideSteps& conf, const GuideLayout& mes) {
    push(conf, 4, {.storyId = 40001});
    pushMaidenVisit(conf, mes,
                    {.ids = {5, 6, 7, 10, 11},
                     .inPassing = true,
                     .listSpeech = "guidesay_txt_40002",
                     .onSummoned =
                         [] {
                             raiseOffice();
                             save(1);
                         },
                     .nextGuide = 2});
}

}  // namespace

void new_getGuideStep_old(int id, GuideSteps& conf, const GuideLayout& mes) {
    if (id == 1 && mes.open4) id = kMaidenOpeningProgress;

    if (id == kMaidenOpeningProgress || id == kMaidenOpeningProgress + 1) {
        if (id == kMaidenOpeningProgress) new_pushStep_40001(conf);
        new_pushStep_40002(conf, mes);
    } else if (id >= 1 && id <= 5) {
        if (id <= 1) new_pushStep_1(conf);
        if (id <= 2) new_pushStep_2(conf);
        new_pushStep_3(conf, mes);
        if (id <= 3) new_pushStep_3_1(conf, mes);
        if (id <= 4) new_pushStep_3_2(conf, mes);
        new_pushStep_3_3(conf, mes);
        new_pushStep_4(conf, mes);
    } else if (id == 6 || id == 7) {
        if (id == 6) new_pushStep_6(conf, mes);
        new_pushStep_7(conf);
        new_pushStep_8(conf, mes);
    } else if (id == 8) {
        new_pushStep_9(conf, mes);
    }
}

}  // namespace kingdom::steps
